// The true values of the normal distribution, from Boost.Math, for whatever
// sets them beside the table's (normcalc/readings.h): normcalc-cli's
// --accurate and the web page's panel. Each is within 2 units in the last
// place of the exact value for every finite double, through both tails: the
// tails until they underflow past the smallest subnormal, the quantiles for q
// from the smallest positive double to the largest below 1.
#pragma once

namespace normcalc::accurate {

double Cdf(double x);
double Sf(double x);
double TwoSided(double x);
// q in [0, 1]: -infinity at 0, infinity at 1.
double Ppf(double q);
double Isf(double q);
double Pdf(double x);
// P(a < Z < b), 0 when b <= a.
double Between(double a, double b);

// The calculator's two questions answered exactly. XToP is P(0 < Z < x), 0
// for x <= 0; PToX, for p in [0, 0.5], is the x >= 0 with P(0 < Z < x) = p
// (infinity at 0.5). Both keep their relative accuracy near 0, where
// 0.5 - Sf(x) and Isf(0.5 - p) would lose it.
double XToP(double x);
double PToX(double p);

}  // namespace normcalc::accurate
