// A z-table of P = f(0<x<z) for z = 0.00 to 3.99, one row per tenth and one
// column per hundredth: the calculator's own answers, each marked where it
// differs from the exact area rounded alike, or the exact areas themselves.
#pragma once

#include <string>

#include "options.h"

namespace normcalc::cli {

inline constexpr int kZTableRows = 40;     // 0.0 to 3.9
inline constexpr int kZTableColumns = 10;  // .00 to .09

// The text of z for a cell, with "." as the reader takes it: "1.96" for row 19,
// column 6. The cell's P is XToP of the double that this text reads as.
std::string ZTableCellText(int row, int column);

// The whole table in the given format, numbers written with mark. digits 0
// writes each P as x2p does; 1 to 15 rounds it to that many decimals for
// print, and the title says so. Every cell is the exact area, rounded
// correctly, and the note under the title says so; with table (--table) the
// text and markdown forms say that the cells are the calculator's answers,
// mark with "*" each one that differs from the exact area rounded alike and
// count them under the cells, and the CSV form, which holds numbers only,
// counts them in the note.
WrittenOutput ZTable(TableFormat format, int digits, char mark, bool table);

}  // namespace normcalc::cli
