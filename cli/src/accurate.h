// --accurate: the true values of the statistics readings, from Boost.Math,
// beside the table's (normcalc/readings.h). Each is within 2 units in the last
// place of the exact value for every finite double, through both tails: the
// tails until they underflow past the smallest subnormal, the quantiles for q
// from the smallest positive double to the largest below 1.
#pragma once

namespace normcalc::cli::accurate {

double Cdf(double x);
double Sf(double x);
double TwoSided(double x);
// q in [0, 1]: -infinity at 0, infinity at 1.
double Ppf(double q);
double Isf(double q);
double Pdf(double x);
// P(a < Z < b), 0 when b <= a.
double Between(double a, double b);

}  // namespace normcalc::cli::accurate
