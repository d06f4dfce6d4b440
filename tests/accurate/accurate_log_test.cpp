// The logarithms of the true values and the quantiles of a probability given
// by its logarithm, far beyond the double's range, and the critical values,
// against the exact values at 50 decimal digits: within 2 units in the last
// place of the double through both tails, out to the largest double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_normal.h"
#include "normcalc/accurate.h"

namespace normcalc {
namespace {

using namespace exact_normal;
namespace mp = boost::multiprecision;

constexpr double kMaxUlps = 2;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Up to here the 50-digit erfc itself is the oracle (its exponent reaches
// far below e^-500000); beyond it the asymptotic series of the tail, ln Sf(x)
// = -x^2 / 2 - ln x - ln sqrt(2 pi) + ln M(x), where M(x) = x Sf(x) / density(x)
// = 1 - 1/x^2 + 3/x^4 - 15/x^6 + ..., whose sum lies between any two of its
// partial sums: to 1/x^18 its error is below 3 10^-47 from 10^3 on.
constexpr double kOracleSeriesFrom = 1e3;

Exact LogSqrt2Pi() { return mp::log(2 * boost::math::constants::pi<Exact>()) / 2; }

Exact MillsFactor(const Exact& x) {
  const Exact inverseSquare = 1 / (x * x);
  Exact term = 1;
  Exact sum = 1;
  for (int k = 1; k <= 9; ++k) {
    term *= -(2 * k - 1) * inverseSquare;
    sum += term;
  }
  return sum;
}

Exact ExactLogSfFar(const Exact& x) {
  return -x * x / 2 - mp::log(x) - LogSqrt2Pi() + mp::log(MillsFactor(x));
}

// ln Sf(x): below 0 as ln(1 - Sf(-x)), so that a tail far below the 50
// digits' reach of 1 still counts.
Exact ExactLogSf(double x) {
  if (x < 0) return boost::math::log1p(-ExactSf(-x));
  if (x > kOracleSeriesFrom) return ExactLogSfFar(x);
  return mp::log(ExactSf(x));
}

// ln(2 Sf(|x|)), near 0 as ln(1 - erf(|x| / sqrt 2)).
Exact ExactLogTwoSided(double x) {
  const double magnitude = std::fabs(x);
  if (magnitude < 1) return boost::math::log1p(-boost::math::erf(Exact(magnitude) / kSqrt2));
  return mp::log(Exact(2)) + ExactLogSf(magnitude);
}

Exact ExactLogPdf(const Exact& x) { return -x * x / 2 - LogSqrt2Pi(); }

// ln P(a < Z < b): across 0 from the two tails outside where they are small;
// on one side far out from the tails' logarithms, whose difference keeps 30
// digits even for neighbouring doubles near 10^10.
Exact ExactLogBetween(double a, double b) {
  if (b <= 0) return ExactLogBetween(-b, -a);
  if (a < 0) {
    const Exact outside = ExactSf(-a) + ExactSf(b);
    if (outside < 0.5) return boost::math::log1p(-outside);
    return mp::log(ExactBetween(a, b));
  }
  if (b <= kOracleSeriesFrom) return mp::log(ExactBetween(a, b));
  const Exact lower = ExactLogSf(a);
  const Exact upper = std::isinf(b) ? Exact(0) : mp::exp(ExactLogSf(b) - lower);
  return lower + boost::math::log1p(-upper);
}

// The x >= 0 with ln Sf(x) = logTail, by Newton's steps on the 50-digit
// logarithm, whose slope is -density / Sf; ln Sf is concave, so the steps
// close in on its one root from any start.
Exact ExactUpperQuantileOfLog(const Exact& logTail, double start) {
  Exact x = start;
  for (int step = 0; step < 8; ++step) {
    // Far out the slope from the series: the density and the tail, each
    // near e^-(x^2 / 2), would leave their ratio to the 50 digits of x^2.
    const bool far = x > kOracleSeriesFrom;
    const Exact logSf = far ? ExactLogSfFar(x) : mp::log(boost::math::erfc(x / kSqrt2) / 2);
    const Exact slope = far ? x / MillsFactor(x) : mp::exp(ExactLogPdf(x) - logSf);
    x += (logSf - logTail) / slope;
  }
  return x;
}

std::vector<double> Xs() {
  const double max = std::numeric_limits<double>::max();
  std::vector<double> xs = {0,
                            std::numeric_limits<double>::denorm_min(),
                            1e-300,
                            1e-8,
                            0.25,
                            0.5,
                            0.6744897501960817,
                            1,
                            1.96,
                            2,
                            8,
                            20,
                            29.999999999999996,
                            30,
                            37.5,
                            38,
                            38.5,
                            39,
                            40,
                            100,
                            1e3,
                            1e4,
                            1e10,
                            1e150,
                            1e154,
                            1.5e154,
                            1e300,
                            1e308,
                            max,
                            kInfinity};
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> near(0, 60);
  std::uniform_real_distribution<double> exponent(0, 308);
  for (int i = 0; i < 500; ++i) {
    xs.push_back(near(random));
    xs.push_back(std::pow(10.0, exponent(random)));
  }
  return xs;
}

TEST(AccurateLog, TailsAndDensityAreWithinTwoUlpsOutToTheLargestDouble) {
  for (const double magnitude : Xs()) {
    for (const double x : {magnitude, -magnitude}) {
      SCOPED_TRACE(::testing::Message() << std::setprecision(17) << x);
      const Exact logSf = std::isinf(x) ? Exact(x > 0 ? -kInfinity : 0) : ExactLogSf(x);
      const Exact logCdf = std::isinf(x) ? Exact(x < 0 ? -kInfinity : 0) : ExactLogSf(-x);
      EXPECT_LE(UlpsFrom(accurate::LogSf(x), logSf), kMaxUlps);
      EXPECT_LE(UlpsFrom(accurate::LogCdf(x), logCdf), kMaxUlps);
      if (std::isinf(x)) {
        EXPECT_EQ(accurate::LogTwoSided(x), -kInfinity);
        EXPECT_EQ(accurate::LogPdf(x), -kInfinity);
        continue;
      }
      EXPECT_LE(UlpsFrom(accurate::LogTwoSided(x), ExactLogTwoSided(x)), kMaxUlps);
      EXPECT_LE(UlpsFrom(accurate::LogPdf(x), ExactLogPdf(x)), kMaxUlps);
    }
  }
}

struct Interval {
  double a, b;
};

TEST(AccurateLog, BetweenIsWithinTwoUlpsWideNarrowAndFarOut) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<Interval> intervals = {{-1.96, 1.96},
                                     {-40, 40},
                                     {-38, 38},
                                     {-5, 5},
                                     {-1, 1e300},
                                     {0, kInfinity},
                                     {-kInfinity, kInfinity},
                                     {-kInfinity, -1e3},
                                     {1e3, kInfinity},
                                     {0, 1e-300},
                                     {-tiny, tiny},
                                     {1e-300, 2e-300},
                                     {1, 1 + 1e-13},
                                     {2, 3},
                                     {38.4, 38.41},
                                     {40, 41},
                                     {40, 40 + 1e-12},
                                     {1e3, 1e3 + 1e-10},
                                     {1e3, 2e3},
                                     {1e10, 1e10 + 1},
                                     {1e10, std::nextafter(1e10, kInfinity)},
                                     {1e150, 2e150},
                                     {-1e300, -1e299}};
  std::mt19937_64 random(32);
  std::uniform_real_distribution<double> position(-200, 200);
  std::uniform_real_distribution<double> widthExponent(-15, 1);
  std::uniform_real_distribution<double> farExponent(0, 6);
  for (int i = 0; i < 300; ++i) {
    // Neighbouring doubles where the width is below a's spacing.
    const double a = position(random);
    const double b = a + std::pow(10.0, widthExponent(random));
    intervals.push_back({a, std::max(b, std::nextafter(a, kInfinity))});
    const double far = std::pow(10.0, farExponent(random));
    intervals.push_back({far, far * (1 + std::pow(10.0, widthExponent(random) - 1))});
  }
  for (const Interval& i : intervals) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << i.a << " " << i.b);
    ASSERT_LT(i.a, i.b);
    EXPECT_LE(UlpsFrom(accurate::LogBetween(i.a, i.b), ExactLogBetween(i.a, i.b)), kMaxUlps);
  }
  EXPECT_EQ(accurate::LogBetween(1, 1), -kInfinity);
  EXPECT_EQ(accurate::LogBetween(2, 1), -kInfinity);
}

