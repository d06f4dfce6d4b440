// The first try (core/accurate/src/first_try.h) on its own: where it answers,
// the nearest double; where the exact value lies closer to the midpoint
// between two doubles than its bound allows it to tell, no answer, so that the
// long double work answers instead.
#include "first_try.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iomanip>
#include <optional>
#include <random>
#include <vector>

#include "exact_normal.h"
#include "normcalc/accurate.h"

namespace normcalc::accurate {
namespace {

using namespace exact_normal;

// Where the first try is built and the machine rounds each double operation
// on its own (not on the x87 unit), it answers all but the rare inputs near a
// midpoint; a first try that gave up everywhere would lose its speed unseen.
constexpr bool kFirstTryAnswers = NORMCALC_ACCURATE_FIRST_TRY && FLT_EVAL_METHOD == 0;

TEST(AccurateFirstTry, DensityIsTheNearestDoubleOrNoAnswer) {
  std::vector<double> xs = {0, 1e-300, 1.0 / 128, 1.0 / 64, 0.5, 1, 7.9921875, 8};
  std::mt19937_64 random(36);
  std::uniform_real_distribution<double> reach(-8, 8);
  std::uniform_int_distribution<int> point(-512, 512);
  std::uniform_real_distribution<double> offset(-1.0 / 128, 1.0 / 128);
  for (int i = 0; i < 1000; ++i) {
    xs.push_back(reach(random));
    xs.push_back(std::clamp(point(random) / 64.0 + offset(random), -8.0, 8.0));
  }
  std::size_t answered = 0;
  for (const double x : xs) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << x);
    const std::optional<double> answer = FirstTryPdf(x);
    if (!answer) continue;
    ++answered;
    EXPECT_LE(UlpsFrom(*answer, ExactPdf(Exact(x))), 0.5);
  }
  if (kFirstTryAnswers) {
    EXPECT_GE(answered, xs.size() * 99 / 100);
  }
}

// The exact density at these lies within 2^-20 and 2^-21.3 of a unit of the
// midpoint between two doubles (found by a search at 160 bits): the first
// try's bound there, 2^-15 and 2^-9 of a unit, cannot settle the rounding.
// The long double work answers, to well within a unit.
TEST(AccurateFirstTry, DensityNearAMidpointIsLeftToTheLongDoubleWork) {
  for (const double x : {2.8797685677822953, 6.972215512388533}) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << x);
    EXPECT_FALSE(FirstTryPdf(x));
    EXPECT_FALSE(FirstTryPdf(-x));
    EXPECT_LE(UlpsFrom(Pdf(x), ExactPdf(Exact(x))), 0.51);
    EXPECT_EQ(Pdf(-x), Pdf(x));
  }
}

// The quantile from its start and one corrected step: where it answers, the
// nearest double, across the middle (from the area q - 1/2), the tails out to
// the grid's reach, the points where the start's pieces meet (tails 0.075 and
// e^-25, and the middle's edges 1/4 and 3/4) and around the grid's points.
TEST(AccurateFirstTry, QuantileIsTheNearestDoubleOrNoAnswer) {
  std::vector<double> qs = {0.5 - 0x1p-54, 0.5 + 0x1p-53,   0.25,  0.75,  0.075,
                            0.925,         std::exp(-25.0), 1e-15, 7e-16, 1e-300};
  std::mt19937_64 random(37);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::uniform_real_distribution<double> tailExponent(-15, 0);
  std::uniform_real_distribution<double> jitter(-1e-9, 1e-9);
  for (int i = 0; i < 1500; ++i) {
    qs.push_back(uniform(random));
    qs.push_back(std::pow(10.0, tailExponent(random)));
  }
  for (int point = 1; point < 512; point += 7) {
    const double tail = ExactSf(point / 64.0).convert_to<double>();
    qs.push_back(tail * (1 + jitter(random)));
  }
  std::size_t answered = 0;
  for (const double q : qs) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << q);
    const std::optional<double> answer = FirstTryPpf(q);
    if (!answer) continue;
    ++answered;
    const Exact exact = q < 0.5 ? -ExactUpperQuantile(Exact(q), -*answer)
                                : ExactUpperQuantile(Exact(1 - q), *answer);
    EXPECT_LE(UlpsFrom(*answer, exact), 0.5);
  }
  if (kFirstTryAnswers) {
    // All but 1e-300, beyond the grid's reach (tails below about 6e-16).
    EXPECT_GE(answered, (qs.size() - 1) * 99 / 100);
  }
}

// The exact quantiles at these lie within 2^-28.8 and 2^-26.1 of a unit of the
// midpoint between two doubles (found among 6 million inputs at 60 digits),
// one reached from the area q - 1/2 and one from the lower tail: the first
// try's bound there, above 2^-20 of a unit, cannot settle the rounding. The
// long double work answers, to within half a unit and a little.
TEST(AccurateFirstTry, QuantileNearAMidpointIsLeftToTheLongDoubleWork) {
  for (const double q : {0.5639396303589292, 0.0017290751405804954}) {
    SCOPED_TRACE(::testing::Message() << std::setprecision(17) << q);
    EXPECT_FALSE(FirstTryPpf(q));
    const Exact exact =
        q < 0.5 ? -ExactUpperQuantile(Exact(q), -Ppf(q)) : ExactUpperQuantile(Exact(1 - q), Ppf(q));
    EXPECT_LE(UlpsFrom(Ppf(q), exact), 0.51);
  }
}

}  // namespace
}  // namespace normcalc::accurate
