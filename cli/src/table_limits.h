// What the help of a statistics command says of the table's answers: where
// they hold three correct significant digits, where they come from beyond the
// table, and how far they lie from the true values in the tails.
#pragma once

#include <string>

namespace normcalc::cli {

// The paragraph for each statistics command's help, in lines of at most 79
// columns and ending in a line feed. The limits are those of
// normcalc/readings.h, and the relative errors are worked out from the
// table's readings and the true values.
std::string CdfTableLimits();
std::string SfTableLimits();
std::string TwoSidedTableLimits();
std::string PpfTableLimits();
std::string IsfTableLimits();
std::string PdfTableLimits();
std::string BetweenTableLimits();

}  // namespace normcalc::cli
