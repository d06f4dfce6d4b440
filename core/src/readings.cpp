#include "normcalc/readings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "normcalc/core.h"

namespace normcalc {

namespace {

// 0.5 and 2 exactly: biased exponents 16382 and 16384, the integer bit alone.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr Extended kHalf = Extended::FromBits(Extended::kExponentBias - 1, kIntegerBit);
constexpr Extended kTwo = Extended::FromBits(Extended::kExponentBias + 1, kIntegerBit);
constexpr Extended kZero;

Extended P(double x) { return Extended::FromDouble(XToP(x)); }

bool WithinTable(double x) { return std::fabs(x) <= kTableLastX; }

}  // namespace

// The comparison is an Extended one so that a NaN raises EInvalidOp here, as
// the lookup's own first comparison would. -0 counts as >= 0: Phi(-0) = 0.5.
double Cdf(double x) {
  if (Extended::FromDouble(x) >= kZero) return (kHalf + P(x)).ToDouble();
  return (kHalf - P(-x)).ToDouble();
}

double Sf(double x) {
  if (Extended::FromDouble(x) >= kZero) return (kHalf - P(x)).ToDouble();
  return (kHalf + P(-x)).ToDouble();
}

double TwoSided(double x) {
  const double distance = Extended::FromDouble(x).Abs().ToDouble();
  return (kTwo * (kHalf - P(distance))).ToDouble();
}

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
