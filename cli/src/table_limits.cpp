#include "table_limits.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "normcalc/accurate.h"
#include "normcalc/readings.h"

namespace normcalc::cli {

namespace {

constexpr std::size_t kWidth = 79;

std::string Formatted(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The figures as the help writes them: a limit to the digits readings.h gives
// it, a probability and a relative error to two or three digits.
std::string Figure(double value) { return Formatted("%.15g", value); }
std::string Probability(double value) { return Formatted("%.3g", value); }
std::string RelativeError(double answer, double exact) {
  return Formatted("%+.1e", (answer - exact) / exact);
}

// The tail beyond the last row: below it, ppf and isf give the last row's X.
double TailBeyondTable() { return 0.5 - kTableLastP; }

std::string Wrapped(const std::string& text) {
  std::string wrapped;
  std::size_t lineStart = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end - lineStart > kWidth && at > lineStart) {
      wrapped.back() = '\n';
      lineStart = at;
    }
    wrapped.append(text, at, end - at);
    if (end < text.size()) wrapped += ' ';
    at = end + 1;
  }
  return wrapped + "\n";
}

// The row of relative errors at the given points, "at X = 3: +3.4e-04, ...".
template <typename Table, typename Exact>
std::string Row(std::string_view name, std::initializer_list<double> points, Table table,
                Exact exact) {
  std::string row;
  for (const double point : points) {
    row += row.empty() ? "at " + std::string(name) + " = " : ", ";
    row += Figure(point) + ": " + RelativeError(table(point), exact(point));
  }
  return row;
}

const std::string kWithTheTable = "With --table the answer holds three correct significant digits ";

const std::string kCounted =
    " each line still gets the table's answer and is named and counted in one closing message "
    "on standard error (with --strict the line fails). ";

const std::string kRelativeError = "The table's relative error, (answer - true) / true, ";

const std::string kBeyondX =
    "beyond the table's last row (|X| > " + Figure(kTableLastX) + "), where the answer stays at ";

}  // namespace

std::string TableLimits(std::string_view command) {
  const std::string tail = Figure(kTailThreeDigitsX);
  const std::string floor = Probability(TailBeyondTable());
  if (command == "cdf") {
    return Wrapped(kWithTheTable + "for X > -" + tail + "; from there down, and " + kBeyondX +
                   floor + " or " + Figure(1 - TailBeyondTable()) + "," + kCounted +
                   kRelativeError + Row("X", {-3, -3.5, -kTableLastX, -5, -6}, Cdf, accurate::Cdf) +
                   ".");
  }
  if (command == "sf") {
    return Wrapped(kWithTheTable + "for X < " + tail + "; from there on, and " + kBeyondX + floor +
                   " or " + Figure(1 - TailBeyondTable()) + "," + kCounted + kRelativeError +
                   Row("X", {3, 3.5, kTableLastX, 5, 6}, Sf, accurate::Sf) + ".");
  }
  if (command == "two-sided") {
    return Wrapped(kWithTheTable + "for |X| < " + tail + "; from there on, and " + kBeyondX +
                   Probability(2 * TailBeyondTable()) + "," + kCounted + kRelativeError +
                   Row("|X|", {3, 3.5, kTableLastX, 5, 6}, TwoSided, accurate::TwoSided) + ".");
  }
  const std::string quantileTail = Probability(kQuantileThreeDigitsTail);
  const std::string quantileBeyond = "; nearer, and beyond the table's last row (Q within " +
                                     floor + " of 0 or 1, where the answer stays at +-" +
                                     Figure(kTableLastX) + "),";
  if (command == "ppf") {
    return Wrapped(kWithTheTable + "for Q more than " + quantileTail + " from 0 and from 1" +
                   quantileBeyond + kCounted + kRelativeError +
                   Row("Q", {1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Ppf, accurate::Ppf) + ".");
  }
  if (command == "isf") {
    return Wrapped(kWithTheTable + "for Q more than " + quantileTail + " from 0 and from 1" +
                   quantileBeyond + kCounted + kRelativeError +
                   Row("Q", {1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Isf, accurate::Isf) + ".");
  }
  if (command == "pdf") {
    return Wrapped(kWithTheTable + "for |X| < " + Figure(kDensityThreeDigitsX) +
                   "; from there on, and " + kBeyondX + "0," + kCounted + kRelativeError +
                   Row("X", {1, 2, 3, 3.9, 4}, Pdf, accurate::Pdf) + ".");
  }
  if (command == "between") {
    return Wrapped(kWithTheTable + "for answers of " + Figure(kBetweenThreeDigitsFloor) +
                   " and more with A and B inside the table (|A|, |B| <= " + Figure(kTableLastX) +
                   "); for a smaller answer, or an end beyond the table," + kCounted);
  }
  return {};
}

}  // namespace normcalc::cli
