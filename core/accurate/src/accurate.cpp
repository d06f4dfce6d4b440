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

// erfc_inv(2 t) * sqrt 2 for a tail t in [0, 0.5]: the x whose upper tail is t.
double UpperQuantile(double tail) {
  if (tail == 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(boost::math::erfc_inv(2 * static_cast<long double>(tail), Policy()) *
                             kSqrt2);
}

// erfc(x / sqrt 2) / 2 for x <= 0: the larger side, from 0.5 to 1, as 1 -
// (the tail at -x), rounded to double once. Boost's erfc in double, faster,
// is within about one unit but not the nearest double (1 in 200 answers) and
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

// exp(-x^2 / 2) / sqrt(2 pi). x^2 / 2 is carried as an exact part and a small
// rest: rounded to 64 bits at once, its error of up to 2^-64 x^2 / 2 (2^-54.5
// at x = 38.5) would be the density's relative error, up to a third of a unit
// of the double, which rounded 1 answer in 34 for x across [-40, 40] the wrong
// way where long double is the x87 format. x splits into high, a multiple of
// 2^-20 with at most 26 significant bits below |x| = 39, and the rest below
// 2^-21, exact in double; high^2 / 2 is exact in any long double, and the
// rest's terms are so small that their own rounding does not count. From
// |x| = 39 on the density lies below half the smallest subnormal: 0.
double Pdf(double x) {
  constexpr double kDensityUnderflowsFrom = 39;
  if (std::isnan(x)) return x;
  if (std::fabs(x) >= kDensityUnderflowsFrom) return 0;
  const double high = std::ldexp(std::round(std::ldexp(x, 20)), -20);
  const double rest = x - high;
  const long double exact = static_cast<long double>(high) * high / 2;
  const long double small =
      static_cast<long double>(high) * rest + static_cast<long double>(rest) * rest / 2;
  return static_cast<double>(std::exp(-exact) * std::exp(-small) * kInverseSqrt2Pi);
}

// The difference of the two smaller tails, so that nothing near 1 cancels.
double Between(double a, double b) {
  if (!(a < b)) return 0;
  if (a >= 0) return static_cast<double>(UpperTail(a) - UpperTail(b));
  if (b <= 0) return static_cast<double>(UpperTail(-b) - UpperTail(-a));
  return static_cast<double>(1 - UpperTail(-a) - UpperTail(b));
}

// erf(x / sqrt 2) / 2 rather than 0.5 - Sf(x): near 0 the difference would
// keep only the digits of 0.5 - P that lie above 0.5's last place.
double XToP(double x) {
  if (std::isnan(x)) return x;
  if (!(x > 0)) return 0;
  if (std::isinf(x)) return 0.5;
  return static_cast<double>(boost::math::erf(HalfWidth(x), Policy()) / 2);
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
