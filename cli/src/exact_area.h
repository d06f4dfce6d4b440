// The exact area P = f(0<x<z) for a decimal z, rounded correctly for print:
// what a z-table's cell should show, beside the calculator's answer.
#pragma once

#include <string>
#include <string_view>

namespace normcalc::cli {

// The exact area from 0 to the decimal z (a text such as "1.96", taken as
// that decimal, not as the double nearest it), for z from 0 to 6.
// ExactAreaFixed rounds it to decimals places, 1 to 15, trailing zeros kept
// ("0.2704"); ExactAreaSignificant rounds it to 15 significant digits and
// writes it as x2p writes an answer from 0.0001 up ("0.475002104203729", "0").
// Both with "." as the mark.
std::string ExactAreaFixed(std::string_view z, int decimals);
std::string ExactAreaSignificant(std::string_view z);

}  // namespace normcalc::cli