// What R's pnorm and qnorm give with log.p = TRUE, to their 15 digits.
std::string FifteenDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

TEST(AccurateLog, FarTailsMatchTheValuesThatUsersKnow) {
  EXPECT_EQ(FifteenDigits(accurate::LogSf(40)), "-804.608442013754");
  EXPECT_EQ(accurate::LogCdf(-40), accurate::LogSf(40));
  EXPECT_NEAR(accurate::LogSf(1e10), -5e19, 1e6);
  EXPECT_NEAR(accurate::PpfOfLog(-804.608442013754), -40, 1e-12);
  EXPECT_NEAR(accurate::IsfOfLog(-804.608442013754), 40, 1e-12);
}

std::vector<double> LogQs() {
  const double max = std::numeric_limits<double>::max();
  std::vector<double> logqs = {-std::numeric_limits<double>::denorm_min(),
                               -1e-300,
                               -1e-20,
                               -1e-10,
                               -0.01,
                               std::nextafter(-std::log(2.0), 0.0),
                               -std::log(2.0),
                               std::nextafter(-std::log(2.0), -1.0),
                               -1,
                               -10,
                               -100,
                               -708.3,
                               -708.39,
                               -708.4,
                               -745,
                               -804.608442013754,
                               -1e3,
                               -1e4,
                               -1e10,
                               -1e100,
                               -1e300,
                               -max};
  std::mt19937_64 random(33);
  std::uniform_real_distribution<double> exponent(-300, 300);
  for (int i = 0; i < 500; ++i) logqs.push_back(-std::pow(10.0, exponent(random)));
  return logqs;
}

