#include "first_try.h"

#include <array>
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

// The grid point g nearest to x, its index, and h = x - g.
struct Offset {
  std::size_t index;
  double g, h;
};

Offset NearestGridPoint(double x) {
  const int index = static_cast<int>(x * kTailGridStepsPerUnit + 0.5);
  const double g = static_cast<double>(index) / kTailGridStepsPerUnit;
  // Exact: x and g lie within 1/128 of each other and g is a multiple of
  // 1/64, so that x - g is a multiple of x's last place.
  return {static_cast<std::size_t>(index), g, x - g};
}

// The expansion at g + h from the sums u and ratio of its terms.
Expansion ExpansionAt(const TailGridPoint& point, double h, double u, double ratio) {
  Pair first = TwoProduct(point.densityHigh, h);
  first.low += point.densityLow * h;
  return {&point, first, first.high * u, point.densityHigh * (1 + ratio)};
}

Expansion Expand(double x) {
  const auto [index, g, h] = NearestGridPoint(x);
  const double* const hermite = kHermiteRows[index].values;
  double u = 0;
  double ratio = 0;
  for (int n = kTaylorTerms; n >= 1; --n) {
    const double term = n % 2 == 1 ? -hermite[n] : hermite[n];
    u = (u + term * kInverseFactorials[n + 1]) * h;
    ratio = (ratio + term * kInverseFactorials[n]) * h;
  }
  return ExpansionAt(kTailGrid[index], h, u, ratio);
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

// A guess further off than this share of itself is left to the long double
// work: the bound below would be too wide to settle a double anyway.
constexpr double kLargestStep = 0x1p-30;

// The expansion that Newton's step below evaluates, cut after fewer terms
// than Expand's: the terms from n = 10 on come to less than 2^-70 of the tail
// at g + h for every point of the grid and |h| <= 1/128, and to less than
// 2^-85 of P(0 < Z < g + h) for g <= 3/4 (checked with 40-digit arithmetic);
// kInverseTruncation adds them to the bound. In the density's ratio they come
// to less than 2^-62, inside the step's own allowance. The sums go by pairs
// of terms and powers of h (h^2, h^4, h^8) rather than one term after the
// other: a quarter of the chain of dependent operations, and each term still
// good to a few units, as the bound assumes.
constexpr int kInverseTerms = 9;
constexpr double kInverseTruncation = 0x1p-69;

double SumByPairs(const double (&c)[kInverseTerms + 1], double h) {
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const double h8 = h4 * h4;
  const double low = (c[1] + c[2] * h) + h2 * (c[3] + c[4] * h);
  const double high = (c[5] + c[6] * h) + h2 * (c[7] + c[8] * h);
  return h * ((low + h4 * high) + h8 * c[9]);
}

// The terms' coefficients (-1)^n He_n(g) / (n+1)! and (-1)^n He_n(g) / n! at
// every point of the grid, by the same double operations as Expand's.
struct InverseRow {
  double u[kInverseTerms + 1];
  double ratio[kInverseTerms + 1];
};

constexpr std::array<InverseRow, kTailGridPoints> InverseRows() {
  std::array<InverseRow, kTailGridPoints> rows{};
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const double* const hermite = kHermiteRows[index].values;
    for (int n = 1; n <= kInverseTerms; ++n) {
      const double term = n % 2 == 1 ? -hermite[n] : hermite[n];
      rows[index].u[n] = term * kInverseFactorials[n + 1];
      rows[index].ratio[n] = term * kInverseFactorials[n];
    }
  }
  return rows;
}

constexpr std::array<InverseRow, kTailGridPoints> kInverseRows = InverseRows();

Expansion ExpandForInverse(double x) {
  const auto [index, g, h] = NearestGridPoint(x);
  const InverseRow& row = kInverseRows[index];
  return ExpansionAt(kTailGrid[index], h, SumByPairs(row.u, h), SumByPairs(row.ratio, h));
}

