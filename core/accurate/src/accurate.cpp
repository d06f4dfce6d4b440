#include "normcalc/accurate.h"

// Boost.Math's own defaults too, for what it calls inside with them (the
// root finder of erf_inv where long double is wider than 64 bits): the
// handlers at the end of this file, not Boost's, whose formatting of the
// message through a string stream brings the whole of iostreams into the web
// page's module.
#define BOOST_MATH_DOMAIN_ERROR_POLICY user_error
#define BOOST_MATH_POLE_ERROR_POLICY user_error
#define BOOST_MATH_OVERFLOW_ERROR_POLICY user_error
#define BOOST_MATH_EVALUATION_ERROR_POLICY user_error
#define BOOST_MATH_ROUNDING_ERROR_POLICY user_error

#include <algorithm>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <limits>
#include <string>

#include "normcalc/numtext.h"

namespace normcalc::accurate {

namespace {

namespace policies = boost::math::policies;

// The long double work is done to a 64-bit significand, the x87 format's:
// where long double is wider (binary128, in WebAssembly and on Arm), Boost's
// 64-bit approximations are still accurate far beyond the double's 53 bits,
// and much smaller than its 113-bit ones, which solve erf_inv by iteration.
constexpr int kWorkingDigits = 64;

// Every argument is checked before it reaches Boost, so a domain, pole,
// overflow, evaluation or rounding error would be a fault of this file and is
// raised, by the handlers at the end of this file. A result below the smallest long double is 0,
// which is the answer. No promotion: the long double work below is chosen
// here, not by the library's defaults.
using Policy =
    policies::policy<policies::domain_error<policies::user_error>,
                     policies::pole_error<policies::user_error>,
                     policies::overflow_error<policies::user_error>,
                     policies::evaluation_error<policies::user_error>,
                     policies::rounding_error<policies::user_error>,
                     policies::underflow_error<policies::ignore_error>,
                     policies::denorm_error<policies::ignore_error>, policies::promote_float<false>,
                     policies::promote_double<false>, policies::digits2<kWorkingDigits>>;

// The work is done with long double's 64-bit significand and rounded to double
// once. 1/sqrt(2) as 181/256, whose product with any double is exact in a
// long double, and the rest of it to 64 bits.
constexpr long double kInverseSqrt2High = 181.0L / 256;
constexpr long double kInverseSqrt2Low = 0x9e667f3bcc908b30p-77L;
constexpr long double kSqrt2 = 0xb504f333f9de6484p-63L;
constexpr long double kInverseSqrt2Pi = 0xcc42299ea1b28468p-65L;

// From here on the tail's relative sensitivity to z, about 2z + 1/z, makes
// the rounding of z count.
constexpr long double kTailCorrectionFrom = 2;

// erfc(x / sqrt 2) / 2, the upper tail at x. z = x / sqrt 2 is carried as the
// unevaluated sum high + low: at x = 38, erfc(z) moves by 1444 times a
// relative change of z, so z rounded to 64 bits alone could cost 0.7 of a
// unit of the double, beside the half unit of the last rounding. The low part enters to first order
// through the derivative erfc'(z) = -2/sqrt(pi) exp(-z^2), whose ratio to erfc(z) is 2z + 1/z to
// better than 1% from z = 2 on, more than enough for a term of 10^-16.
long double UpperTail(double x) {
  if (std::isinf(x)) return x > 0 ? 0 : 1;
  const long double exact = static_cast<long double>(x) * kInverseSqrt2High;
  const long double rest = static_cast<long double>(x) * kInverseSqrt2Low;
  const long double high = exact + rest;
  const long double low = (exact - high) + rest;
  const long double tail = boost::math::erfc(high, Policy()) / 2;
  if (high < kTailCorrectionFrom || std::isinf(high)) return tail;
  return tail * (1 - low * (2 * high + 1 / high));
}

// x / sqrt 2 to 64 bits, for erf, whose relative sensitivity to a relative
// change of z, z erf'(z) / erf(z), is at most 1: the half unit of z's
// rounding is far below the double's.
long double HalfWidth(double x) {
  return static_cast<long double>(x) * kInverseSqrt2High +
         static_cast<long double>(x) * kInverseSqrt2Low;
}

// exp(-x^2 / 2) / sqrt(2 pi) for |x| below kDensityUnderflowsFrom. x^2 / 2
// is carried as an exact part and a small rest: rounded to 64 bits at once,
// its error of up to 2^-64 x^2 / 2 (2^-54.5 at x = 38.5) would be the
// density's relative error, up to a third of a unit of the double, which
// rounded 1 answer in 34 for x across [-40, 40] the wrong way where long
// double is the x87 format. x splits into high, a multiple of 2^-20 with at
// most 26 significant bits, and the rest below 2^-21, exact; high^2 / 2 is
// exact in any long double, and the rest's terms are so small that their own
// rounding does not count.
constexpr long double kDensityUnderflowsFrom = 39;

long double Density(long double x) {
  const long double high = std::ldexp(std::round(std::ldexp(x, 20)), -20);
  const long double rest = x - high;
  return std::exp(-(high * high / 2)) * std::exp(-(high * rest + rest * rest / 2)) *
         kInverseSqrt2Pi;
}

// erf(x / sqrt 2) / 2, P(0 < Z < x) for x >= 0, with its relative accuracy
// near 0, where 0.5 - (the tail at x) would keep only the digits of 0.5 - P
// that lie above 0.5's last place.
long double AreaFromZero(double x) {
  if (std::isinf(x)) return 0.5;
  return boost::math::erf(HalfWidth(x), Policy()) / 2;
}

// P(middle - half < Z < middle + half) for middle >= 0 and a narrow interval,
// half * max(middle, 1) <= kNarrowInterval, where the difference of two tails
// or two areas would cancel: with 64-bit tails, [1, 1 + 1e-13] kept 23 bits.
// Integrated as the Taylor series of the density about the middle,
// 2 half density(middle) (1 + sum over k of He_2k(middle) half^2k / (2k+1)!),
// He the Hermite polynomials (the density's n-th derivative is (-1)^n He_n
// times it); within the bound the terms after He_20 lie below 2^-70 of the
// sum. Outside it the tails' difference loses at most 2 bits from middle = 1
// on (the tail at b is at most e^-(b^2 - a^2)/2 = e^-(2 middle half) < e^-1/2
// of the one at a) and at most 5 below, where the interval is wider than 1/2
// and ends below 2.
constexpr long double kNarrowInterval = 0.25L;

long double NarrowInterval(long double middle, long double half) {
  if (middle >= kDensityUnderflowsFrom) return 0;
  const long double square = half * half;
  long double sum = 1;
  long double coefficient = 1;   // half^(n+1) / (n+2)! for the even n + 1
  long double previous = 1;      // He_(n-1)(middle)
  long double current = middle;  // He_n(middle)
  for (int n = 1; n < 20; ++n) {
    const long double next = middle * current - n * previous;
    previous = current;
    current = next;
    if (n % 2 == 1) {
      coefficient *= square / ((n + 1) * (n + 2));
      sum += current * coefficient;
    }
  }
  return 2 * half * Density(middle) * sum;
}

// erfc_inv(2 t) * sqrt 2 for a tail t in [0, 0.5]: the x whose upper tail is t.
double UpperQuantile(double tail) {
  if (tail == 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(boost::math::erfc_inv(2 * static_cast<long double>(tail), Policy()) *
                             kSqrt2);
}

// erfc(x / sqrt 2) / 2 for x <= 0: the larger side, from 0.5 to 1, as 1 -
// (the tail at -x), rounded to double once. Boost's erfc in double, faster,
// is within about one unit but not the nearest double (1 answer in 120) and
// depends on how the machine evaluates double expressions (contracted into
// fused multiply-adds on Arm, in x87 registers on 32-bit x86), so that the
// machines would differ in the last digit.
long double LargerSide(double x) { return 1 - UpperTail(-x); }

}  // namespace

double Sf(double x) { return static_cast<double>(x <= 0 ? LargerSide(x) : UpperTail(x)); }

double Cdf(double x) { return static_cast<double>(x >= 0 ? LargerSide(-x) : UpperTail(-x)); }

double TwoSided(double x) { return static_cast<double>(2 * UpperTail(std::fabs(x))); }

// 1 - q is exact for q >= 0.5, so both halves look a small tail up directly.
double Ppf(double q) { return q < 0.5 ? -UpperQuantile(q) : UpperQuantile(1 - q); }

double Isf(double q) { return -Ppf(q); }

double Pdf(double x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) >= kDensityUnderflowsFrom) return 0;
  return static_cast<double>(Density(x));
}

