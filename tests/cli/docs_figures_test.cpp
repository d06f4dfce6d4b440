// The figures that --help, the manual page and the accuracy page give of the
// table's tails: the limits of three correct digits and of the table, as
// normcalc/readings.h has them, and the table's relative errors, worked out
// here from its readings and the exact integral.
#include <gtest/gtest.h>

#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "normcalc/readings.h"
#include "options.h"

namespace normcalc::cli_test {
namespace {

// Reads the whole file as bytes; a file that cannot be opened fails the test here and yields an
// empty string, so every later search in it fails as well.
std::string File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A text as one line: each line feed a blank, as a reader reads wrapped text.
std::string Joined(std::string text) {
  // The text is taken by value and changed in place, so its length stays the same and only line
  // feeds become blanks.
  for (char& c : text) c = c == '\n' ? ' ' : c;
  return text;
}

// The manual page as man shows its words: "\-" a dash, "\(+-" a plus-minus.
std::string ManualPageWords() {
  // The path comes from the NORMCALC_CLI_MANUAL_PAGE macro, and the page is read in its raw roff
  // form before the escapes below are turned into the characters man prints.
  std::string page = File(NORMCALC_CLI_MANUAL_PAGE);
  std::string words;
  for (std::size_t i = 0; i < page.size(); ++i) {
    // compare clamps its count at the end of the string, so a lone backslash in the last byte
    // simply fails to match. For "\-3" this writes "-", and the extra ++i with the loop's own ++i
    // skips both escape characters.
    if (page.compare(i, 2, "\\-") == 0) {
      words += '-';
      ++i;
    } else if (page.compare(i, 4, "\\(+-") == 0) {
      // Skipping three here and one in the loop steps over all four characters of "\(+-".
      words += "±";
      i += 3;
    } else {
      words += page[i];
    }
  }
  return Joined(words);
}

// The command name and "--help" stand in for the argument list. The message is joined to one line
// so that phrases broken across wrapped lines still match.
std::string Help(const char* command) {
  const std::vector<const char*> words = {command, "--help"};
  return Joined(cli::ParseOptions(words).message);
}

// The exact distribution in double, far closer than the two digits shown:
// Boost's erfc and erfc_inv are good to a few units in the last place.
double ExactSf(double x) { return boost::math::erfc(x / std::numbers::sqrt2) / 2; }
// erfc_inv(2q) times sqrt 2 gives the x whose upper tail is q; for q = 1e-3 that is about 3.09.
double ExactIsf(double q) { return std::numbers::sqrt2 * boost::math::erfc_inv(2 * q); }
double ExactPdf(double x) { return std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi); }

// The 32-byte buffer holds any "%.15g" or "%+.1e" output of a double, and snprintf truncates
// rather than overruns.
std::string Printed(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "%.15g" drops trailing zeros and switches to exponent form below 1e-4, so 3 prints "3", 1e-4
// prints "0.0001" and 1e-5 prints "1e-05".
std::string Figure(double value) { return Printed("%.15g", value); }

// "+3.2e-04" as the help and the manual page write it, "+3.2·10⁻⁴" as the
// accuracy page does ("−1.0" for -1.0e+00).
std::string MarkdownNumber(const std::string& printed) {
  // For "+3.2e-04", e is 4, the mantissa is "+3.2" and the exponent is -4, which gives
  // "+3.2·10⁻⁴". For "1e-05" the bare mantissa "1" gives just "10⁻⁵". A number with no 'e' keeps
  // its whole text, since substr up to npos takes all of it.
  const std::size_t e = printed.find('e');
  std::string mantissa = printed.substr(0, e);
  // Only a leading hyphen becomes the Unicode minus; a leading '+' is kept as written.
  if (mantissa.starts_with('-')) mantissa.replace(0, 1, "−");
  if (e == std::string::npos) return mantissa;
  const int exponent = std::stoi(printed.substr(e + 1));
  if (exponent == 0) return mantissa;
  static const char* const kSuperscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string power = exponent < 0 ? "⁻" : "";
  // to_string of the absolute exponent drops the sign and any leading zero, so "-05" becomes "⁻⁵",
  // not "⁻⁰⁵".
  for (const char digit : std::to_string(std::abs(exponent))) power += kSuperscripts[digit - '0'];
  if (mantissa == "1") return "10" + power;
  return mantissa + "·10" + power;
}

struct Errors {
  // points and errors run in parallel, so errors[i] belongs to points[i].
  std::vector<double> points;
  std::vector<std::string> errors;  // "+3.2e-04"
};

Errors RelativeErrors(std::initializer_list<double> points,
                      const std::function<double(double)>& table,
                      const std::function<double(double)>& exact) {
  Errors row{points, {}};
  for (const double point : points) {
    // The error is (table − exact) / exact, positive where the table gives too much. A ratio of
    // 0.00032 prints as "+3.2e-04".
    row.errors.push_back(Printed("%+.1e", (table(point) - exact(point)) / exact(point)));
  }
  return row;
}

// "at X = 3: +3.2e-04, 3.5: +2.3e-03, ..." as the help and the manual page
// give a row.
std::string InWords(const std::string& name, const Errors& row) {
  std::string words;
  for (std::size_t i = 0; i < row.points.size(); ++i) {
    // The first entry carries the "at NAME = " prefix and each later one a ", ". For points 3 and
    // 3.5 this gives "at X = 3: …, 3.5: …", and no points give an empty string.
    words += i == 0 ? "at " + name + " = " : ", ";
    words += Figure(row.points[i]) + ": " + row.errors[i];
  }
  return words;
}

// The accuracy page's header and row: "| X | 3 | ... |" and "| `sf` | +3.2·10⁻⁴ | ... |".
std::string MarkdownRows(const std::string& name, const std::string& command, const Errors& row) {
  // Three lines are built at once: the header of points, a rule with one "---|" per point after
  // the first column, and the row of errors.
  std::string header = "| " + name + " |";
  std::string rule = "|---|";
  std::string errors = "| `" + command + "` |";
  for (std::size_t i = 0; i < row.points.size(); ++i) {
    header += " " + MarkdownNumber(Figure(row.points[i])) + " |";
    rule += "---|";
    errors += " " + MarkdownNumber(row.errors[i]) + " |";
  }
  return header + "\n" + rule + "\n" + errors + "\n";
}

// The tail probability left past the table's last row, which the quantile phrases below give as
// the distance from 0 or 1.
const double kTailBeyondTable = 0.5 - kTableLastP;  // where ppf and isf stop

TEST(DocsFigures, HelpGivesEachStatisticsCommandsLimitsAndRelativeErrors) {
  const std::string tail = Figure(kTailThreeDigitsX);
  const std::string beyond = "beyond the table's last row (|X| > " + Figure(kTableLastX) + ")";
  const std::string quantile = "for Q more than " + Printed("%.3g", kQuantileThreeDigitsTail) +
                               " from 0 and from 1; nearer, and beyond the table's last row (Q "
                               "within " +
                               Printed("%.3g", kTailBeyondTable) + " of 0 or 1";
  // Worked out once and reused, because the isf entry needs the same row.
  const Errors quantileErrors = RelativeErrors({1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Isf, ExactIsf);
  // Each command's phrases must appear word for word in its help. The exact side uses symmetry:
  // the cdf of x is ExactSf(-x), two-sided is 2·ExactSf(|X|), and ppf is the negative of ExactIsf.
  const struct {
    const char* command;
    std::vector<std::string> figures;
  } cases[] = {
      {"cdf",
       {"for X > -" + tail, beyond,
        InWords("X", RelativeErrors({-3, -3.5, -kTableLastX, -5, -6}, Cdf,
                                    [](double x) { return ExactSf(-x); }))}},
      {"sf",
       {"for X < " + tail, beyond,
        InWords("X", RelativeErrors({3, 3.5, kTableLastX, 5, 6}, Sf, ExactSf))}},
      {"two-sided",
       {"for |X| < " + tail, beyond,
        InWords("|X|", RelativeErrors({3, 3.5, kTableLastX, 5, 6}, TwoSided,
                                      [](double x) { return 2 * ExactSf(x); }))}},
      {"ppf",
       {quantile, InWords("Q", RelativeErrors({1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Ppf,
                                              [](double q) { return -ExactIsf(q); }))}},
      {"isf", {quantile, InWords("Q", quantileErrors)}},
      {"pdf",
       {"for |X| < " + Figure(kDensityThreeDigitsX), beyond,
        InWords("X", RelativeErrors({1, 2, 3, 3.9, 4}, Pdf, ExactPdf))}},
  };
  for (const auto& c : cases) {
    const std::string help = Help(c.command);
    for (const std::string& figure : c.figures) {
      // On failure the whole help text is printed, so the wording that differs can be seen.
      EXPECT_NE(help.find(figure), std::string::npos)
          << c.command << " --help does not say \"" << figure << "\":\n"
          << help;
    }
  }
}

TEST(DocsFigures, ManualPageGivesTheLimitsAndRelativeErrors) {
  // Escapes are resolved and lines joined, so the phrases below match the words a reader sees
  // rather than the roff source.
  const std::string page = ManualPageWords();
  for (const std::string& figure : {
           "|X| < " + Figure(kTailThreeDigitsX) + " (cdf: X > -" + Figure(kTailThreeDigitsX) +
               "; sf: X < " + Figure(kTailThreeDigitsX) + ")",
           "Q more than " + Printed("%.3g", kQuantileThreeDigitsTail) + " from 0 and from 1",
           "pdf |X| < " + Figure(kDensityThreeDigitsX),
           "answers of " + Figure(kBetweenThreeDigitsFloor) + " and more",
           "|X| > " + Figure(kTableLastX) + " or Q within " + Printed("%.3g", kTailBeyondTable) +
               " of 0 or 1",
           "ppf at ±" + Figure(kTableLastX),
           "(sf; cdf of -X and two-sided alike) is " +
               InWords("X", RelativeErrors({3, 3.5, kTableLastX, 5, 6}, Sf, ExactSf)),
           "(isf; ppf alike) " +
               InWords("Q", RelativeErrors({1e-3, 1e-4, 1e-5, 1e-6, 1e-9}, Isf, ExactIsf)),
           "in the density " + InWords("X", RelativeErrors({1, 2, 3, 3.9, 4}, Pdf, ExactPdf)),
           "So sf 6 gives " + Printed("%.3g", Sf(6)) + " where the true tail is " +
               Printed("%.3g", ExactSf(6)),
       }) {
    // Each phrase is searched for on its own, so the phrases may come in any order on the page.
    EXPECT_NE(page.find(figure), std::string::npos) << "the manual page does not say " << figure;
  }
}

TEST(DocsFigures, AccuracyPageGivesTheLimitsAndRelativeErrors) {
  // Read raw, without joining, because the table rows below keep their line feeds and the pipes
  // are written escaped as "\|" in the Markdown.
  const std::string page = File(NORMCALC_ACCURACY_PAGE);
  const std::string lastX = Figure(kTableLastX);
  // The points include the limits themselves, such as kTailThreeDigitsX and kDensityThreeDigitsX,
  // so each table column must match in exactly this order.
  for (const std::string& figure : {
           "| `sf`, `two-sided`, `cdf` below 0 | \\|X\\| < " + Figure(kTailThreeDigitsX) +
               " | \\|X\\| > " + lastX + ": the tail stays at " +
               MarkdownNumber(Printed("%.2e", kTailBeyondTable)) + " |",
           "| `cdf` from 0 up, `sf` below 0 | up to the last row | \\|X\\| > " + lastX +
               ": the answer stays at " + Figure(0.5 + kTableLastP) + " |",
           "| `ppf`, `isf` | Q more than " +
               MarkdownNumber(Printed("%.2e", kQuantileThreeDigitsTail)) +
               " from 0 and from 1 | Q within " +
               MarkdownNumber(Printed("%.2e", kTailBeyondTable)) + " of 0 or 1: X stays at ±" +
               lastX + " |",
           "| `pdf` | \\|X\\| < " + Figure(kDensityThreeDigitsX) + " | \\|X\\| > " + lastX +
               ": the density is 0 |",
           "| `between` | answers of " + Figure(kBetweenThreeDigitsFloor) + " and more |",
           MarkdownRows(
               "X", "sf",
               RelativeErrors({3, kTailThreeDigitsX, 3.5, 3.78788, kTableLastX, 4, 5, 6, 8}, Sf,
                              ExactSf)),
           MarkdownRows("Q", "isf",
                        RelativeErrors({1e-3, 1e-4, kQuantileThreeDigitsTail, 1e-5, 1e-6, 1e-9},
                                       Isf, ExactIsf)),
           MarkdownRows("X", "pdf",
                        RelativeErrors({1, 2, kDensityThreeDigitsX, 3, 3.9, 4}, Pdf, ExactPdf)),
       }) {
    // The full expected text is printed after a line break, so a multi-line table row shows as it
    // should read.
    EXPECT_NE(page.find(figure), std::string::npos) << "docs/accuracy.md does not say\n" << figure;
  }
}

}  // namespace
}  // namespace normcalc::cli_test
