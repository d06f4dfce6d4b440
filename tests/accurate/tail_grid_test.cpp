// The first try's grid (core/accurate/src/tail_grid.cpp): each entry's pair of
// doubles is the exact upper tail and density at its point to 106 bits, the
// high part the nearest double, worked out here in decimal arithmetic at 50
// digits (the generator works in binary).
#include "tail_grid.h"

#include <gtest/gtest.h>

#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cmath>

namespace normcalc::accurate {
namespace {

using Decimal = boost::multiprecision::cpp_dec_float_50;

// high + low lies within 2^-105 of exact (half a unit of a 106-bit
// significand, with room for the exact value's own 50 digits), and low within
// half a unit of high, so that high is the double nearest exact.
void ExpectPairIs(double high, double low, const Decimal& exact) {
  EXPECT_LE(std::fabs(low), std::ldexp(std::nextafter(high, 1.0) - high, -1));
  const Decimal error = boost::multiprecision::abs(Decimal(high) + Decimal(low) - exact);
  EXPECT_LE(error, std::ldexp(1.0, -105) * exact);
}

TEST(TailGrid, EachPointHoldsTheExactTailAndDensityTo106Bits) {
  const Decimal sqrt2 = boost::multiprecision::sqrt(Decimal(2));
  const Decimal sqrt2Pi = boost::multiprecision::sqrt(2 * boost::math::constants::pi<Decimal>());
  for (int i = 0; i < kTailGridPoints; ++i) {
    SCOPED_TRACE(i);
    const Decimal g = Decimal(i) / kTailGridStepsPerUnit;
    ExpectPairIs(kTailGrid[i].tailHigh, kTailGrid[i].tailLow, boost::math::erfc(g / sqrt2) / 2);
    ExpectPairIs(kTailGrid[i].densityHigh, kTailGrid[i].densityLow,
                 boost::multiprecision::exp(-g * g / 2) / sqrt2Pi);
  }
}

}  // namespace
}  // namespace normcalc::accurate