// Across 0 the sum of the two areas from 0, which keeps its relative accuracy
// however close a and b lie to 0. On one side, by symmetry the positive one,
// the difference of the two smaller tails, so that nothing near 1 cancels, or
// the series where the interval is so narrow that the difference would.
double Between(double a, double b) {
  if (!(a < b)) return 0;
  if (a < 0 && b > 0) return static_cast<double>(AreaFromZero(-a) + AreaFromZero(b));
  if (b <= 0) return Between(-b, -a);
  // Both exact where a >= b / 2. Below, b - a > b / 2, and their roundings
  // move the ends by 2^-64 of b, P by a few 2^-64 of itself.
  const long double middle = (static_cast<long double>(a) + b) / 2;
  const long double half = (static_cast<long double>(b) - a) / 2;
  if (half * std::max(middle, 1.0L) <= kNarrowInterval) {
    return static_cast<double>(NarrowInterval(middle, half));
  }
  return static_cast<double>(UpperTail(a) - UpperTail(b));
}

double XToP(double x) {
  if (std::isnan(x)) return x;
  if (!(x > 0)) return 0;
  return static_cast<double>(AreaFromZero(x));
}

// Up to p = 0.25 erf_inv(2 p), whose relative sensitivity to p stays near 1;
// above it the upper tail 0.5 - p, which is exact there (both lie within a
// factor of 2 of each other), and its quantile, which is well conditioned in
// the tail.
double PToX(double p) {
  if (!(p >= 0 && p <= 0.5)) throw Exception("accurate::PToX: p outside [0, 0.5]");
  if (p <= 0.25) {
    return static_cast<double>(boost::math::erf_inv(2 * static_cast<long double>(p), Policy()) *
                               kSqrt2);
  }
  return UpperQuantile(0.5 - p);
}

}  // namespace normcalc::accurate

namespace boost::math::policies {

// The handlers that the policy names: each raises the system's Exception
// with Boost's function name and message, unformatted.
namespace {

[[noreturn]] void Raise(const char* kind, const char* function, const char* message) {
  throw normcalc::Exception(std::string("Boost.Math ") + kind + " in " + function + ": " + message);
}

}  // namespace

template <class T>
T user_domain_error(const char* function, const char* message, const T&) {
  Raise("domain error", function, message);
}
template <class T>
T user_pole_error(const char* function, const char* message, const T&) {
  Raise("pole error", function, message);
}
template <class T>
T user_overflow_error(const char* function, const char* message, const T&) {
  Raise("overflow", function, message);
}
template <class T>
T user_evaluation_error(const char* function, const char* message, const T&) {
  Raise("evaluation error", function, message);
}
template <class T, class TargetType>
T user_rounding_error(const char* function, const char* message, const T&, const TargetType&) {
  Raise("rounding error", function, message);
}

}  // namespace boost::math::policies
