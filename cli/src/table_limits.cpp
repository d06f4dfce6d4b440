/*
 * Builds the paragraph on the table's limits for each statistics command's help. Each public
 * function joins shared sentence pieces with figures formatted from the readings.h constants and,
 * for all but BetweenTableLimits, a row of relative errors worked out by calling the table's
 * function and the accurate one at five fixed points. WrappedParagraph then breaks the result into
 * lines.
 */
#include "table_limits.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "normcalc/accurate.h"
#include "normcalc/readings.h"
#include "wrapped.h"

namespace normcalc::cli {

namespace {

// The 79 columns that table_limits.h promises for every line.
constexpr std::size_t kWidth = 79;

std::string Formatted(const char* format, double value) {
  // Thirty-two characters hold the longest text these formats give, a "%.15g" of a negative value
  // with a three-digit exponent being 22.
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The figures as the help writes them: a limit to the digits readings.h gives
// it, a probability and a relative error to two or three digits.
std::string Figure(double value) { return Formatted("%.15g", value); }
std::string Probability(double value) { return Formatted("%.3g", value); }
// "%+.1e" always shows the sign, so an answer too high reads "+3.4e-04" and one too low
// "-3.4e-04".
std::string RelativeError(double answer, double exact) {
  return Formatted("%+.1e", (answer - exact) / exact);
}

// The tail beyond the last row: below it, ppf and isf give the last row's X.
double TailBeyondTable() { return 0.5 - kTableLastP; }

// Wrapped ends without a line feed; this adds the one the header promises.
std::string WrappedParagraph(const std::string& text) { return Wrapped(text, kWidth) + "\n"; }

// The row of relative errors at the given points, "at X = 3: +3.4e-04, ...".
template <typename Table, typename Exact>
std::string Row(std::string_view name, std::initializer_list<double> points, Table table,
                Exact exact) {
  std::string row;
  for (const double point : points) {
    // Only the first point gets the prefix: for "X" and {-3, -3.5} the row reads "at X = -3: ...,
    // -3.5: ...".
    row += row.empty() ? "at " + std::string(name) + " = " : ", ";
    row += Figure(point) + ": " + RelativeError(table(point), exact(point));
  }
  return row;
}

// Ends in a blank, so the caller's range follows it directly.
const std::string kWithTheTable = "With --table the answer holds three correct significant digits ";

// Opens with a blank because callers put it after a ",", and ends with one so that kRelativeError
// can follow.
const std::string kCounted =
    " each line still gets the table's answer and is named and counted in one closing message "
    "on standard error (with --strict the line fails). ";

const std::string kRelativeError = "The table's relative error, (answer - true) / true, ";

// Built once when the program starts, from Figure of the table's last X.
const std::string kBeyondX =
    "beyond the table's last row (|X| > " + Figure(kTableLastX) + "), where the answer stays at ";

std::string TailFigure() { return Figure(kTailThreeDigitsX); }
std::string Floor() { return Probability(TailBeyondTable()); }

// Shared by ppf and isf, which differ only in the row of errors after it.
std::string QuantileLimits() {
  return kWithTheTable + "for Q more than " + Probability(kQuantileThreeDigitsTail) +
         " from 0 and from 1; nearer, and beyond the table's last row (Q within " + Floor() +
         " of 0 or 1, where the answer stays at +-" + Figure(kTableLastX) + ")," + kCounted +
         kRelativeError;
}

}  // namespace

std::string CdfTableLimits() {
  // The lower tail is held at the tail beyond the table and the upper at one minus it.
  return WrappedParagraph(kWithTheTable + "for X > -" + TailFigure() + "; from there down, and " +
                          kBeyondX + Floor() + " or " + Figure(1 - TailBeyondTable()) + "," +
                          kCounted + kRelativeError +
                          Row("X", {-3, -3.5, -kTableLastX, -5, -6}, Cdf, accurate::Cdf) + ".");
}

std::string SfTableLimits() {
  return WrappedParagraph(kWithTheTable + "for X < " + TailFigure() + "; from there on, and " +
                          kBeyondX + Floor() + " or " + Figure(1 - TailBeyondTable()) + "," +
                          kCounted + kRelativeError +
                          Row("X", {3, 3.5, kTableLastX, 5, 6}, Sf, accurate::Sf) + ".");
}

std::string TwoSidedTableLimits() {
  // Doubled because both tails lie beyond the table.
  return WrappedParagraph(
      kWithTheTable + "for |X| < " + TailFigure() + "; from there on, and " + kBeyondX +
      Probability(2 * TailBeyondTable()) + "," + kCounted + kRelativeError +
      Row("|X|", {3, 3.5, kTableLastX, 5, 6}, TwoSided, accurate::TwoSided) + ".");
}

std::string PpfTableLimits() {
  return WrappedParagraph(QuantileLimits() +
                          Row("Q", {1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Ppf, accurate::Ppf) + ".");
}

std::string IsfTableLimits() {
  return WrappedParagraph(QuantileLimits() +
                          Row("Q", {1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Isf, accurate::Isf) + ".");
}

std::string PdfTableLimits() {
  // The density beyond the table's last row is given as 0.
  return WrappedParagraph(kWithTheTable + "for |X| < " + Figure(kDensityThreeDigitsX) +
                          "; from there on, and " + kBeyondX + "0," + kCounted + kRelativeError +
                          Row("X", {1, 2, 3, 3.9, 4}, Pdf, accurate::Pdf) + ".");
}

std::string BetweenTableLimits() {
  // With no row of errors, the paragraph ends on kCounted; its last blank leaves no trailing
  // space, since Wrapped stops after the last word.
  return WrappedParagraph(
      kWithTheTable + "for answers of " + Figure(kBetweenThreeDigitsFloor) +
      " and more with A and B inside the table (|A|, |B| <= " + Figure(kTableLastX) +
      "); for a smaller answer, or an end beyond the " + "table," + kCounted);
}

}  // namespace normcalc::cli
