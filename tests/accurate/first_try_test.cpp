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

}  // namespace
}  // namespace normcalc::accurate