TEST(AccurateLog, QuantilesOfALogProbabilityAreWithinTwoUlpsDownToTheLargestLog) {
  for (const double logq : LogQs()) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << logq);
    // Above ln 0.5 the upper tail 1 - q = -expm1(ln q) is the small one.
    const Exact exact =
        logq > -std::log(2.0)
            ? ExactUpperQuantile(-boost::math::expm1(Exact(logq)), accurate::PpfOfLog(logq))
            : -ExactUpperQuantileOfLog(Exact(logq), accurate::IsfOfLog(logq));
    EXPECT_LE(UlpsFrom(accurate::PpfOfLog(logq), exact), kMaxUlps);
    EXPECT_LE(UlpsFrom(accurate::IsfOfLog(logq), -exact), kMaxUlps);
  }
  EXPECT_EQ(accurate::PpfOfLog(0), kInfinity);
  EXPECT_EQ(accurate::PpfOfLog(-0.0), kInfinity);
  EXPECT_EQ(accurate::PpfOfLog(-kInfinity), -kInfinity);
  EXPECT_EQ(accurate::IsfOfLog(-kInfinity), kInfinity);
}

TEST(AccurateCritical, CriticalValuesAreWithinTwoUlpsFromLevelZeroToOne) {
  std::vector<double> levels = {std::numeric_limits<double>::denorm_min(),
                                1e-300,
                                1e-10,
                                0.1,
                                0.5,
                                0.6826894921370859,
                                0.9,
                                0.95,
                                0.99,
                                0.999,
                                1 - 1e-10,
                                std::nextafter(1.0, 0.0)};
  std::mt19937_64 random(34);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int i = 0; i < 300; ++i) levels.push_back(uniform(random));
  for (const double level : levels) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << level);
    // Two-sided: the tail (1 - level) / 2 is exact above 0.5; below, Newton's
    // steps on the 50-digit erf itself, which keeps a level below 10^-50.
    Exact twoSided = accurate::Critical(level);
    if (level > 0.5) {
      twoSided = ExactUpperQuantile((1 - Exact(level)) / 2, accurate::Critical(level));
    } else {
      for (int step = 0; step < 6; ++step) {
        twoSided += (Exact(level) - boost::math::erf(twoSided / kSqrt2)) / (2 * ExactPdf(twoSided));
      }
    }
    EXPECT_LE(UlpsFrom(accurate::Critical(level), twoSided), kMaxUlps);
    const Exact oneSided = level < 0.5 ? -ExactUpperQuantile(Exact(level), accurate::Isf(level))
                                       : ExactUpperQuantile(1 - Exact(level), accurate::Ppf(level));
    EXPECT_LE(UlpsFrom(accurate::CriticalOneSided(level), oneSided), kMaxUlps);
  }
  EXPECT_EQ(FifteenDigits(accurate::Critical(0.95)), "1.95996398454005");
  EXPECT_EQ(FifteenDigits(accurate::CriticalOneSided(0.95)), "1.64485362695147");
}

