#include "first_try.h"

// First: it sets Boost.Math's defaults.
#include "boost_policy.h"

#include <array>
#include <boost/math/special_functions/erf.hpp>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "tail_grid.h"

// This file is compiled without contraction into fused multiply-adds
// (CMakeLists.txt): the error-free sums and products below rely on each
// operation being rounded on its own, and so do the same bits on every machine.

namespace normcalc::accurate {

namespace {

// The pairs of doubles below hold only where double expressions are evaluated
// in double. On the x87 unit (32-bit x86) they are not, and the long double
// work, native there, answers alone.
constexpr bool kDoublesRoundEachStep = FLT_EVAL_METHOD == 0;

// The reach of the grid; beyond it the long double work answers.
constexpr double kReach = (kTailGridPoints - 1) / kTailGridStepsPerUnit;

// The unevaluated sum high + low, with |low| at most half a unit of high.
struct Pair {
  double high, low;
};

// Knuth's sum and Dekker's product: each gives the rounded result and its
// exact error.
Pair TwoSum(double a, double b) {
  const double sum = a + b;
  const double bVirtual = sum - a;
  return {sum, (a - (sum - bVirtual)) + (b - bVirtual)};
}

Pair QuickTwoSum(double larger, double smaller) {
  const double sum = larger + smaller;
  return {sum, smaller - (sum - larger)};
}

// Veltkamp's split at 2^27 + 1: two halves of at most 26 bits each, whose
// products are exact.
Pair Split(double a) {
  constexpr double kSplitter = 134217729.0;
  const double scaled = kSplitter * a;
  const double high = scaled - (scaled - a);
  return {high, a - high};
}

Pair TwoProduct(double a, double b) {
  const double product = a * b;
  const Pair x = Split(a);
  const Pair y = Split(b);
  return {product, ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low};
}

// A value known to within error (absolute).
struct Bounded {
  Pair value;
  double error;
};

// The double nearest to every value within the bound, or none where the bound
// straddles the midpoint between two doubles. Rounding is monotonic, so the
// two ends rounding alike settle everything between them; the bound's margin
// (kRelativeMargin) covers the rounding of low +- error.
std::optional<double> Rounded(const Bounded& b) {
  const double up = b.value.high + (b.value.low + b.error);
  const double down = b.value.high + (b.value.low - b.error);
  if (up != down) return std::nullopt;
  return up;
}

// The density(g + t) / density(g) = sum over n of (-1)^n He_n(g) t^n / n!,
// He the Hermite polynomials, integrated from 0 to h: h (1 + u) with u = sum
// over n >= 1 of (-1)^n He_n(g) h^n / (n+1)!. With |h| <= 1/128 and g <= 8 the
// first term left out, n = 12, lies below 2^-86 of the tail at g + h
// (checked at every point of the grid with 40-digit arithmetic), and the
// terms fall by more than 16 times each from there on.
constexpr int kTaylorTerms = 11;
// 1/n!, each rounded once: a multiplication instead of a division in the
// sums below, whose terms after the first (where 1/2 is exact) lie below 1/16
// of it, so that the extra rounding stays far inside kCorrectionError.
constexpr double kInverseFactorials[kTaylorTerms + 2] = {
    1.0,        1.0,         1.0 / 2,      1.0 / 6,       1.0 / 24,       1.0 / 120,      1.0 / 720,
    1.0 / 5040, 1.0 / 40320, 1.0 / 362880, 1.0 / 3628800, 1.0 / 39916800, 1.0 / 479001600};

// The terms' own rounding, the truncation and the grid's 106 bits: a share of
// the value, far above all three together.
constexpr double kRelativeMargin = 0x1p-80;
// The rounding of the correction p2 = density(g) h u: u's leading term -g h /
// 2 is one rounded product, the others are below 1/16 of it and each good to
// a few units, and the product with density(g) h adds one more rounding: less
// than 2^-49 of p2 all told.
constexpr double kCorrectionError = 0x1p-48;

// He_0(g) to He_kTaylorTerms(g) at every point g of the grid, by the
// recurrence He_(n+1) = g He_n - n He_(n-1), worked out while compiling in
// the same double operations that Expand would do for each x: their chain of
// dependent products and differences took a third of its time.
struct HermiteRow {
  double values[kTaylorTerms + 1];
};

constexpr std::array<HermiteRow, kTailGridPoints> HermiteRows() {
  std::array<HermiteRow, kTailGridPoints> rows{};
  for (int index = 0; index < kTailGridPoints; ++index) {
    const double g = static_cast<double>(index) / kTailGridStepsPerUnit;
    double* hermite = rows[static_cast<std::size_t>(index)].values;
    hermite[0] = 1;
    hermite[1] = g;
    for (int n = 1; n < kTaylorTerms; ++n) hermite[n + 1] = g * hermite[n] - n * hermite[n - 1];
  }
  return rows;
}

constexpr std::array<HermiteRow, kTailGridPoints> kHermiteRows = HermiteRows();

struct Expansion {
  const TailGridPoint* point;
  Pair first;         // density(g) h, to 104 bits
  double correction;  // density(g) h u
  double density;     // density(g + h), to about 2^-50
};

Expansion Expand(double x) {
  const int index = static_cast<int>(x * kTailGridStepsPerUnit + 0.5);
  const double g = static_cast<double>(index) / kTailGridStepsPerUnit;
  // Exact: x and g lie within 1/128 of each other and g is a multiple of
  // 1/64, so that x - g is a multiple of x's last place.
  const double h = x - g;
  const TailGridPoint& point = kTailGrid[index];
  const double* const hermite = kHermiteRows[static_cast<std::size_t>(index)].values;
  double u = 0;
  double ratio = 0;
  for (int n = kTaylorTerms; n >= 1; --n) {
    const double term = n % 2 == 1 ? -hermite[n] : hermite[n];
    u = (u + term * kInverseFactorials[n + 1]) * h;
    ratio = (ratio + term * kInverseFactorials[n]) * h;
  }
  Pair first = TwoProduct(point.densityHigh, h);
  first.low += point.densityLow * h;
  return {&point, first, first.high * u, point.densityHigh * (1 + ratio)};
}

// Sf(x) = Sf(g) - density(g) h (1 + u) for 0 <= x <= kReach.
Bounded UpperTail(const Expansion& e) {
  const Pair minusFirst = TwoSum(e.point->tailHigh, -e.first.high);
  const Pair minusBoth = TwoSum(minusFirst.high, -e.correction);
  const double low = minusFirst.low + minusBoth.low + (e.point->tailLow - e.first.low);
  const Pair value = QuickTwoSum(minusBoth.high, low);
  return {value, std::fabs(e.correction) * kCorrectionError + value.high * kRelativeMargin};
}

// P(0 < Z < x) = (1/2 - Sf(g)) + density(g) h (1 + u), which keeps its
// relative accuracy near 0, where 1/2 - Sf(x) would not.
Bounded AreaFromZero(const Expansion& e) {
  const Pair base = TwoSum(0.5, -e.point->tailHigh);
  const Pair plusFirst = TwoSum(base.high, e.first.high);
  const Pair plusBoth = TwoSum(plusFirst.high, e.correction);
  const double low = plusFirst.low + plusBoth.low + (base.low - e.point->tailLow + e.first.low);
  const Pair value = QuickTwoSum(plusBoth.high, low);
  return {value, std::fabs(e.correction) * kCorrectionError + value.high * kRelativeMargin};
}

// 1 - t, and 2 t, exactly as pairs.
Bounded OneMinus(const Bounded& t) {
  const Pair difference = TwoSum(1, -t.value.high);
  const Pair value = QuickTwoSum(difference.high, difference.low - t.value.low);
  return {value, t.error + value.high * kRelativeMargin};
}

Bounded Twice(const Bounded& t) { return {{2 * t.value.high, 2 * t.value.low}, 2 * t.error}; }

bool Reaches(double x) { return kDoublesRoundEachStep && std::fabs(x) <= kReach; }

// The guesses that Newton's step below corrects: Boost's inverses in double,
// within a few units. Their arguments are checked, so the policy's handlers
// never run.
using DoublePolicy = CheckedPolicy<std::numeric_limits<double>::digits>;
constexpr double kSqrt2 = 1.4142135623730951;

// A guess further off than this share of itself is left to the long double
// work: the bound below would be too wide to settle a double anyway.
constexpr double kLargestStep = 0x1p-30;

// One step of Newton's method from the guess y0 for the y >= 0 whose tail
// (area, when fromZero) is target, with the second-order term: F(y0 + d) =
// F(y0) +- density (d - y0 d^2 / 2) + O(d^3), so d = d1 (1 + y0 d1 / 2) with
// d1 = (target - F(y0)) / +-density. The bound adds the value's own (moved by
// 1 / density), the step's rounding and the third-order terms.
std::optional<double> Inverse(double target, double y0, bool fromZero) {
  if (!(y0 <= kReach)) return std::nullopt;
  const Expansion e = Expand(y0);
  const Bounded value = fromZero ? AreaFromZero(e) : UpperTail(e);
  const double residual = (target - value.value.high) - value.value.low;
  const double step1 = (fromZero ? residual : -residual) / e.density;
  if (!(std::fabs(step1) <= y0 * kLargestStep)) return std::nullopt;
  const double step = step1 * (1 + y0 * step1 / 2);
  const Pair y = QuickTwoSum(y0, step);
  const double cube = step1 * step1 * std::fabs(step1);
  return Rounded({y, value.error / e.density * (1 + 0x1p-40) + std::fabs(step) * 0x1p-47 +
                         (y0 * y0 + 1) * cube + y.high * kRelativeMargin});
}

}  // namespace

std::optional<double> FirstTrySf(double x) {
  if (!Reaches(x)) return std::nullopt;
  const Bounded tail = UpperTail(Expand(std::fabs(x)));
  return Rounded(x >= 0 ? tail : OneMinus(tail));
}

std::optional<double> FirstTryCdf(double x) { return FirstTrySf(-x); }

std::optional<double> FirstTryTwoSided(double x) {
  if (!Reaches(x)) return std::nullopt;
  return Rounded(Twice(UpperTail(Expand(std::fabs(x)))));
}

// The density at |x| <= kReach: density(g) exp(t), with t = -(g h + h^2 / 2)
// = -(x^2 - g^2) / 2 carried as a pair (g h and h^2 exactly, halving exact;
// an h^2 below the normal range loses only what lies below 2^-1074), and
// |t| <= 1/16 + 2^-15. exp(t) = 1 + t + t^2 / 2 + r, r = t^3 (1/3! + t / 4!
// + ... + t^8 / 11!) in double: the first term left out, t^12 / 12!, lies
// below 2^-62 of r, and r's roundings (a few units each, its coefficients
// and its powers of the pair's high part alone) below 2^-49 of it. The sum's
// own roundings lie below 2^-50 of r and 2^-100 of the sum; the grid's
// density and the product's, within kRelativeMargin.
constexpr int kExpTerms = 9;
constexpr double kExpCoefficients[kExpTerms] = {1.0 / 6,      1.0 / 24,      1.0 / 120,
                                                1.0 / 720,    1.0 / 5040,    1.0 / 40320,
                                                1.0 / 362880, 1.0 / 3628800, 1.0 / 39916800};
constexpr double kExpRestError = 0x1p-46;

std::optional<double> FirstTryPdf(double x) {
  if (!Reaches(x)) return std::nullopt;
  const double magnitude = std::fabs(x);
  const int index = static_cast<int>(magnitude * kTailGridStepsPerUnit + 0.5);
  const double g = static_cast<double>(index) / kTailGridStepsPerUnit;
  // Exact, as in Expand.
  const double h = magnitude - g;
  const TailGridPoint& point = kTailGrid[index];
  const Pair product = TwoProduct(g, h);
  const Pair square = TwoProduct(h, h);
  const Pair sum = TwoSum(product.high, square.high / 2);
  const Pair t = QuickTwoSum(-sum.high, -((sum.low + product.low) + square.low / 2));
  const Pair tSquare = TwoProduct(t.high, t.high);
  double series = kExpCoefficients[kExpTerms - 1];
  for (int k = kExpTerms - 2; k >= 0; --k) series = series * t.high + kExpCoefficients[k];
  const double rest = tSquare.high * t.high * series;
  const Pair linear = TwoSum(1, t.high);
  const Pair quadratic = TwoSum(linear.high, tSquare.high / 2);
  const double low =
      linear.low + quadratic.low + (t.low + (tSquare.low / 2 + t.high * t.low) + rest);
  const Pair exponential = QuickTwoSum(quadratic.high, low);
  Pair density = TwoProduct(point.densityHigh, exponential.high);
  density.low += point.densityHigh * exponential.low + point.densityLow * exponential.high;
  const Pair value = QuickTwoSum(density.high, density.low);
  return Rounded({value, value.high * (std::fabs(rest) * kExpRestError + kRelativeMargin)});
}

// Around the middle, q in [1/4, 3/4], from the area q - 1/2 (exact) so that a
// quantile near 0 keeps its relative accuracy; beyond, from the smaller tail,
// q or 1 - q (exact).
std::optional<double> FirstTryPpf(double q) {
  if (!kDoublesRoundEachStep || !(q > 0 && q < 1)) return std::nullopt;
  if (q >= 0.25 && q <= 0.75) {
    const double area = q - 0.5;
    if (area == 0) return 0.0;
    const double target = std::fabs(area);
    const double guess = boost::math::erf_inv(2 * target, DoublePolicy()) * kSqrt2;
    const std::optional<double> y = Inverse(target, guess, true);
    if (!y) return std::nullopt;
    return area < 0 ? -*y : *y;
  }
  const double tail = q < 0.5 ? q : 1 - q;
  const double guess = boost::math::erfc_inv(2 * tail, DoublePolicy()) * kSqrt2;
  const std::optional<double> y = Inverse(tail, guess, false);
  if (!y) return std::nullopt;
  return q < 0.5 ? -*y : *y;
}

}  // namespace normcalc::accurate
