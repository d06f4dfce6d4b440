// The statistics readings of the table: each the documented expression on the
// table's answer, evaluated with 64-bit significands and rounded once to
// double, and close to the true normal distribution within the table's own
// accuracy; and the limits of three correct digits, found again from the
// table and the exact integral.
#include "normcalc/readings.h"

#include <gtest/gtest.h>

#include <bit>
#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "normcalc/core.h"

namespace normcalc {
namespace {

// A second implementation of the extended format's rounding (64-bit
// significand, ties to even), and of the conversion to double.
using Oracle = boost::multiprecision::cpp_bin_float_double_extended;

double Rounded(const Oracle& value) { return value.convert_to<double>(); }

std::vector<double> Xs() {
  std::vector<double> xs;
  // Table keys, points between them, and the region near the last rows.
  for (const int row : {2, 3, 101, 1001, 2001, 3001, 3985, 3989}) {
    xs.push_back(NormalTable[static_cast<std::size_t>(row) - 1][0]);
  }
  for (double x = 0.001; x < 4.5; x = x * 1.37 + 0.0007) xs.push_back(x);
  for (const double x : {1.0, 1.96, 2.5758293035489, 0.5, 3.9, 4.0, 10.0}) xs.push_back(x);
  // Below |x| = 0.0006, p < 2^-12 and 0.5 +- p have bits below 2^-64, so the
  // sum rounds twice, to 64 bits and then to 53. At these the first rounding
  // lands halfway between two doubles and the second goes to the even one,
  // which is not the double nearest to the exact sum. Beside them the
  // smallest values, and values around p = 2^-12.
  for (const double x : {0x1.69dcb77a09b28p-12, 0x1.254fe2414178p-15, 0x1.fa67edfcff0dp-13,
                         0x1.29682a9daf3ep-14, 0x1.1c54d72a3436ep-11}) {
    xs.push_back(x);
  }
  for (const double x : {0x1p-1074, 1e-300, 1e-20, 1e-10, 6.12e-4, 6.13e-4, 6.2e-4}) {
    xs.push_back(x);
  }
  return xs;
}

TEST(Conventions, EachIsItsExpressionOnXToPRoundedOnce) {
  const Oracle half = 0.5;
  for (const double magnitude : Xs()) {
    for (const double x : {magnitude, -magnitude}) {
      SCOPED_TRACE(x);
      const Oracle p = XToP(std::fabs(x));
      const double cdf = x >= 0 ? Rounded(half + p) : Rounded(half - p);
      const double sf = x >= 0 ? Rounded(half - p) : Rounded(half + p);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Cdf(x)), std::bit_cast<std::uint64_t>(cdf));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(Sf(x)), std::bit_cast<std::uint64_t>(sf));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(TwoSided(x)),
                std::bit_cast<std::uint64_t>(Rounded(2 * (half - p))));
    }
  }
}

TEST(Conventions, PpfLooksUpTheRoundedDistanceFromOneHalf) {
  const Oracle half = 0.5;
  for (double q = 0.0003; q < 1.0; q += 0.0137) {
    SCOPED_TRACE(q);
    const double expected =
        q >= 0.5 ? PToX(Rounded(Oracle(q) - half)) : -PToX(Rounded(half - Oracle(q)));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Ppf(q)), std::bit_cast<std::uint64_t>(expected));
  }
}

// Against the exact distribution, Phi(x) = erfc(-x / sqrt 2) / 2: the table's
// P lies below the exact integral by at most 4.62e-7 up to its last rows, and
// its X for a P by more towards P = 0.5; the bounds say how close is right.
TEST(Conventions, AgreeWithTheExactDistributionWithinTheTablesAccuracy) {
  for (const double x : {-3.0, -1.96, -1.0, -0.3, 0.0, 0.3, 1.0, 1.96, 3.0}) {
    const double exact = boost::math::erfc(-x / std::sqrt(2.0)) / 2;
    EXPECT_NEAR(Cdf(x), exact, 1e-6) << x;
    EXPECT_NEAR(Sf(x), 1 - exact, 1e-6) << x;
    EXPECT_NEAR(TwoSided(x), 2 * (1 - boost::math::erfc(-std::fabs(x) / std::sqrt(2.0)) / 2), 2e-6)
        << x;
  }
  for (const double q : {0.001, 0.025, 0.1, 0.5, 0.9, 0.975, 0.999}) {
    const double exact = -std::sqrt(2.0) * boost::math::erfc_inv(2 * q);
    EXPECT_NEAR(Ppf(q), exact, 2e-4) << q;
  }
}

TEST(Conventions, ANaNRaisesInvalidOpAsTheLookupDoes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(Cdf(nan), EInvalidOp);
  EXPECT_THROW(Sf(-nan), EInvalidOp);
  EXPECT_THROW(TwoSided(nan), EInvalidOp);
  EXPECT_THROW(Ppf(nan), EInvalidOp);
}

// The exact distribution in double, which is far closer than the 10^-3 the
// limits are about: Boost's erfc and erfc_inv are good to a few units in the
// last place.
double ExactSf(double x) { return boost::math::erfc(x / std::sqrt(2.0)) / 2; }
double ExactUpperQuantile(double tail) { return std::sqrt(2.0) * boost::math::erfc_inv(2 * tail); }
double ExactPdf(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi); }