// The limits at the ends of each domain, and NaN for what lies outside it and
// for NaN, as the quantiles give at 0 and 1 (and SciPy and R do).
TEST(AccurateEnds, EachFunctionGivesItsLimitAtTheEndsAndNaNOutside) {
  struct Case {
    const char* name;
    double (*function)(double);
    double input;
    double expected;  // NaN: the answer is NaN
  };
  const Case cases[] = {
      {"Critical", accurate::Critical, 0, 0},
      {"Critical", accurate::Critical, 1, kInfinity},
      {"Critical", accurate::Critical, -0.1, kNaN},
      {"Critical", accurate::Critical, 1.5, kNaN},
      {"Critical", accurate::Critical, kNaN, kNaN},
      {"CriticalOneSided", accurate::CriticalOneSided, 0, -kInfinity},
      {"CriticalOneSided", accurate::CriticalOneSided, 1, kInfinity},
      {"CriticalOneSided", accurate::CriticalOneSided, -0.1, kNaN},
      {"CriticalOneSided", accurate::CriticalOneSided, 1.5, kNaN},
      {"Ppf", accurate::Ppf, 2, kNaN},
      {"Ppf", accurate::Ppf, -kInfinity, kNaN},
      {"Ppf", accurate::Ppf, kNaN, kNaN},
      {"Isf", accurate::Isf, -1e-300, kNaN},
      {"PpfOfLog", accurate::PpfOfLog, 1e-300, kNaN},
      {"PpfOfLog", accurate::PpfOfLog, kInfinity, kNaN},
      {"PpfOfLog", accurate::PpfOfLog, kNaN, kNaN},
      {"IsfOfLog", accurate::IsfOfLog, 1, kNaN},
      {"Cdf", accurate::Cdf, kNaN, kNaN},
      {"Sf", accurate::Sf, kNaN, kNaN},
      {"TwoSided", accurate::TwoSided, kNaN, kNaN},
      {"Pdf", accurate::Pdf, kNaN, kNaN},
      {"LogCdf", accurate::LogCdf, kNaN, kNaN},
      {"LogSf", accurate::LogSf, kNaN, kNaN},
      {"LogTwoSided", accurate::LogTwoSided, kNaN, kNaN},
      {"LogPdf", accurate::LogPdf, kNaN, kNaN},
      {"XToP", accurate::XToP, kNaN, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << "(" << c.input << ")");
    const double answer = c.function(c.input);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(answer)) << answer;
    } else {
      EXPECT_EQ(answer, c.expected);
    }
  }
  EXPECT_TRUE(std::isnan(accurate::Between(kNaN, 1)));
  EXPECT_TRUE(std::isnan(accurate::Between(0, kNaN)));
  EXPECT_TRUE(std::isnan(accurate::LogBetween(kNaN, 1)));
  EXPECT_TRUE(std::isnan(accurate::LogBetween(0, kNaN)));
}

}  // namespace
}  // namespace normcalc
