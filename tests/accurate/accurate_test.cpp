// The true values (normcalc-cli's --accurate, the web page's panel) against the exact values,
// worked out at 50 decimal digits: within 2 units in the last place of the double for random and
// edge inputs through both tails, to where the tail underflows and to the quantiles of the smallest
// and largest probabilities below 1.
#include "normcalc/accurate.h"
#include "exact_normal.h"
#include "normcalc/core.h"
#include "normcalc/numtext.h"
#include "normcalc/readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

namespace normcalc {
namespace {

using namespace exact_normal;

constexpr double kMaxUlps = 2;

std::vector<double> Xs() {
  std::vector<double> xs = {0,
                            -0.0,
                            std::numeric_limits<double>::denorm_min(),
                            1e-300,
                            1e-8,
                            0.5,
                            1,
                            1.959963984540054,
                            2,
                            2.8284271247461903,  // z = 2, where the correction starts
                            3.2849,
                            3.98466366361372,
                            6,
                            10,
                            20,
                            30,
                            37.5,
                            38,
                            38.4,
                            38.47,
                            38.5,
                            38.6,
                            39,
                            40,
                            1e3,
                            std::numeric_limits<double>::max()};
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> wide(0, 40);
  std::uniform_real_distribution<double> narrow(0, 4);
  for (int i = 0; i < 1500; ++i) xs.push_back(wide(random));
  for (int i = 0; i < 500; ++i) xs.push_back(narrow(random));
  return xs;
}

TEST(Accurate, TailsDensityAndCdfAreWithinTwoUlpsThroughBothTails) {
  for (const double magnitude : Xs()) {
    for (const double x : {magnitude, -magnitude}) {
      SCOPED_TRACE(x);
      EXPECT_LE(UlpsFrom(accurate::Sf(x), ExactSf(x)), kMaxUlps);
      EXPECT_LE(UlpsFrom(accurate::Cdf(x), ExactSf(-x)), kMaxUlps);
      EXPECT_LE(UlpsFrom(accurate::TwoSided(x), 2 * ExactSf(std::fabs(x))), kMaxUlps);
      EXPECT_LE(UlpsFrom(accurate::Pdf(x), ExactPdf(Exact(x))), kMaxUlps);
    }
  }
}

// Answers that lie well away from the midpoint between two doubles are the
// nearest double on every machine. The larger side once worked in double and
// the density from x^2 rounded to 64 bits; they rounded these 0.6 to 0.86
// units away (the density where long double is the x87 format).
TEST(Accurate, TheLargerSideAndTheFarDensityAreTheNearestDouble) {
  struct Case {
    const char* name;
    double (*answer)(double);
    double x;
    Exact exact;
  };
  const Case cases[] = {
      {"sf", accurate::Sf, -0.5126472795593244, ExactSf(-0.5126472795593244)},
      {"sf", accurate::Sf, -1.0115933593583435, ExactSf(-1.0115933593583435)},
      {"sf", accurate::Sf, -1.376683197619009, ExactSf(-1.376683197619009)},
      {"cdf", accurate::Cdf, 0.9701182384926099, ExactSf(-0.9701182384926099)},
      {"cdf", accurate::Cdf, 1.6954996667145679, ExactSf(-1.6954996667145679)},
      {"pdf", accurate::Pdf, -36.86129060247879, ExactPdf(Exact(-36.86129060247879))},
      {"pdf", accurate::Pdf, 37.04181610023065, ExactPdf(Exact(37.04181610023065))},
      {"pdf", accurate::Pdf, 33.30802314216801, ExactPdf(Exact(33.30802314216801))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << " " << c.x);
    EXPECT_LE(UlpsFrom(c.answer(c.x), c.exact), 0.5);
  }
}

// The first try answers with the nearest double or not at all, and the long
// double work behind it is within 2^-62 or so: every answer is the nearest
// double but where the exact value lies within a hundredth of a unit of the
// midpoint between two. Around the grid's points and midpoints, across its
// reach and just beyond it, and near 0.
TEST(Accurate, TailsDensityAndQuantilesAreTheNearestDoubleButNearAMidpoint) {
  std::vector<double> xs = {0,        1e-300, 1e-20,     1e-8, 1.0 / 128,
                            1.0 / 64, 0.5,    7.9921875, 8,    8.0078125};
  std::mt19937_64 random(35);
  std::uniform_real_distribution<double> reach(0, 8.5);
  std::uniform_int_distribution<int> point(0, 512);
  std::uniform_real_distribution<double> offset(-1.0 / 128, 1.0 / 128);
  for (int i = 0; i < 400; ++i) {
    xs.push_back(reach(random));
    xs.push_back(std::fabs(point(random) / 64.0 + offset(random) * 1e-3));
    xs.push_back(std::fabs(point(random) / 64.0 + offset(random)));
  }
  const auto nearest = [](double answer, const Exact& exact) {
    return answer == exact.convert_to<double>() || UlpsFrom(answer, exact) <= 0.51;
  };
  for (const double magnitude : xs) {
    for (const double x : {magnitude, -magnitude}) {
      SCOPED_TRACE(::testing::Message() << std::setprecision(17) << x);
      EXPECT_TRUE(nearest(accurate::Sf(x), ExactSf(x)));
      EXPECT_TRUE(nearest(accurate::Cdf(x), ExactSf(-x)));
      EXPECT_TRUE(nearest(accurate::TwoSided(x), 2 * ExactSf(std::fabs(x))));
      EXPECT_TRUE(nearest(accurate::Pdf(x), ExactPdf(Exact(x))));
    }
  }
  std::vector<double> qs = {0.25, 0.75, 0.5 - 0x1p-54, 0.5 + 0x1p-53, 0.4999999, 1e-15, 7e-16};
  std::uniform_real_distribution<double> uniform(0, 1);
  std::uniform_real_distribution<double> tailExponent(-16, 0);
  for (int i = 0; i < 600; ++i) {
    qs.push_back(uniform(random));
    qs.push_back(std::pow(10.0, tailExponent(random)));
  }
  for (const double q : qs) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << q);
    const Exact exact = q < 0.5 ? -ExactUpperQuantile(Exact(q), accurate::Isf(q))
                                : ExactUpperQuantile(Exact(1 - q), accurate::Ppf(q));
    EXPECT_TRUE(nearest(accurate::Ppf(q), exact));
  }
}

