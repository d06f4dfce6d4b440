// The true values of the normal distribution, from Boost.Math, for whatever
// sets them beside the table's (normcalc/readings.h): normcalc-cli's
// --accurate and the web page's panel. Each is within 2 units in the last
// place of the exact value for every finite double, through both tails: the
// tails until they underflow past the smallest subnormal, the quantiles for q
// from the smallest positive double to the largest below 1.
#pragma once

namespace normcalc::accurate {

// NaN gives NaN, and a probability outside [0, 1] (a level for the critical
// values, a logarithm above 0) gives NaN too.
double Cdf(double x);
double Sf(double x);
double TwoSided(double x);
// q in [0, 1]: -infinity at 0, infinity at 1.
double Ppf(double q);
double Isf(double q);
double Pdf(double x);
// P(a < Z < b), 0 when b <= a.
double Between(double a, double b);

// The natural logarithms of the same, true far beyond the double's range
// (LogSf(40) is -804.6..., LogSf(1e10) about -5e19), within 2 units wherever
// the answer is a normal double; -infinity where the probability is 0.
double LogCdf(double x);
double LogSf(double x);
double LogTwoSided(double x);
double LogPdf(double x);
double LogBetween(double a, double b);
// The quantiles of a probability given by its natural log (logq <= 0).
double PpfOfLog(double logq);
double IsfOfLog(double logq);

// Critical values: the z with P(-z < Z < z) = level (0 at level 0, infinity
// at 1), and the z with Phi(z) = level (Ppf: -infinity at 0, infinity at 1).
double Critical(double level);
double CriticalOneSided(double level);

// The calculator's two questions answered exactly. XToP is P(0 < Z < x), 0
// for x <= 0; PToX, for p in [0, 0.5], is the x >= 0 with P(0 < Z < x) = p
// (infinity at 0.5). Both keep their relative accuracy near 0, where
// 0.5 - Sf(x) and Isf(0.5 - p) would lose it.
double XToP(double x);
double PToX(double p);

}  // namespace normcalc::accurate
