// --digits N: a number written with N significant digits, rounded as printf's
// "%.Ng" rounds them (correctly, from the double's exact value, ties to even)
// and laid out as the calculator lays out its 15: plain from 0.0001 up to
// 10^N, else with E and the power of ten, no trailing zeros, INF, -INF and NAN.
// With N = 15 the layout is the calculator's own; only a rounding of its
// writer that is not correct can differ.
#pragma once

#include <span>

#include "normcalc/numtext.h"

namespace normcalc::cli {

inline constexpr int kMinSignificantDigits = 1;
// Enough for every double to read back as itself.
inline constexpr int kMaxSignificantDigits = 17;

// Writes value into buffer with digits significant digits (1 to 17) and mark
// as the decimal mark; returns the number of characters.
int WriteSignificant(double value, int digits, char mark,
                     std::span<char, kNumberTextBufferSize> buffer);

}  // namespace normcalc::cli
