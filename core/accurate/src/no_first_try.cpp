// The build without the first try: every true value comes from the long
// double work of accurate.cpp, more slowly, and the same double but at the
// rare near-ties that the first try would have rounded with its wider sums.
#include <optional>

#include "first_try.h"

namespace normcalc::accurate {

std::optional<double> FirstTrySf(double) { return std::nullopt; }
std::optional<double> FirstTryCdf(double) { return std::nullopt; }
std::optional<double> FirstTryTwoSided(double) { return std::nullopt; }
std::optional<double> FirstTryPdf(double) { return std::nullopt; }
std::optional<double> FirstTryPpf(double) { return std::nullopt; }

}  // namespace normcalc::accurate