double RelativeError(double answer, double exact) { return std::fabs(answer - exact) / exact; }

// Where each reading first lies 10^-3 or more from the exact value, scanning
// outwards from the middle in steps far finer than the rows: the limit must
// lie just inside that point (warning a little early, never late).
TEST(ReadingLimits, EachLimitIsWhereTheReadingFirstLosesItsThirdDigit) {
  const auto firstLoss = [](double from, double to, double step, auto relativeError) {
    for (double x = from; x <= to; x += step) {
      if (relativeError(x) >= kThreeDigitsRelativeError) return x;
    }
    return to;
  };
  const double tail =
      firstLoss(3.0, kTableLastX, 1e-6, [](double x) { return RelativeError(Sf(x), ExactSf(x)); });
  EXPECT_LE(kTailThreeDigitsX, tail);
  EXPECT_GT(kTailThreeDigitsX, tail - 1e-4);
  // The same tail, read as cdf below 0 and as the two-sided p-value.
  const double cdfTail = firstLoss(3.0, kTableLastX, 1e-6,
                                   [](double x) { return RelativeError(Cdf(-x), ExactSf(x)); });
  EXPECT_EQ(cdfTail, tail);
  const double twoSidedTail = firstLoss(
      3.0, kTableLastX, 1e-6, [](double x) { return RelativeError(TwoSided(x), 2 * ExactSf(x)); });
  EXPECT_EQ(twoSidedTail, tail);

  // The quantile from q = 10^-3 towards either end, in steps of 10^-9 of q.
  const auto quantileLoss = [](double tailProbability) {
    const double exact = ExactUpperQuantile(tailProbability);
    return std::max(RelativeError(Isf(tailProbability), exact),
                    RelativeError(Ppf(1 - tailProbability), exact));
  };
  double quantileTail = 0;
  for (double t = 1e-3; t > 0; t -= 1e-9) {
    if (quantileLoss(t) >= kThreeDigitsRelativeError) {
      quantileTail = t;
      break;
    }
  }
  EXPECT_GE(kQuantileThreeDigitsTail, quantileTail);
  EXPECT_LT(kQuantileThreeDigitsTail, quantileTail + 1e-7);

  const double density =
      firstLoss(0, kTableLastX, 1e-6, [](double x) { return RelativeError(Pdf(x), ExactPdf(x)); });
  EXPECT_LE(kDensityThreeDigitsX, density);
  EXPECT_GT(kDensityThreeDigitsX, density - 1e-4);

  double worstCdf = 0;
  for (double x = 0; x <= kTableLastX; x += 1e-6) {
    worstCdf = std::max(worstCdf, std::fabs(Cdf(x) - (1 - ExactSf(x))));
  }
  const double betweenFloor = 2 * worstCdf / kThreeDigitsRelativeError;
  EXPECT_GE(kBetweenThreeDigitsFloor, betweenFloor);
  EXPECT_LT(kBetweenThreeDigitsFloor, betweenFloor + 1e-6);
}

// The predicates that the front ends ask, at their edges and beyond the table.
TEST(ReadingLimits, PredicatesTrustOnlyInsideTheirLimits) {
  const double after = std::nextafter(kTailThreeDigitsX, 0.0);
  EXPECT_TRUE(SfHoldsThreeDigits(after));
  EXPECT_FALSE(SfHoldsThreeDigits(kTailThreeDigitsX));
  EXPECT_TRUE(SfHoldsThreeDigits(-kTableLastX));
  EXPECT_FALSE(SfHoldsThreeDigits(std::nextafter(-kTableLastX, -5.0)));
  EXPECT_TRUE(CdfHoldsThreeDigits(-after));
  EXPECT_FALSE(CdfHoldsThreeDigits(-kTailThreeDigitsX));
  EXPECT_TRUE(CdfHoldsThreeDigits(kTableLastX));
  EXPECT_FALSE(CdfHoldsThreeDigits(std::nextafter(kTableLastX, 5.0)));
  EXPECT_TRUE(TwoSidedHoldsThreeDigits(-after));
  EXPECT_FALSE(TwoSidedHoldsThreeDigits(-kTailThreeDigitsX));
  EXPECT_FALSE(PpfHoldsThreeDigits(kQuantileThreeDigitsTail));
  EXPECT_TRUE(PpfHoldsThreeDigits(std::nextafter(kQuantileThreeDigitsTail, 1.0)));
  EXPECT_FALSE(IsfHoldsThreeDigits(1 - kQuantileThreeDigitsTail));
  EXPECT_TRUE(IsfHoldsThreeDigits(0.5));
  EXPECT_TRUE(PdfHoldsThreeDigits(2.0));
  EXPECT_FALSE(PdfHoldsThreeDigits(-2.1));
  EXPECT_TRUE(BetweenHoldsThreeDigits(-1.96, 1.96));
  EXPECT_FALSE(BetweenHoldsThreeDigits(3.5, 3.6));  // 1.7e-4, from two tails
  EXPECT_FALSE(BetweenHoldsThreeDigits(-1, 5));     // beyond the table
}

// The table's own last row, which the limits speak of, as the header has it.
TEST(ReadingLimits, TheLastRowIsTheTables) {
  EXPECT_EQ(NormalTable.back()[0], kTableLastX);
  EXPECT_EQ(NormalTable.back()[1], kTableLastP);
}

}  // namespace
}  // namespace normcalc
