/*
 * Declares every command of the tool once, as a constexpr table of CommandDeclaration, and answers
 * lookups into it. Each entry names a command and gives its help lines and how it works. That is a
 * conversion through the Converter, a statistics reading (the true value from the accurate
 * namespace and, where given, the table's answer with where it holds three digits and its --log
 * form), or a writer for a command without texts. Commands() hands out the whole table in order,
 * Command finds one entry by name, and OperandsText spells a command's operands for its usage
 * line. The table and critical entries declare their own options through the Add functions above
 * the table.
 */
#include "commands.h"

#include <CLI/CLI.hpp>
#include <stdexcept>

#include "converter.h"
#include "normcalc/accurate.h"
#include "normcalc/core.h"
#include "normcalc/readings.h"
#include "option_checks.h"
#include "options.h"
#include "table_limits.h"
#include "z_table.h"

namespace normcalc::cli {

namespace {

// Answers for print: more decimals than the 15 significant digits of the
// answers would show digits that are not there.
constexpr int kMaxTableDigits = 15;

// The table command's write field points here, which makes it a command without texts; the format
// and digit count come from the options AddZTableOptions declares, and options.table and the
// decimal mark are passed on to ZTable as they are.
WrittenOutput WriteZTable(const Options& options, char mark) {
  return ZTable(options.tableFormat, options.tableDigits, mark, options.table);
}

// Both options keep the last value when given more than once (TakeLast) rather than refusing the
// repeat. The --format callback maps csv and markdown to their formats, and any other word falls
// to kText; OneOfCheck admits only the three listed words, so only "text" reaches that last
// branch.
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
  // --digits writes straight into options.tableDigits; the check refuses anything but a whole
  // number from 1 to kMaxTableDigits, so "--digits 16" or "--digits 2.5" fails at the command
  // line.
  command
      .add_option("--digits", options.tableDigits,
                  "round each answer to N decimals for print (1 to 15), decimals and not "
                  "significant digits as printed z-tables count them; the title says so")
      ->type_name("N")
      ->check(WholeNumberCheck(1, kMaxTableDigits))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// A plain flag into options.oneSided; the critical entry pairs it with its oneSidedTruth reading,
// the one commands.h names for --one-sided.
void AddCriticalOptions(CLI::App& command, Options& options) {
  command.add_flag("--one-sided", options.oneSided,
                   "the z with P(Z <= z) = LEVEL instead ('critical --one-sided 0.95' gives "
                   "1.64485362695147)");
}

// The order here is the order Commands() returns and the help lists. Designated initializers must
// follow the member order of CommandDeclaration, so a field set out of that order does not
// compile. What an entry leaves out keeps its default: kTexts, not statistics, both number flags
// true, null pointers. The header's tests read those defaults: between is Pairs() because
// pairReading.truth is set, table is not TakesTexts() because write is set, and critical has
// neither HasTable() nor HasLog() since its reading sets only truth and oneSidedTruth.
constexpr CommandDeclaration kCommands[] = {
    {.name = "x2p",
     .summary = "P = f(0<x<X), the area from 0 to X",
     .help = "P = f(0<x<X), the area under the density from 0 to X, for the X in TEXT, as the "
             "calculator writes it",
     .convert = [](Converter& c, std::string_view text) { return c.Execute(text, XToP); }},
    {.name = "p2x",
     .summary = "the X for a P = f(0<x<X)",
     .help = "X for the P = f(0<x<X) in TEXT, as the calculator writes it",
     .convert = [](Converter& c, std::string_view text) { return c.Execute(text, PToX); }},
    {.name = "cdf",
     .summary = "P(Z <= X) (R: pnorm, SciPy: norm.cdf)",
     .help = "the cumulative probability Phi(X) = P(Z <= X) (R: pnorm, SciPy: norm.cdf); with "
             "--table, 0.5 + P(X) for X >= 0 and 0.5 - P(-X) for X < 0",
     .statistics = true,
     .reading = {.truth = accurate::Cdf,
                 .table = Cdf,
                 .tableHolds = CdfHoldsThreeDigits,
                 .logTruth = accurate::LogCdf},
     .tableLimits = CdfTableLimits},
    {.name = "sf",
     .summary = "P(Z > X), the upper tail (SciPy: norm.sf)",
     .help = "the upper tail 1 - Phi(X) = P(Z > X) (R: pnorm(lower.tail = FALSE), SciPy: "
             "norm.sf); with --table, 0.5 - P(X) for X >= 0 and 0.5 + P(-X) for X < 0",
     .statistics = true,
     .reading = {.truth = accurate::Sf,
                 .table = Sf,
                 .tableHolds = SfHoldsThreeDigits,
                 .logTruth = accurate::LogSf},
     .tableLimits = SfTableLimits},
    {.name = "two-sided",
     .summary = "P(|Z| > |X|), the two-sided p-value",
     .help = "the two-sided p-value of |X|, P(|Z| > |X|) (R: 2 * pnorm(-abs(X))); with "
             "--table, 2 * (0.5 - P(|X|))",
     .statistics = true,
     .reading = {.truth = accurate::TwoSided,
                 .table = TwoSided,
                 .tableHolds = TwoSidedHoldsThreeDigits,
                 .logTruth = accurate::LogTwoSided},
     .tableLimits = TwoSidedTableLimits},
    {.name = "ppf",
     .summary = "the X with P(Z <= X) = Q (R: qnorm, SciPy: norm.ppf)",
     .help = "the X with Phi(X) = Q for the Q in TEXT (R: qnorm, SciPy: norm.ppf); with "
             "--table, p2x(Q - 0.5) for Q >= 0.5 and -p2x(0.5 - Q) below",
     .statistics = true,
     .reading = {.truth = accurate::Ppf,
                 .table = Ppf,
                 .tableHolds = PpfHoldsThreeDigits,
                 .logTruth = accurate::PpfOfLog,
                 .input = Input::kProbability},
     .tableLimits = PpfTableLimits},
    {.name = "isf",
     .summary = "the X with P(Z > X) = Q (SciPy: norm.isf)",
     .help = "the X whose upper tail 1 - Phi(X) is the Q in TEXT: -ppf(Q) (R: qnorm(lower.tail "
             "= FALSE), SciPy: norm.isf)",
     .statistics = true,
     .reading = {.truth = accurate::Isf,
                 .table = Isf,
                 .tableHolds = IsfHoldsThreeDigits,
                 .logTruth = accurate::IsfOfLog,
                 .input = Input::kProbability},
     .tableLimits = IsfTableLimits},
    {.name = "pdf",
     .summary = "the density at X (R: dnorm, SciPy: norm.pdf)",
     .help = "the density at X (R: dnorm, SciPy: norm.pdf); with --table, the slope of the "
             "table's segment that x2p interpolates on (0 beyond its last row)",
     .statistics = true,
     .reading = {.truth = accurate::Pdf,
                 .table = Pdf,
                 .tableHolds = PdfHoldsThreeDigits,
                 .logTruth = accurate::LogPdf,
                 .density = true},
     .tableLimits = PdfTableLimits},
    {.name = "between",
     .summary = "P(A < Z < B), the probability of an interval",
     .help = "P(A < Z < B), the probability of a value between A and B: cdf(B) - cdf(A), 0 "
             "when B <= A (R: pnorm(B) - pnorm(A), SciPy: norm.cdf(B) - norm.cdf(A)). Arguments "
             "come in pairs; a line of standard input holds A and B apart by blanks, or in "
             "fields N and N + 1 with --field N; an infinite end makes it one tail ('between "
             "-1.96 1.96' gives 0.950004209703559)",
     .reads = Operands::kPairs,
     .statistics = true,
     .pairReading = {.truth = accurate::Between,
                     .table = Between,
                     .tableHolds = BetweenHoldsThreeDigits,
                     .logTruth = accurate::LogBetween},
     .tableLimits = BetweenTableLimits},
    {.name = "critical",
     .summary = "the z with P(-z < Z < z) = LEVEL, as 0.95 or 95%",
     .help = "the critical value for a confidence LEVEL, the z with P(-z < Z < z) = LEVEL "
             "('critical 0.95' gives 1.95996398454005; R: qnorm(1 - (1 - LEVEL) / 2)); a "
             "LEVEL written with % is a percentage ('critical 95%'), and one outside [0, 1] "
             "is NA",
     .reads = Operands::kLevels,
     .statistics = true,
     .reading = {.truth = accurate::Critical,
                 .oneSidedTruth = accurate::CriticalOneSided,
                 .input = Input::kLevel},
     .addOwnOptions = AddCriticalOptions},
    {.name = "read",
     .summary = "the double the calculator reads from TEXT",
     .help = "the double the calculator reads from TEXT: its bit pattern as 0x and 16 "
             "hexadecimal digits, a tab, and the shortest decimal that a correctly rounded "
             "reader reads back as that double (read itself cuts off in the top binade, and "
             "may not)",
     .writesNumbers = false,
     .convert = [](Converter& c, std::string_view text) { return c.Read(text); }},
    {.name = "write",
     .summary = "the text the calculator writes for VALUE",
     .help = "the text the calculator writes for VALUE, given as a 0x bit pattern as read "
             "prints it or as a decimal number (rounded correctly)",
     .reads = Operands::kValues,
     .readsNumberText = false,
     .convert = [](Converter& c, std::string_view value) { return c.Write(value); }},
    {.name = "table",
     .summary = "a z-table of P = f(0<x<z), z from 0.00 to 3.99",
     .help = "a z-table of P = f(0<x<z) for z from 0.00 to 3.99, rows 0.0 to 3.9 and columns "
             ".00 to .09, each cell the exact area rounded correctly. With --table each cell "
             "is the calculator's answer, x2p of the text it stands for, and a * marks one "
             "that differs from the exact area rounded alike (the CSV form, numbers only, "
             "counts them on standard error)",
     .reads = Operands::kNone,
     .statistics = true,
     .readsNumberText = false,
     .write = WriteZTable,
     .addOwnOptions = AddZTableOptions},
};

}  // namespace

// The span views the static array itself, valid for the whole run, in declaration order.
std::span<const CommandDeclaration> Commands() { return kCommands; }

// kNone gives an empty view, so a command without texts shows no operands. The return after the
// switch is reached only for a value outside the enumerators, such as one cast from an integer,
// and gives an empty view too.
std::string_view OperandsText(Operands operands) {
  switch (operands) {
    case Operands::kNone:
      return {};
    case Operands::kTexts:
      return "[TEXT ...]";
    case Operands::kValues:
      return "[VALUE ...]";
    case Operands::kPairs:
      return "[A B ...]";
    case Operands::kLevels:
      return "[LEVEL ...]";
  }
  return {};
}

// A linear search over the thirteen entries; the first exact, case-sensitive match wins. An
// undeclared name means a caller asked for a command that does not exist, not that the user
// mistyped one, hence std::logic_error rather than the tool's own exception.
const CommandDeclaration& Command(std::string_view name) {
  for (const CommandDeclaration& command : kCommands) {
    if (command.name == name) return command;
  }
  throw std::logic_error("no command is declared as " + std::string(name));
}

}  // namespace normcalc::cli
