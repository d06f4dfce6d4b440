#include "normcalc/accurate.h"

// First: it sets Boost.Math's defaults.
#include "boost_policy.h"

#include "first_try.h"

#include <algorithm>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "normcalc/numtext.h"

namespace normcalc::accurate {

namespace {

// The long double work is done to a 64-bit significand, the x87 format's:
// where long double is wider (binary128, in WebAssembly and on Arm), Boost's
// 64-bit approximations are still accurate far beyond the double's 53 bits,
// and much smaller than its 113-bit ones, which solve erf_inv by iteration.
constexpr int kWorkingDigits = 64;

using Policy = CheckedPolicy<kWorkingDigits>;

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
  if (std::isnan(x)) return x;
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
  if (std::isnan(x)) return x;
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

// The bracket 1 + sum over k of He_2k(middle) half^2k / (2k+1)!, each term
// carried as g_n = He_n(middle) half^n, whose recurrence g_(n+1) = (middle
// half) g_n - n half^2 g_(n-1) keeps every term within the bound's powers of
// 1/4 however large the middle (He_20 of 10^300 alone would overflow).
long double NarrowIntervalSum(long double middle, long double half) {
  const long double scaled = middle * half;
  const long double square = half * half;
  long double sum = 1;
  long double factorial = 1;     // (n + 2)! once n is odd
  long double previous = 1;      // g_(n-1)
  long double current = scaled;  // g_n
  for (int n = 1; n < 20; ++n) {
    const long double next = scaled * current - n * square * previous;
    previous = current;
    current = next;
    if (n % 2 == 1) {
      factorial *= (n + 1) * (n + 2);
      sum += current / factorial;
    }
  }
  return sum;
}

long double NarrowInterval(long double middle, long double half) {
  if (middle >= kDensityUnderflowsFrom) return 0;
  return 2 * half * Density(middle) * NarrowIntervalSum(middle, half);
}

// erfc_inv(2 t) * sqrt 2 for a tail t in [0, 0.5]: the x whose upper tail is
// t. The tail may be a long double below the smallest double (a probability
// given by its logarithm), down to the smallest normal double's square root's
// worth of room that Boost's 64-bit approximations are tested on here: the
// callers keep t at or above kSmallestQuantileTail.
long double WideUpperQuantile(long double tail) {
  if (tail == 0) return std::numeric_limits<long double>::infinity();
  return boost::math::erfc_inv(2 * tail, Policy()) * kSqrt2;
}

double UpperQuantile(double tail) { return static_cast<double>(WideUpperQuantile(tail)); }

// The z with P(-z < Z < z) = level for level in [0, 1]. Up to level 0.5
// erf_inv(level), whose relative sensitivity to the level stays near 1; above
// it the tail (1 - level) / 2, exact there, and its quantile, which is well
// conditioned in the tail.
double CentralQuantile(double level) {
  if (level <= 0.5) {
    return static_cast<double>(boost::math::erf_inv(static_cast<long double>(level), Policy()) *
                               kSqrt2);
  }
  return UpperQuantile((1 - level) / 2);
}

// erfc(x / sqrt 2) / 2 for x <= 0: the larger side, from 0.5 to 1, as 1 -
// (the tail at -x), rounded to double once. Boost's erfc in double, faster,
// is within about one unit but not the nearest double (1 answer in 120) and
// depends on how the machine evaluates double expressions (contracted into
// fused multiply-adds on Arm, in x87 registers on 32-bit x86), so that the
// machines would differ in the last digit.
long double LargerSide(double x) { return 1 - UpperTail(-x); }

// From here on the logarithm of the upper tail comes from its asymptotic
// series rather than from the tail itself, which lies below 10^-197 here and
// leaves the double's range at 38.5 (and long double's further on, at a point
// that differs between the machines).
constexpr long double kFarTail = 30;
// ln(sqrt(2 pi)) and ln 2, to more digits than any long double holds.
constexpr long double kLogSqrt2Pi = 0.918938533204672741780329736405617639861L;
constexpr long double kLn2 = 0.693147180559945309417232121458176568076L;

// ln(x Sf(x) / density(x)) for x >= kFarTail: the logarithm of 1 - 1/x^2 +
// 3/x^4 - 15/x^6 + ..., whose terms shrink by (2k + 1) / x^2 <= 1/16 each up
// to k = 20: the last one kept lies below 10^-26 of the sum at x = 30.
long double LogMillsFactor(long double x) {
  const long double inverseSquare = 1 / (x * x);
  long double term = 1;
  long double sum = 0;
  for (int k = 1; k <= 20; ++k) {
    term *= -(2 * k - 1) * inverseSquare;
    sum += term;
  }
  return std::log1p(sum);
}

// ln Sf(x) for x >= kFarTail: -x^2 / 2 - ln x - ln sqrt(2 pi) + the factor's
// logarithm, all negative, so that nothing cancels and the relative error of
// each part (x^2 rounded to 64 bits: 2^-64) is the answer's. x (x / 2) and not
// x^2 / 2, which would overflow even where the answer does not.
long double FarLogUpperTail(long double x) {
  if (std::isinf(x)) return -x;
  return -(x * (x / 2)) - std::log(x) - kLogSqrt2Pi + LogMillsFactor(x);
}

// ln Sf(x) for x >= 0 (or NaN).
long double LogUpperTail(double x) {
  if (x >= kFarTail) return FarLogUpperTail(x);
  return std::log(UpperTail(x));
}

// ln of the density, -x^2 / 2 - ln sqrt(2 pi): two negative terms.
long double LogDensity(long double x) { return -(x * (x / 2)) - kLogSqrt2Pi; }

// ln(1 - e^d) for d < 0, the logarithm of what is left of a tail after taking
// away the part of it that is e^d times as large.
long double LogOneMinusExp(long double d) {
  return d > -kLn2 ? std::log(-std::expm1(d)) : std::log1p(-std::exp(d));
}

// The smallest tail given by its logarithm that is looked up by Boost's
// erfc_inv: the smallest normal double, down to which (and below, to the
// smallest subnormal) the quantiles are checked against the exact values.
// Beyond it, Newton's steps on the far tail's logarithm.
// Newton's steps end once a step moves x by less than this share of it: the
// next would move it by about the square of that.
constexpr long double kNewtonStepsEnd = 0x1p-60L;

constexpr long double kSmallestQuantileTail = std::numeric_limits<double>::min();

// The x >= 0 whose upper tail's logarithm is logTail <= ln 0.5.
long double UpperQuantileOfLog(long double logTail) {
  if (std::isinf(logTail)) return -logTail;
  const long double tail = std::exp(logTail);
  if (tail >= kSmallestQuantileTail) return WideUpperQuantile(tail);
  // Here the tail lies below e^-708, x above 37.5: ln Sf(x) = -L with L =
  // -logTail is about x^2 / 2 + ln x + ln sqrt(2 pi), so x^2 is about 2 L -
  // ln(4 pi L), close enough that Newton's steps, quadratic, end within four.
  // The slope of ln Sf at x is -density(x) / Sf(x) = -x / (its Mills factor).
  // The relative condition of x on L is 1/2 at most (x^2 / 2 dominates L),
  // so ln Sf's error of a few 2^-64 moves x by a few 2^-65.
  const long double large = -logTail;
  long double x =
      std::sqrt(2 * (large - std::log(4 * std::numbers::pi_v<long double> * large) / 2));
  for (int step = 0; step < 8; ++step) {
    const long double change = (FarLogUpperTail(x) - logTail) * std::exp(LogMillsFactor(x)) / x;
    x += change;
    if (std::fabs(change) <= x * kNewtonStepsEnd) break;
  }
  return x;
}

}  // namespace

// Each first asks the faster first try (first_try.h), which answers with the
// nearest double or not at all.
double Sf(double x) {
  if (const std::optional<double> fast = FirstTrySf(x)) return *fast;
  return static_cast<double>(x <= 0 ? LargerSide(x) : UpperTail(x));
}

double Cdf(double x) {
  if (const std::optional<double> fast = FirstTryCdf(x)) return *fast;
  return static_cast<double>(x >= 0 ? LargerSide(-x) : UpperTail(-x));
}

double TwoSided(double x) {
  if (const std::optional<double> fast = FirstTryTwoSided(x)) return *fast;
  return static_cast<double>(2 * UpperTail(std::fabs(x)));
}

// 1 - q is exact for q >= 0.5, so both halves look a small tail up directly.
double Ppf(double q) {
  if (!(q >= 0 && q <= 1)) return std::numeric_limits<double>::quiet_NaN();
  if (const std::optional<double> fast = FirstTryPpf(q)) return *fast;
  return q < 0.5 ? -UpperQuantile(q) : UpperQuantile(1 - q);
}

double Isf(double q) { return -Ppf(q); }

double Pdf(double x) {
  if (const std::optional<double> fast = FirstTryPdf(x)) return *fast;
  if (std::isnan(x)) return x;
  if (std::fabs(x) >= kDensityUnderflowsFrom) return 0;
  return static_cast<double>(Density(x));
}

// Across 0 the sum of the two areas from 0, which keeps its relative accuracy
// however close a and b lie to 0. On one side, by symmetry the positive one,
// the difference of the two smaller tails, so that nothing near 1 cancels, or
// the series where the interval is so narrow that the difference would.
double Between(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return a + b;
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

// P(0 < Z < x) = p is P(-x < Z < x) = 2 p, and 2 p is exact.
double PToX(double p) {
  if (!(p >= 0 && p <= 0.5)) throw Exception("accurate::PToX: p outside [0, 0.5]");
  return CentralQuantile(2 * p);
}

double LogSf(double x) {
  // Below 0 the tail is 1 minus the small one at -x, whose logarithm keeps
  // that small one's digits (ln(1 - t) is about -t).
  if (x < 0) return static_cast<double>(std::log1p(-UpperTail(-x)));
  return static_cast<double>(LogUpperTail(x));
}

double LogCdf(double x) { return LogSf(-x); }

// ln(2 Sf(|x|)): near 0, where 2 Sf is near 1, ln(1 - 2 P(0 < Z < |x|)) keeps
// the digits that ln 2 + ln Sf would cancel.
constexpr double kTwoSidedFromArea = 0.5;

double LogTwoSided(double x) {
  const double magnitude = std::fabs(x);
  if (magnitude < kTwoSidedFromArea) {
    return static_cast<double>(std::log1p(-2 * AreaFromZero(magnitude)));
  }
  return static_cast<double>(kLn2 + LogUpperTail(magnitude));
}

double LogPdf(double x) { return static_cast<double>(LogDensity(x)); }

// As Between, in logarithms: across 0 the sum of the two areas from 0, or 1
// minus the two tails outside where those are the smaller; on one side the
// narrow interval's series (its density in logarithms, for a middle however
// far out), the difference of the tails, or in the far tail the first tail
// times 1 - e^(the tails' logarithms' difference).
double LogBetween(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (!(a < b)) return -std::numeric_limits<double>::infinity();
  if (a < 0 && b > 0) {
    const long double inside = AreaFromZero(-a) + AreaFromZero(b);
    if (inside <= 0.5L) return static_cast<double>(std::log(inside));
    return static_cast<double>(std::log1p(-(UpperTail(-a) + UpperTail(b))));
  }
  if (b <= 0) return LogBetween(-b, -a);
  const long double middle = (static_cast<long double>(a) + b) / 2;
  const long double half = (static_cast<long double>(b) - a) / 2;
  if (half * std::max(middle, 1.0L) <= kNarrowInterval) {
    return static_cast<double>(std::log(2 * half) + LogDensity(middle) +
                               std::log(NarrowIntervalSum(middle, half)));
  }
  if (a < kFarTail) return static_cast<double>(std::log(UpperTail(a) - UpperTail(b)));
  const long double lower = FarLogUpperTail(a);
  return static_cast<double>(lower + LogOneMinusExp(FarLogUpperTail(b) - lower));
}

// Around the middle, q in [1/4, 3/4], the x with P(0 < Z < x) = q - 1/2 =
// expm1(ln q + ln 2) / 2, whose digits ln q + ln 2 keeps where ln q is near
// -ln 2: ln 2 carried in two parts, the high one 64 bits, so that ln q plus it
// is exact there. Above, the upper tail 1 - q = -expm1(ln q), whose digits it
// keeps however small; below, q itself.
constexpr long double kLn2High = 0xb17217f7d1cf79abp-64L;
constexpr long double kLn2Low = 0xc9e3b39803f2f6afp-128L;
constexpr long double kLogQuarter = -2 * kLn2;
constexpr long double kLogThreeQuarters = -0.2876820724517809274392190059938274315035L;

double PpfOfLog(double logq) {
  if (std::isnan(logq) || logq > 0) return std::numeric_limits<double>::quiet_NaN();
  if (logq >= kLogQuarter && logq <= kLogThreeQuarters) {
    const long double twiceAboveHalf = std::expm1((logq + kLn2High) + kLn2Low);
    return static_cast<double>(boost::math::erf_inv(twiceAboveHalf, Policy()) * kSqrt2);
  }
  if (logq > kLogThreeQuarters) {
    return static_cast<double>(WideUpperQuantile(-std::expm1(static_cast<long double>(logq))));
  }
  return static_cast<double>(-UpperQuantileOfLog(logq));
}

double IsfOfLog(double logq) { return -PpfOfLog(logq); }

double Critical(double level) {
  if (!(level >= 0 && level <= 1)) return std::numeric_limits<double>::quiet_NaN();
  return CentralQuantile(level);
}

double CriticalOneSided(double level) { return Ppf(level); }

}  // namespace normcalc::accurate
