// normcalc-cli table: a z-table of the exact areas rounded correctly; or, with
// --table, one whose cells are the answers that x2p gives for the texts they
// stand for, each marked where it differs from the exact area rounded alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/constants/constants.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace normcalc::cli_test {
namespace {

using ::testing::StartsWith;

constexpr int kRows = 40;
constexpr int kColumns = 10;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& line, char delimiter) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, delimiter);) fields.push_back(field);
  return fields;
}

// "1.96" for row 19 and column 6, as a textbook reads the table.
std::string CellText(int row, int column) {
  return std::to_string(row / 10) + "." + std::to_string(row % 10) + std::to_string(column);
}

// x2p's answers for every cell, in row order, from one run of x2p.
std::vector<std::string> X2pAnswers() {
  std::vector<std::string> args = {"x2p"};
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) args.push_back(CellText(row, column));
  }
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.exitStatus, 0);
  return Lines(run.out);
}

// x2p's 15-digit text of a P from 0 to 0.5 rounded half up to `decimals`
// decimals, by its digits. The digits of x2p's text are the double's own to
// 15 places, so a cut that lands on a 5 followed by nothing but zeros could
// round either way; the test says so rather than guess.
std::string RoundedForPrint(const std::string& text, int decimals) {
  std::string digits = text == "0" ? "" : text.substr(2);  // "0.475..." -> "475..."
  digits.resize(32, '0');
  const std::string kept = digits.substr(0, static_cast<std::size_t>(decimals));
  const std::string dropped = digits.substr(static_cast<std::size_t>(decimals));
  const bool tie = dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
  EXPECT_FALSE(tie) << text << " lies on a rounding tie at " << decimals << " decimals";
  long long value = std::stoll("1" + kept);  // the leading 1 keeps the zeros
  if (dropped[0] >= '5') ++value;
  const std::string rounded = std::to_string(value);
  return (rounded[0] == '2' ? "1." : "0.") + rounded.substr(1);
}

TEST(NormalCliTable, EachCellIsX2pOfTheTextItStandsFor) {
  const CliRun run = RunCli({"table", "--table", "--format", "csv"});
  EXPECT_EQ(run.exitStatus, 0);
  // Numbers only on standard output; what they are, on standard error.
  EXPECT_EQ(run.err,
            "normcalc-cli: the cells are the calculator's answers; 399 of 400 cells differ from "
            "the exact area written to 15 significant digits: without --table the cells are "
            "the exact areas.\n");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows + 1));
  EXPECT_EQ(lines[0], "z,0.00,0.01,0.02,0.03,0.04,0.05,0.06,0.07,0.08,0.09");
  const std::vector<std::string> answers = X2pAnswers();
  ASSERT_EQ(answers.size(), static_cast<std::size_t>(kRows * kColumns));
  for (int row = 0; row < kRows; ++row) {
    const std::vector<std::string> cells = Split(lines[static_cast<std::size_t>(row) + 1], ',');
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kColumns + 1)) << lines[row + 1];
    EXPECT_EQ(cells[0], CellText(row, 0).substr(0, 3));
    for (int column = 0; column < kColumns; ++column) {
      EXPECT_EQ(cells[static_cast<std::size_t>(column) + 1],
                answers[static_cast<std::size_t>(row * kColumns + column)])
          << "z = " << CellText(row, column);
    }
  }
  // The textbook's best-known cell: 1.96 reads as the double nearest 1.96.
  EXPECT_EQ(Split(lines[20], ',')[7], "0.475001646084327");
}

TEST(NormalCliTable, DigitsRoundEachAnswerForPrintAndTheTitleSaysSo) {
  const std::vector<std::string> answers = X2pAnswers();
  for (const int decimals : {1, 4, 5}) {
    const CliRun run =
        RunCli({"table", "--table", "--format", "csv", "--digits", std::to_string(decimals)});
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows + 1));
    for (int row = 0; row < kRows; ++row) {
      const std::vector<std::string> cells = Split(lines[static_cast<std::size_t>(row) + 1], ',');
      for (int column = 0; column < kColumns; ++column) {
        EXPECT_EQ(
            cells[static_cast<std::size_t>(column) + 1],
            RoundedForPrint(answers[static_cast<std::size_t>(row * kColumns + column)], decimals))
            << "z = " << CellText(row, column) << ", " << decimals << " decimals";
      }
    }
  }
  const CliRun text = RunCli({"table", "--digits", "4"});
  EXPECT_EQ(Lines(text.out)[0],
            "N(0,1): P = f(0<x<z), the area from 0 to z, rounded to 4 decimals for print");
}

