#include "normcalc/readings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "normcalc/core.h"

namespace normcalc {

namespace {

// 0.5 exactly: biased exponent 16382, the integer bit alone.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr Extended kHalf = Extended::FromBits(Extended::kExponentBias - 1, kIntegerBit);

bool WithinTable(double x) { return std::fabs(x) <= kTableLastX; }

// 0.5 + q in Extended, rounded to double, for q = +-p with p = XToP(|x|), a
// probability of the table in [0, 0.5).
//
// Every such p from 2^-12 up is a whole multiple of 2^-64 (its last place is
// 2^-64 or more), and so are 0.5 and 0.5 + q, which lies in (0, 1): a whole
// multiple of 2^-64 below 1 has at most 64 significant bits, so the Extended
// sum is exact and its one rounding to double is the double sum's own. Then
// the sum is formed in double, for a fraction of the Extended steps' time. A smaller p (|x| below
// about 0.0006) has bits further down, the Extended sum rounds to 64 bits first, and where that
// lands on a halfway point between two doubles it rounds again to even, away from the double
// nearest to the exact sum; those go the Extended way. So does a processor
// whose double arithmetic carries excess precision, which need not round the
// sum where this assumes.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
constexpr bool kDoubleSumsRoundOnce = true;
#else
constexpr bool kDoubleSumsRoundOnce = false;
#endif
constexpr double kExactSumFloor = 0x1p-12;

double HalfPlus(double q) {
  const double p = std::fabs(q);
  if (kDoubleSumsRoundOnce && (p >= kExactSumFloor || p == 0)) return 0.5 + q;
  return (kHalf + Extended::FromDouble(q)).ToDouble();
}

}  // namespace

// A NaN raises EInvalidOp in the lookup, at its first comparison with a key.
// -0 counts as >= 0: Phi(-0) = 0.5 + XToP(-0) = 0.5, which is also 0.5 - 0.
// The sign of x picks the sign of p by copying rather than by a branch, which
// values of random sign would mispredict half the time.
double Cdf(double x) { return HalfPlus(std::copysign(XToP(std::fabs(x)), x)); }

double Sf(double x) { return HalfPlus(-std::copysign(XToP(std::fabs(x)), x)); }

// 2 (0.5 - p): the doubling is exact in Extended and in double alike (a
// change of exponent), so the result is twice 0.5 - p rounded as above.
double TwoSided(double x) { return 2 * HalfPlus(-XToP(std::fabs(x))); }

double Ppf(double q) {
  const Extended probability = Extended::FromDouble(q);
  if (probability >= kHalf) return PToX((probability - kHalf).ToDouble());
  return -PToX((kHalf - probability).ToDouble());
}

double Isf(double q) { return -Ppf(q); }

// XToP interpolates between the rows j and j + 1 with X(j) <= |x| < X(j + 1)
// (the last two rows at the last key), so its slope there is the density it
// implies.
double Pdf(double x) {
  const Extended distance = Extended::FromDouble(x).Abs();  // raises on a NaN
  if (distance > Extended::FromDouble(kTableLastX)) return 0;
  const double key = distance.ToDouble();
  const auto above = std::upper_bound(NormalTable.begin(), NormalTable.end(), key,
                                      [](double k, const TableRow& row) { return k < row[0]; });
  const auto upper = std::min(above, NormalTable.end() - 1);
  const TableRow& high = *upper;
  const TableRow& low = *(upper - 1);
  return ((Extended::FromDouble(high[1]) - Extended::FromDouble(low[1])) /
          (Extended::FromDouble(high[0]) - Extended::FromDouble(low[0])))
      .ToDouble();
}

double Between(double a, double b) {
  const Extended low = Extended::FromDouble(Cdf(a));
  const Extended high = Extended::FromDouble(Cdf(b));
  if (Extended::FromDouble(b) <= Extended::FromDouble(a)) return 0;
  return (high - low).ToDouble();
}

bool CdfHoldsThreeDigits(double x) { return x > -kTailThreeDigitsX && x <= kTableLastX; }

bool SfHoldsThreeDigits(double x) { return x < kTailThreeDigitsX && x >= -kTableLastX; }

bool TwoSidedHoldsThreeDigits(double x) { return std::fabs(x) < kTailThreeDigitsX; }

bool PpfHoldsThreeDigits(double q) {
  return q > kQuantileThreeDigitsTail && q < 1 - kQuantileThreeDigitsTail;
}

bool IsfHoldsThreeDigits(double q) { return PpfHoldsThreeDigits(q); }

bool PdfHoldsThreeDigits(double x) { return std::fabs(x) < kDensityThreeDigitsX; }

bool BetweenHoldsThreeDigits(double a, double b) {
  return WithinTable(a) && WithinTable(b) && Between(a, b) >= kBetweenThreeDigitsFloor;
}

}  // namespace normcalc
