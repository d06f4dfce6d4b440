// A first try at the true values that is several times faster than the long
// double work of accurate.cpp and, when it answers, gives the correctly
// rounded double: it works in pairs of doubles (about 106 bits) from a grid of
// exact values, bounds its own error, and answers only where that bound
// leaves one double as the rounding of every value within it. Elsewhere (far
// tails, a value too close to the midpoint of two doubles, or a machine that
// evaluates double expressions with excess precision) it gives no answer and
// the long double work answers instead.
#pragma once

#include <optional>

namespace normcalc::accurate {

// Within |x| <= 8.
std::optional<double> FirstTrySf(double x);
std::optional<double> FirstTryCdf(double x);
std::optional<double> FirstTryTwoSided(double x);
std::optional<double> FirstTryPdf(double x);
// q in (0, 1) whose quantile lies within [-8, 8].
std::optional<double> FirstTryPpf(double q);

}  // namespace normcalc::accurate