// The lines of the table's cells in a text or markdown form: from the one
// that starts with its header to the last that starts with "|" or a digit.
std::vector<std::string> CellLines(const std::string& out, const std::string& header) {
  std::vector<std::string> lines = Lines(out);
  const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.starts_with(header);
  });
  std::vector<std::string> cells(first, lines.end());
  while (!cells.empty() && !(cells.back().starts_with("|") || std::isdigit(cells.back()[0]))) {
    cells.pop_back();
  }
  return cells;
}

// Without its "*" or "\\*", a text or markdown cell is the CSV form's.
TEST(NormalCliTable, TextAndMarkdownShowTheSameCellsAsCsv) {
  for (const bool table : {false, true}) {
    std::vector<std::string> args = {"table", "--digits", "4"};
    if (table) args.push_back("--table");
    const auto with = [&](std::vector<std::string> more) {
      more.insert(more.begin(), args.begin(), args.end());
      return RunCli(more).out;
    };
    const std::vector<std::string> csvLines = Lines(with({"--format", "csv"}));
    const std::vector<std::string> textLines = CellLines(with({}), "z ");
    const std::vector<std::string> markdownLines = CellLines(with({"--format", "markdown"}), "| z");
    ASSERT_EQ(csvLines.size(), static_cast<std::size_t>(kRows + 1));
    ASSERT_EQ(textLines.size(), csvLines.size());
    ASSERT_EQ(markdownLines.size(), csvLines.size() + 1);  // and the rule under the titles
    EXPECT_EQ(markdownLines[1], "|---|---|---|---|---|---|---|---|---|---|---|");
    for (std::size_t i = 0; i < csvLines.size(); ++i) {
      std::istringstream words(textLines[i]);
      std::string joined;
      for (std::string word; words >> word;) {
        if (word.ends_with('*')) word.pop_back();
        joined += (joined.empty() ? "" : ",") + word;
      }
      EXPECT_EQ(joined, csvLines[i]);
      std::string row = markdownLines[i == 0 ? 0 : i + 1];
      std::string cells;
      for (std::string cell : Split(row.substr(2, row.size() - 4), '|')) {
        cell = cell.substr(cell.find_first_not_of(' '),
                           cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1);
        if (cell.ends_with("\\*")) cell.resize(cell.size() - 2);
        cells += (cells.empty() ? "" : ",") + cell;
      }
      EXPECT_EQ(cells, csvLines[i]);
    }
  }
}

// The exact area from 0 to the decimal z, by the series of the density's
// integral, sum of (-1)^n z^(2n+1) / (2^n n! (2n+1)) over sqrt(2 pi), in 50
// decimal digits: a second way beside the tool's erf in binary. The terms grow
// to about e^(z^2/2) < 3000 before they fall, so 46 digits or more remain.
using Oracle = boost::multiprecision::cpp_dec_float_50;

Oracle ExactArea(const std::string& z) {
  const Oracle x(z);
  Oracle term = x;
  Oracle sum = 0;
  for (int n = 0; n < 1000; ++n) {
    const Oracle part = term / (2 * n + 1);
    sum += part;
    if (abs(part) < Oracle("1e-60")) break;
    term *= -x * x / (2 * (n + 1));
  }
  return sum / sqrt(2 * boost::math::constants::pi<Oracle>());
}

// The area rounded half up to decimals places, all written ("0.2704").
std::string Fixed(const Oracle& area, int decimals) {
  const Oracle units = floor(area * pow(Oracle(10), decimals) + Oracle("0.5"));
  std::string digits = std::to_string(units.convert_to<long long>());
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  return digits.insert(digits.size() - places, ".");
}

// As x2p writes it: 15 significant digits, without trailing zeros.
std::string Significant(const Oracle& area) {
  if (area == 0) return "0";
  int leading = 1;
  for (Oracle unit("0.1"); area < unit; unit /= 10) ++leading;
  std::string text = Fixed(area, leading + 14);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The cells of the CSV form of the table, row by row, without the labels.
std::vector<std::string> CsvCells(const std::vector<std::string>& args) {
  const CliRun run = RunCli(args);
  EXPECT_EQ(run.exitStatus, 0);
  std::vector<std::string> cells;
  const std::vector<std::string> lines = Lines(run.out);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    cells.insert(cells.end(), fields.begin() + 1, fields.end());
  }
  return cells;
}