// The guess that Newton's step corrects: a rational approximation of the
// normal quantile (Wichura, Applied Statistics 37, 1988, 477-484) in double,
// good to about 1e-16 of itself. Its logarithm and square root may differ in
// the last place from one machine to another; that moves only the guess, and
// the step's bound covers wherever it lies. For the quantile at the area
// from 0, area = q - 1/2, or at the smaller tail, tail = min(q, 1 - q).
// Every coefficient and every argument below is positive, so that the order
// of the sums hardly moves their rounding: they go by pairs and powers of r,
// which shortens the chain of dependent operations to less than half.
double Polynomial8(const double (&a)[8], double r, double r2, double r4) {
  return ((a[0] + a[1] * r) + r2 * (a[2] + a[3] * r)) +
         r4 * ((a[4] + a[5] * r) + r2 * (a[6] + a[7] * r));
}

double Rational8(const double (&a)[8], const double (&b)[8], double r) {
  const double r2 = r * r;
  const double r4 = r2 * r2;
  return Polynomial8(a, r, r2, r4) / Polynomial8(b, r, r2, r4);
}

constexpr double kMiddleTop[8] = {3.3871328727963666080e0,  1.3314166789178437745e+2,
                                  1.9715909503065514427e+3, 1.3731693765509461125e+4,
                                  4.5921953931549871457e+4, 6.7265770927008700853e+4,
                                  3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kMiddleBottom[8] = {1.0,
                                     4.2313330701600911252e+1,
                                     6.8718700749205790830e+2,
                                     5.3941960214247511077e+3,
                                     2.1213794301586595867e+4,
                                     3.9307895800092710610e+4,
                                     2.8729085735721942674e+4,
                                     5.2264952788528545610e+3};
constexpr double kNearTop[8] = {1.42343711074968357734e0,  4.63033784615654529590e0,
                                5.76949722146069140550e0,  3.64784832476320460504e0,
                                1.27045825245236838258e0,  2.41780725177450611770e-1,
                                2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kNearBottom[8] = {1.0,
                                   2.05319162663775882187e0,
                                   1.67638483018380384940e0,
                                   6.89767334985100004550e-1,
                                   1.48103976427480074590e-1,
                                   1.51986665636164571966e-2,
                                   5.47593808499534494600e-4,
                                   1.05075007164441684324e-9};
constexpr double kFarTop[8] = {6.65790464350110377720e0,  5.46378491116411436990e0,
                               1.78482653991729133580e0,  2.96560571828504891230e-1,
                               2.65321895265761230930e-2, 1.24266094738807843860e-3,
                               2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kFarBottom[8] = {1.0,
                                  5.99832206555887937690e-1,
                                  1.36929880922735805310e-1,
                                  1.48753612908506148525e-2,
                                  7.86869131145613259100e-4,
                                  1.84631831751005468180e-5,
                                  1.42151175831644588870e-7,
                                  2.04426310338993978564e-15};

double GuessFromArea(double area) {
  return area * Rational8(kMiddleTop, kMiddleBottom, 0.180625 - area * area);
}

double GuessFromTail(double tail) {
  if (tail > 0.075) return GuessFromArea(0.5 - tail);
  const double r = std::sqrt(-std::log(tail));
  if (r <= 5) return Rational8(kNearTop, kNearBottom, r - 1.6);
  return Rational8(kFarTop, kFarBottom, r - 5);
}

// One step of Newton's method from the guess y0 for the y >= 0 whose tail
// (area, when fromZero) is target, with the second-order term: F(y0 + d) =
// F(y0) +- density (d - y0 d^2 / 2) + O(d^3), so d = d1 (1 + y0 d1 / 2) with
// d1 = (target - F(y0)) / +-density. The bound adds the value's own (moved by
// 1 / density), the step's rounding and the third-order terms.
std::optional<double> Inverse(double target, double y0, bool fromZero) {
  if (!(y0 <= kReach)) return std::nullopt;
  const Expansion e = ExpandForInverse(y0);
  const Bounded tight = fromZero ? AreaFromZero(e) : UpperTail(e);
  const Bounded value = {tight.value,
                         tight.error + std::fabs(tight.value.high) * kInverseTruncation};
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
  const auto [index, g, h] = NearestGridPoint(std::fabs(x));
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
    const double guess = GuessFromArea(target);
    const std::optional<double> y = Inverse(target, guess, true);
    if (!y) return std::nullopt;
    return area < 0 ? -*y : *y;
  }
  const double tail = q < 0.5 ? q : 1 - q;
  const double guess = GuessFromTail(tail);
  const std::optional<double> y = Inverse(tail, guess, false);
  if (!y) return std::nullopt;
  return q < 0.5 ? -*y : *y;
}

}  // namespace normcalc::accurate
