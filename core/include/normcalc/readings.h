// The statistics readings of the table's answer, beside its own P = f(0<x<X):
// the cumulative probability, its upper tail, the two-sided p-value, the
// quantile and its upper-tail twin, the density and the probability of an
// interval, each a little arithmetic on the table's lookup; and where each
// reading still holds three correct significant digits.
//
// The table sums the density by trapezoids, so its P lies a little below the
// exact integral, by up to about 1.0e-6 between rows. Near the middle that is
// nothing; in the tails, where the answer itself is small, it soon is most of
// it, and beyond the last row every answer is the last row's. These are the
// facts a user of any front end needs beside a table answer.
#pragma once

namespace normcalc {

// Each expression is evaluated in 80-bit extended arithmetic and its result
// rounded to double once, so every platform gives the same bits. Values
// outside the table are clamped as XToP and PToX clamp them, and a NaN raises
// EInvalidOp at its first comparison, as the calculator does.

// Phi(x) = 0.5 + XToP(x) for x >= 0, 0.5 - XToP(-x) for x < 0.
double Cdf(double x);
// 1 - Phi(x) = 0.5 - XToP(x) for x >= 0, 0.5 + XToP(-x) for x < 0.
double Sf(double x);
// 2 * (0.5 - XToP(|x|)): the probability of a value at least |x| from 0.
double TwoSided(double x);
// The x with Phi(x) = q: PToX(q - 0.5) for q >= 0.5, -PToX(0.5 - q) for
// q < 0.5, the difference rounded to double before the lookup.
double Ppf(double q);
// The x whose upper tail is q: -Ppf(q), the table being symmetric about 0.
double Isf(double q);
// The density as the table has it: the slope of the table's segment that
// x2p interpolates on for |x| (0 beyond the last row, where x2p is flat).
double Pdf(double x);
// P(a < Z < b) = Cdf(b) - Cdf(a), 0 when b <= a.
double Between(double a, double b);

// ---------------------------------------------------------------------------
// Where the readings hold three correct significant digits: a relative error
// below 10^-3, less than one unit in the third significant digit of any value.
// The limits are found by comparing the readings, through the table's rows and
// between them, with the exact integral (tests/table/readings_test.cpp derives
// them again); each is rounded to the side that warns rather than trusts.

inline constexpr double kThreeDigitsRelativeError = 1e-3;

// The table's last row: no answer comes from beyond it.
inline constexpr double kTableLastX = 3.98466366361372;
inline constexpr double kTableLastP = 0.49996719678728;

// The upper tail 0.5 - P(|x|) first lies 10^-3 from the exact tail at
// |x| = 3.284979 and 10^-2 at 3.78788; sf, two-sided and cdf below 0 share it.
inline constexpr double kTailThreeDigitsX = 3.2849;
// ppf's and isf's x first lies 10^-3 from the exact quantile where the
// nearer tail probability is 5.1764e-5 (|x| = 3.8822).
inline constexpr double kQuantileThreeDigitsTail = 5.18e-5;
// The slope of a segment first lies 10^-3 from the exact density at
// |x| = 2.038602: the rows are too far apart beyond it for a slope to hold it.
inline constexpr double kDensityThreeDigitsX = 2.0386;
// Cdf lies at most 1.01253e-6 from the exact Phi inside the table, so the
// difference of two lies within 2.02506e-6 of the exact one, which is 10^-3
// of any answer from this on.
inline constexpr double kBetweenThreeDigitsFloor = 2.026e-3;

// Whether the reading of the table for x (or q, or a and b) holds three
// correct significant digits; false too for an answer from beyond the table.
bool CdfHoldsThreeDigits(double x);
bool SfHoldsThreeDigits(double x);
bool TwoSidedHoldsThreeDigits(double x);
bool PpfHoldsThreeDigits(double q);
bool IsfHoldsThreeDigits(double q);
bool PdfHoldsThreeDigits(double x);
bool BetweenHoldsThreeDigits(double a, double b);

}  // namespace normcalc
