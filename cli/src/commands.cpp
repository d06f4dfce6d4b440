#include "commands.h"

#include <CLI/CLI.hpp>

#include "converter.h"
#include "normcalc/accurate.h"
#include "normcalc/core.h"
#include "normcalc/readings.h"
#include "option_checks.h"
#include "options.h"
#include "z_table.h"

namespace normcalc::cli {

namespace {

// Answers for print: more decimals than the 15 significant digits of the
// answers would show digits that are not there.
constexpr int kMaxTableDigits = 15;

constexpr std::string_view kTexts = "[TEXT ...]";
constexpr std::string_view kValues = "[VALUE ...]";
constexpr std::string_view kPairs = "[A B ...]";

// The readings, each with its true value and the limits of the table's.
constexpr Statistic kCdf{Cdf, accurate::Cdf, CdfHoldsThreeDigits, false};
constexpr Statistic kSf{Sf, accurate::Sf, SfHoldsThreeDigits, false};
constexpr Statistic kTwoSided{TwoSided, accurate::TwoSided, TwoSidedHoldsThreeDigits, false};
constexpr Statistic kPpf{Ppf, accurate::Ppf, PpfHoldsThreeDigits, true};
constexpr Statistic kIsf{Isf, accurate::Isf, IsfHoldsThreeDigits, true};
constexpr Statistic kPdf{Pdf, accurate::Pdf, PdfHoldsThreeDigits, false, true};

template <const Statistic& kStatistic>
std::string_view ConvertStatistic(Converter& converter, std::string_view text) {
  return converter.Statistics(text, kStatistic);
}

WrittenOutput WriteZTable(const Options& options, char mark) {
  return ZTable(options.tableFormat, options.tableDigits, mark, options.accurate);
}

void AddZTableOptions(CLI::App& command, Options& options) {
  command
      .add_option_function<std::string>(
          "--format",
          [&options](const std::string& format) {
            options.tableFormat = format == "csv"        ? TableFormat::kCsv
                                  : format == "markdown" ? TableFormat::kMarkdown
                                                         : TableFormat::kText;
          },
          "text (aligned for a terminal), csv or markdown")
      ->type_name("FORMAT")
      ->check(OneOfCheck({"text", "csv", "markdown"}))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  command
      .add_option("--digits", options.tableDigits,
                  "round each answer to N decimals for print (1 to 15), decimals and not "
                  "significant digits as printed z-tables count them; the title says so")
      ->type_name("N")
      ->check(WholeNumberCheck(1, kMaxTableDigits))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

constexpr CommandDeclaration kCommands[] = {
    {"x2p", kTexts,
     "P = f(0<x<X), the area under the density from 0 to X, for the X in TEXT, as the "
     "calculator writes it",
     true, true, false, [](Converter& c, std::string_view text) { return c.Execute(text, XToP); },
     nullptr, nullptr},
    {"p2x", kTexts, "X for the P = f(0<x<X) in TEXT, as the calculator writes it", true, true,
     false, [](Converter& c, std::string_view text) { return c.Execute(text, PToX); }, nullptr,
     nullptr},
    {"cdf", kTexts,
     "the cumulative probability Phi(X) = 0.5 + P(X) for X >= 0, 0.5 - P(-X) for X < 0 "
     "(R: pnorm, SciPy: norm.cdf)",
     true, true, true, ConvertStatistic<kCdf>, nullptr, nullptr},
    {"sf", kTexts,
     "the upper tail 1 - Phi(X) = 0.5 - P(X) for X >= 0, 0.5 + P(-X) for X < 0 "
     "(R: pnorm(lower.tail = FALSE), SciPy: norm.sf)",
     true, true, true, ConvertStatistic<kSf>, nullptr, nullptr},
    {"two-sided", kTexts,
     "the two-sided p-value of |X|: 2 * (0.5 - P(|X|)) (R: 2 * pnorm(-abs(X)))", true, true, true,
     ConvertStatistic<kTwoSided>, nullptr, nullptr},
    {"ppf", kTexts,
     "the X with Phi(X) = Q for the Q in TEXT: p2x(Q - 0.5) for Q >= 0.5, -p2x(0.5 - Q) "
     "below (R: qnorm, SciPy: norm.ppf)",
     true, true, true, ConvertStatistic<kPpf>, nullptr, nullptr},
    {"isf", kTexts,
     "the X whose upper tail 1 - Phi(X) is the Q in TEXT: -ppf(Q) (R: qnorm(lower.tail = "
     "FALSE), SciPy: norm.isf)",
     true, true, true, ConvertStatistic<kIsf>, nullptr, nullptr},
    {"pdf", kTexts,
     "the density at X: with the table, the slope of the table's segment that x2p "
     "interpolates on (0 beyond its last row) (R: dnorm, SciPy: norm.pdf)",
     true, true, true, ConvertStatistic<kPdf>, nullptr, nullptr},
    {"between", kPairs,
     "P(A < Z < B), the probability of a value between A and B: cdf(B) - cdf(A), 0 when B <= "
     "A (R: pnorm(B) - pnorm(A), SciPy: norm.cdf(B) - norm.cdf(A)). Arguments come in pairs; "
     "a line of standard input holds A and B apart by blanks, or in fields N and N + 1 with "
     "--field N; an infinite end makes it one tail ('between -1.96 1.96' gives "
     "0.950003292168653)",
     true, true, true, [](Converter& c, std::string_view text) { return c.BetweenInText(text); },
     nullptr, nullptr,
     [](Converter& c, std::string_view a, std::string_view b) { return c.Between(a, b); }},
    {"read", kTexts,
     "the double the calculator reads from TEXT: its bit pattern as 0x and 16 hexadecimal "
     "digits, a tab, and the shortest decimal that a correctly rounded reader reads back as "
     "that double (read itself cuts off in the top binade, and may not)",
     false, true, false, [](Converter& c, std::string_view text) { return c.Read(text); }, nullptr,
     nullptr, nullptr, "bits\tdecimal"},
    {"write", kValues,
     "the text the calculator writes for VALUE, given as a 0x bit pattern as read prints it or "
     "as a decimal number (rounded correctly)",
     true, false, false, [](Converter& c, std::string_view value) { return c.Write(value); },
     nullptr, nullptr},
    {"table",
     {},
     "a z-table of P = f(0<x<z) for z from 0.00 to 3.99, rows 0.0 to 3.9 and columns .00 to "
     ".09. With the table each cell is the calculator's answer, x2p of the text it stands "
     "for, and a * marks one that differs from the exact area rounded alike (the CSV form, "
     "numbers only, counts them on standard error); with --accurate each cell is the exact "
     "area, rounded correctly",
     true,
     false,
     true,
     nullptr,
     WriteZTable,
     AddZTableOptions},
};

}  // namespace

std::span<const CommandDeclaration> Commands() { return kCommands; }

}  // namespace normcalc::cli