TEST(NormalCliTable, CellsAreTheExactAreasAndStarsMarkTheCalculatorsOthersWithTheTable) {
  std::vector<Oracle> areas;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      areas.push_back(ExactArea(CellText(row, column)));
  }
  // 0 is x2p's own writing; 4 the printed tables' decimals; 15 the most.
  for (const int digits : {0, 3, 4, 5, 7, 15}) {
    SCOPED_TRACE(digits);
    std::vector<std::string> digitsArgs;
    if (digits > 0) digitsArgs = {"--digits", std::to_string(digits)};
    const auto arguments = [&](std::vector<std::string> args) {
      args.insert(args.begin(), "table");
      args.insert(args.end(), digitsArgs.begin(), digitsArgs.end());
      return args;
    };
    const std::vector<std::string> answers = CsvCells(arguments({"--format", "csv", "--table"}));
    const std::vector<std::string> exact = CsvCells(arguments({"--format", "csv"}));
    ASSERT_EQ(answers.size(), areas.size());
    ASSERT_EQ(exact.size(), areas.size());
    // --accurate, which asked for the exact areas in 1.0.0, changes nothing.
    EXPECT_EQ(CsvCells(arguments({"--format", "csv", "--accurate"})), exact);
    const CliRun markdown = RunCli(arguments({"--format", "markdown", "--table"}));
    const std::vector<std::string> markdownLines = CellLines(markdown.out, "| z");
    ASSERT_EQ(markdownLines.size(), static_cast<std::size_t>(kRows + 2));
    int differing = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const std::string z =
          CellText(static_cast<int>(i) / kColumns, static_cast<int>(i) % kColumns);
      const std::string rounded = digits == 0 ? Significant(areas[i]) : Fixed(areas[i], digits);
      EXPECT_EQ(exact[i], rounded) << "z = " << z;
      const std::vector<std::string> cells = Split(markdownLines[i / kColumns + 2], '|');
      const std::string shown = cells[i % kColumns + 2];
      const bool starred = shown.find("\\*") != std::string::npos;
      EXPECT_EQ(starred, answers[i] != rounded) << "z = " << z << ": " << shown;
      differing += answers[i] != rounded ? 1 : 0;
    }
    const std::string rounding = digits == 0 ? "written to 15 significant digits"
                                             : "rounded to " + std::to_string(digits) + " decimals";
    const std::string footnote =
        differing == 0 ? "None of the 400 cells differs from the exact area " + rounding + ".\n"
                       : "\\* " + std::to_string(differing) +
                             " of 400 cells differ from the exact area " + rounding + ".\n";
    EXPECT_THAT(markdown.out, ::testing::EndsWith("|\n\n" + footnote));
  }
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(NORMCALC_CLI_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The pages a teacher hands out, whole: the title, the note that says what the
// cells are, the cells and the footnote. At 4 decimals the calculator's
// answers differ from the exact areas at z = 0.74, 0.77, 1.25 and 3.00.
TEST(NormalCliTable, ExactOutputOfTheExactAreasAndWithTheTable) {
  const struct {
    std::vector<std::string> args;
    const char* fixture;
  } cases[] = {
      {{"table", "--digits", "4"}, "table-digits-4.txt"},
      {{"table", "--digits", "4", "--table"}, "table-digits-4-table.txt"},
      {{"table", "--digits", "4", "--format", "markdown"}, "table-digits-4.md"},
      {{"table", "--digits", "4", "--format", "markdown", "--table"}, "table-digits-4-table.md"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitStatus, 0) << c.fixture;
    EXPECT_EQ(run.err, "") << c.fixture;
    EXPECT_EQ(run.out, Fixture(c.fixture)) << c.fixture;
  }
}

// The CSV form holds numbers only; its note goes to standard error, and only
// when a cell differs.
TEST(NormalCliTable, CsvCountsTheDifferingCellsOnStandardError) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"--digits", "4", "--table"},
       "normcalc-cli: the cells are the calculator's answers; 4 of 400 cells differ from the "
       "exact area rounded to 4 decimals: without --table the cells are the exact areas.\n"},
      {{"--digits", "4"}, ""},
      {{"--digits", "2", "--table"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"table", "--format", "csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, c.err) << args.back();
  }
}

TEST(NormalCliTable, ACommaMarkIsQuotedInCsv) {
  const std::vector<std::string> lines =
      Lines(RunCli({"table", "--format", "csv", "--decimal-mark", ",", "--digits", "2"}).out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "z,\"0,00\",\"0,01\",\"0,02\",\"0,03\",\"0,04\",\"0,05\",\"0,06\",\"0,07\",\"0,08\","
            "\"0,09\"");
  EXPECT_EQ(lines[1],
            "\"0,0\",\"0,00\",\"0,00\",\"0,01\",\"0,01\",\"0,02\",\"0,02\",\"0,02\",\"0,03\",\"0,"
            "03\",\"0,04\"");
}

}  // namespace
}  // namespace normcalc::cli_test