std::vector<double> Qs() {
  std::vector<double> qs = {std::numeric_limits<double>::denorm_min(),
                            1e-320,
                            std::numeric_limits<double>::min(),
                            1e-300,
                            1e-100,
                            1e-20,
                            1e-10,
                            5.18e-5,
                            0.025,
                            0.25,
                            std::nextafter(0.5, 0.0),
                            0.5,
                            std::nextafter(0.5, 1.0),
                            0.75,
                            0.975,
                            1 - 1e-10,
                            std::nextafter(1.0, 0.0)};
  std::mt19937_64 random(2028);
  std::uniform_real_distribution<double> exponent(-1074, 0);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int i = 0; i < 1000; ++i) {
    const double small = std::ldexp(1.0, -1) * std::exp2(exponent(random));
    qs.push_back(small);
    qs.push_back(1 - std::ldexp(small, 0));
    qs.push_back(uniform(random));
  }
  return qs;
}

TEST(Accurate, QuantilesAreWithinTwoUlpsFromTheSmallestProbabilityToTheLargestBelowOne) {
  for (const double q : Qs()) {
    if (q <= 0 || q >= 1) continue;
    SCOPED_TRACE(q);
    // The lower tail is q itself below 0.5, and above it the upper tail is
    // 1 - q, exact in double.
    const Exact exact = q < 0.5 ? -ExactUpperQuantile(Exact(q), accurate::Isf(q))
                                : ExactUpperQuantile(Exact(1 - q), accurate::Ppf(q));
    EXPECT_LE(UlpsFrom(accurate::Ppf(q), exact), kMaxUlps);
    EXPECT_LE(UlpsFrom(accurate::Isf(q), -exact), kMaxUlps);
  }
  EXPECT_EQ(accurate::Ppf(0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(accurate::Ppf(1), std::numeric_limits<double>::infinity());
  EXPECT_EQ(accurate::Isf(0), std::numeric_limits<double>::infinity());
}

// P(0 < Z < x) keeps its relative accuracy near 0, where 0.5 - Sf(x) would
// lose it, and PToX is its inverse on [0, 0.5].
TEST(Accurate, AreaFromZeroAndItsInverseAreWithinTwoUlpsNearZeroAndInTheTail) {
  for (const double x : Xs()) {
    if (x <= 0) continue;
    SCOPED_TRACE(x);
    const Exact area = boost::math::erf(Exact(x) / kSqrt2) / 2;
    EXPECT_LE(UlpsFrom(accurate::XToP(x), area), kMaxUlps);
  }
  for (const double q : Qs()) {
    if (q <= 0 || q >= 0.5) continue;
    SCOPED_TRACE(q);
    // Newton's steps on the 50-digit area itself: 0.5 - q at 50 digits
    // would lose a q below 10^-50.
    Exact exact = accurate::PToX(q);
    for (int step = 0; step < 6; ++step) {
      exact += (Exact(q) - boost::math::erf(exact / kSqrt2) / 2) / ExactPdf(exact);
    }
    EXPECT_LE(UlpsFrom(accurate::PToX(q), exact), kMaxUlps);
  }
  EXPECT_EQ(accurate::XToP(0), 0);
  EXPECT_EQ(accurate::XToP(-1), 0);
  EXPECT_EQ(accurate::XToP(std::numeric_limits<double>::infinity()), 0.5);
  EXPECT_EQ(accurate::PToX(0), 0);
  EXPECT_EQ(accurate::PToX(0.5), std::numeric_limits<double>::infinity());
  EXPECT_THROW(accurate::PToX(0.6), Exception);
  EXPECT_THROW(accurate::PToX(-0.1), Exception);
}

// The web page's panel notes no doubt about the window's own P inside the
// table: the table's area from 0 holds three correct digits all through it,
// down to the smallest X.
TEST(Accurate, TheTablesAreaFromZeroHoldsThreeDigitsInsideTheTable) {
  std::mt19937_64 random(29);
  std::uniform_real_distribution<double> exponent(-300, std::log10(kTableLastX));
  std::uniform_real_distribution<double> inside(0, kTableLastX);
  for (int i = 0; i < 20000; ++i) {
    for (const double x : {std::pow(10.0, exponent(random)), inside(random)}) {
      const double exact = accurate::XToP(x);
      EXPECT_LT(std::fabs(XToP(x) - exact) / exact, kThreeDigitsRelativeError) << x;
    }
  }
}

TEST(Accurate, BetweenIsTheProbabilityOfTheIntervalWideOrNarrow) {
  struct Interval {
    double a, b;
  };
  std::vector<Interval> intervals = {
      {-1.96, 1.96}, {-1, 0},         {0, 1},         {2, 3},      {-3, -2},
      {6, 7},        {-7, -6},        {-40, 40},      {-1, 38},    {10, 38.4},
      {1e-8, 2e-8},  {-1e-8, 1e-8},   {1, 1 + 1e-13}, {0, 1e-300}, {-2e-300, 1e-300},
      {38.4, 38.41}, {-38.41, -38.4}, {5, 5.05},      {0.1, 0.6},  {1e-300, 0.5}};
  // Narrow ones everywhere, and ones beside 0 down to the smallest doubles.
  std::mt19937_64 random(30);
  std::uniform_real_distribution<double> position(-40, 40);
  std::uniform_real_distribution<double> widthExponent(-15, 0.5);
  std::uniform_real_distribution<double> nearZeroExponent(-300, 0);
  for (int i = 0; i < 1000; ++i) {
    const double a = position(random);
    intervals.push_back({a, a + std::pow(10.0, widthExponent(random))});
    const double small = std::pow(10.0, nearZeroExponent(random));
    const double width = small * std::pow(10.0, widthExponent(random));
    intervals.push_back({small, small + width});
    intervals.push_back({-small, width - small});
  }
  for (const Interval& i : intervals) {
    if (!(i.a < i.b)) continue;
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << i.a << " " << i.b);
    EXPECT_LE(UlpsFrom(accurate::Between(i.a, i.b), ExactBetween(i.a, i.b)), kMaxUlps);
  }
  EXPECT_EQ(accurate::Between(1, 1), 0);
  EXPECT_EQ(accurate::Between(2, 1), 0);
}

}  // namespace
}  // namespace normcalc
