#include "z_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "exact_area.h"
#include "normcalc/core.h"
#include "wrapped.h"

namespace normcalc::cli {

namespace {

constexpr const char* kColumnGap = "  ";

// The labels as the table prints them, with the decimal mark in use.
std::string WithMark(std::string text, char mark) {
  std::replace(text.begin(), text.end(), '.', mark);
  return text;
}

std::string RowLabel(int row, char mark) {
  return WithMark(std::to_string(row / 10) + "." + std::to_string(row % 10), mark);
}

std::string ColumnLabel(int column, char mark) {
  return WithMark("0.0" + std::to_string(column), mark);
}

// The answer as shown: x2p's own text, or the double rounded to digits
// decimals (correctly, from its exact binary value) with trailing zeros kept,
// so that a printed column lines up.
std::string CellAnswer(int row, int column, int digits, char mark) {
  const double p = XToP(ReadNumber(ZTableCellText(row, column)));
  if (digits == 0) return WriteNumber(p, mark);
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), p,
                                 std::chars_format::fixed, digits)
                       .ptr;
  return WithMark(std::string(buffer.data(), end), mark);
}

// The exact area for the cell, rounded as the cell is shown.
std::string CellExact(int row, int column, int digits, char mark) {
  const std::string z = ZTableCellText(row, column);
  return WithMark(digits == 0 ? ExactAreaSignificant(z) : ExactAreaFixed(z, digits), mark);
}

// How the cells are rounded, as the notes say it.
std::string Rounding(int digits) {
  if (digits == 0) return "written to 15 significant digits";
  return "rounded to " + std::to_string(digits) + (digits == 1 ? " decimal" : " decimals");
}

std::string Title(int digits) {
  std::string title = "N(0,1): P = f(0<x<z), the area from 0 to z";
  if (digits > 0) {
    title += ", rounded to " + std::to_string(digits) + (digits == 1 ? " decimal" : " decimals") +
             " for print";
  }
  return title;
}

// A cell as shown, and whether it differs from the exact area rounded alike:
// the calculator's answer may, the exact area never does.
struct Cell {
  std::string text;
  bool differs = false;
};

// Row 0 holds the titles ("z" and the column labels); rows 1 to 40 the table.
struct Grid {
  std::vector<std::vector<Cell>> lines;
  bool exact = false;  // the exact areas rather than the calculator's answers
  int digits = 0;
  int differing = 0;  // cells that differ from the exact area
};

Grid Cells(int digits, char mark, bool table) {
  Grid grid{std::vector<std::vector<Cell>>(kZTableRows + 1), !table, digits, 0};
  grid.lines[0].push_back({"z"});
  for (int column = 0; column < kZTableColumns; ++column) {
    grid.lines[0].push_back({ColumnLabel(column, mark)});
  }
  for (int row = 0; row < kZTableRows; ++row) {
    std::vector<Cell>& line = grid.lines[static_cast<std::size_t>(row) + 1];
    line.push_back({RowLabel(row, mark)});
    for (int column = 0; column < kZTableColumns; ++column) {
      std::string exact = CellExact(row, column, digits, mark);
      if (grid.exact) {
        line.push_back({std::move(exact)});
        continue;
      }
      std::string answer = CellAnswer(row, column, digits, mark);
      const bool differs = answer != exact;
      grid.differing += differs ? 1 : 0;
      line.push_back({std::move(answer), differs});
    }
  }
  return grid;
}

// The note under the title: what the cells are. star is "*" and option
// "--table" as the format writes them.
std::string Note(const Grid& grid, std::string_view star, std::string_view option) {
  if (grid.exact) {
    return "The cells are the exact areas " + Rounding(grid.digits) + "; " + std::string(option) +
           " gives the calculator's answers.";
  }
  return "The cells are the calculator's answers, as x2p gives them from its table (" +
         std::string(option) + "). A cell marked " + std::string(star) +
         " differs from the exact area " + Rounding(grid.digits) + "; without " +
         std::string(option) + " the cells are the exact areas.";
}

// The footnote under the table's cells, and the note of the CSV form.
std::string DifferingCount(const Grid& grid) {
  const std::string cells = std::to_string(kZTableRows * kZTableColumns) + " cells";
  const std::string from = " from the exact area " + Rounding(grid.digits);
  if (grid.differing == 0) return "none of the " + cells + " differs" + from;
  return std::to_string(grid.differing) + " of " + cells +
         (grid.differing == 1 ? " differs" : " differ") + from;
}

std::string Footnote(const Grid& grid, std::string_view star) {
  std::string count = DifferingCount(grid);
  if (grid.differing == 0) {
    count[0] = 'N';
    return count + ".";
  }
  return std::string(star) + " " + count + ".";
}

// The note in lines of at most kNoteWidth, for a terminal.
constexpr std::size_t kNoteWidth = 79;

std::string WrappedNote(const std::string& note) { return Wrapped(note, kNoteWidth); }

// Columns padded to their widest cell, numbers left-aligned so that their
// marks line up; no blanks at the ends of lines.
// A marked cell has its "*" after the number, so that the marks still line up.
std::string AsText(const Grid& grid) {
  std::vector<std::vector<std::string>> shown;
  for (const auto& line : grid.lines) {
    shown.emplace_back();
    for (const Cell& cell : line) shown.back().push_back(cell.text + (cell.differs ? "*" : ""));
  }
  std::vector<std::size_t> widths(shown[0].size(), 0);
  for (const auto& line : shown) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  }
  std::string text = Title(grid.digits) + "\n" + WrappedNote(Note(grid, "*", "--table")) + "\n\n";
  for (const auto& line : shown) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      text += line[i];
      if (i + 1 < line.size()) text += std::string(widths[i] - line[i].size(), ' ') + kColumnGap;
    }
    text += '\n';
  }
  if (!grid.exact) {
    text += '\n';
    text += Footnote(grid, "*");
    text += '\n';
  }
  return text;
}

// A field with the delimiter in it (a "," mark) is quoted, so that the file
// keeps eleven columns.
std::string CsvField(const std::string& field) {
  if (field.find_first_of(",\"") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Numbers only, for a spreadsheet: no marks, no notes.
std::string AsCsv(const Grid& grid) {
  std::string text;
  for (const auto& line : grid.lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (i > 0) text += ',';
      text += CsvField(line[i].text);
    }
    text += '\n';
  }
  return text;
}

// A "|" mark would end the cell.
std::string MarkdownCell(const std::string& cell) {
  std::string escaped;
  for (const char c : cell) escaped += c == '|' ? std::string("\\|") : std::string(1, c);
  return escaped;
}

// The "*" escaped, so that it is not taken for emphasis.
std::string AsMarkdown(const Grid& grid) {
  // In a code span, so that "<x<z" is not taken for markup.
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
  // "literal" + std::string&& once the call is inlined.
  std::string text = "`";
  text += Title(grid.digits);
  text += "`\n\n";
  text += Note(grid, "\\*", "`--table`");
  text += "\n\n";
  for (std::size_t r = 0; r < grid.lines.size(); ++r) {
    text += '|';
    for (const Cell& cell : grid.lines[r]) {
      text += ' ';
      text += MarkdownCell(cell.text);
      if (cell.differs) text += "\\*";
      text += " |";
    }
    text += '\n';
    if (r == 0) {
      text += '|';
      for (std::size_t i = 0; i < grid.lines[r].size(); ++i) text += "---|";
      text += '\n';
    }
  }
  if (!grid.exact) {
    text += '\n';
    text += Footnote(grid, "\\*");
    text += '\n';
  }
  return text;
}

}  // namespace

std::string ZTableCellText(int row, int column) {
  return std::to_string(row / 10) + "." + std::to_string(row % 10) + std::to_string(column);
}

WrittenOutput ZTable(TableFormat format, int digits, char mark, bool table) {
  const Grid grid = Cells(digits, mark, table);
  switch (format) {
    case TableFormat::kCsv:
      if (grid.exact || grid.differing == 0) return {AsCsv(grid), {}};
      return {AsCsv(grid), "the cells are the calculator's answers; " + DifferingCount(grid) +
                               ": without --table the cells are the exact areas"};
    case TableFormat::kMarkdown:
      return {AsMarkdown(grid), {}};
    case TableFormat::kText:
      break;
  }
  return {AsText(grid), {}};
}

}  // namespace normcalc::cli
