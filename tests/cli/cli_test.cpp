// normcalc-cli run as a user runs it: arguments, standard input, output lines,
// error lines and exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "calculator_check_values.h"
#include "compiled_locales.h"
#include "run_cli.h"

namespace normcalc::cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The three exit statuses the tool is checked for: 0 when every text converted, 1 when some
// argument or line failed while the run went on, 2 for a usage error, which the usage test below
// expects with nothing on standard output.
constexpr int kSuccess = 0;
constexpr int kSomeLineFailed = 1;
constexpr int kUsageError = 2;

// The calculator's own message, as its error box shows it, and its meaning.
const std::string kOverflowLine = "浮動小数点数のオーバーフロー. (floating-point overflow)";
const std::string kInvalidOpLine = "不正な浮動小数点数演算命令. (invalid floating-point operation)";

// Each check value runs as its own process, with the command and its typed text as the only
// operands; the answer is the written text and one newline, and standard error stays empty.
TEST(NormalCli, ConvertsEachArgumentAsExecuteDoes) {
  for (const test::CheckValue& c : test::kCalculatorCheckValues) {
    const CliRun run = RunCli({c.command, c.typed});
    // The message names the command and the typed text, so a failing check value can be found in
    // the table.
    EXPECT_EQ(run.out, std::string(c.written) + "\n") << c.command << " \"" << c.typed << '"';
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
}

// One run per command converts all of that command's check values at once, one per line of
// standard input, and must print the written texts in the same order.
TEST(NormalCli, ConvertsEachLineOfStandardInputAsExecuteDoes) {
  for (const char* command : {"x2p", "p2x"}) {
    std::string input;
    std::string expected;
    for (const test::CheckValue& c : test::kCalculatorCheckValues) {
      // Converting c.command to std::string makes this a text comparison; comparing the two const
      // char* directly would compare addresses.
      if (std::string(c.command) != command) continue;
      input += std::string(c.typed) + "\n";
      expected += std::string(c.written) + "\n";
    }
    const CliRun run = RunCli({command}, input);
    EXPECT_EQ(run.out, expected) << command;
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
}

// A failed text still takes its place on standard output as an empty line, so answers stay aligned
// with inputs. Standard error counts arguments from 1 after the command, or lines from 1. Here
// arguments 2 and 3 fail, so the output is the answer, two empty lines, then the answer.
TEST(NormalCli, FailedLineLeavesAnEmptyLineReportsItsTextAndTheBoxTextAndGoesOn) {
  const std::string expectedOut = "0.341344279839592\n\n\n0.270349535532154\n";
  const CliRun fromArgs = RunCli({"x2p", "1", "+NAN", "2e4932", "0.74"});
  EXPECT_EQ(fromArgs.out, expectedOut);
  EXPECT_EQ(fromArgs.err, "normcalc-cli: argument 2: \"+NAN\": " + kInvalidOpLine + "\n" +
                              "normcalc-cli: argument 3: \"2e4932\": " + kOverflowLine + "\n");
  EXPECT_EQ(fromArgs.exitStatus, kSomeLineFailed);

  const CliRun fromInput = RunCli({"x2p"}, "1\n+NAN\n2e4932\n0.74\n");
  EXPECT_EQ(fromInput.out, expectedOut);
  EXPECT_EQ(fromInput.err, "normcalc-cli: line 2: \"+NAN\": " + kInvalidOpLine + "\n" +
                               "normcalc-cli: line 3: \"2e4932\": " + kOverflowLine + "\n");
  EXPECT_EQ(fromInput.exitStatus, kSomeLineFailed);

  // One failed line sets exit status 1 even though the line after it converts.
  const CliRun p2x = RunCli({"p2x"}, "-NAN\n0.25\n");
  EXPECT_EQ(p2x.out, "\n0.674491219192245\n");
  EXPECT_EQ(p2x.err, "normcalc-cli: line 1: \"-NAN\": " + kInvalidOpLine + "\n");
  EXPECT_EQ(p2x.exitStatus, kSomeLineFailed);
}

TEST(NormalCli, LineFeedCrLfAndALoneCrEachEndALine) {
  struct LineCase {
    std::string input;
    std::string printed;
  };
  // An empty input prints nothing, but an empty line prints "0". The NUL cases give explicit
  // lengths (8 and 3) so that the strings keep their NUL bytes. The literals are split after "\0"
  // because "\05" would be read as a single octal escape.
  const LineCase cases[] = {
      {"", ""},
      {"\n", "0\n"},
      {"1\n0.74", "0.341344279839592\n0.270349535532154\n"},  // last line without LF
      {"1\r0.74\r1\r", "0.341344279839592\n0.270349535532154\n0.341344279839592\n"},
      {"1\r\n\r\n", "0.341344279839592\n0\n"},
      {"1\r\n0.74\r1\n0.74",
       "0.341344279839592\n0.270349535532154\n0.341344279839592\n"
       "0.270349535532154\n"},
      {"1\n\r0.74", "0.341344279839592\n0\n0.270349535532154\n"},  // LF CR: two ends
      // A NUL is part of the line and ends the number: "1" is read, not "15".
      {std::string("1\0"
                   "5\n0.74\n",
                   8),
       "0.341344279839592\n0.270349535532154\n"},
      {std::string("\0"
                   "1\n",
                   3),
       "0\n"},
  };
  // Every case exits 0: an empty line or one that starts with NUL converts to 0 and does not fail.
  for (const LineCase& c : cases) {
    const CliRun run = RunCli({"x2p"}, c.input);
    EXPECT_EQ(run.out, c.printed) << ::testing::PrintToString(c.input);
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
}

TEST(NormalCli, DecimalMarkOptionChangesTheWrittenMarkOnly) {
  struct MarkCase {
    std::vector<std::string> args;
    std::string printed;
  };
  // The mark changes only how answers are written. The last --decimal-mark given wins, and write's
  // exponent form such as "1E-5" has no mark to change.
  const MarkCase cases[] = {
      {{"x2p", "--decimal-mark", ",", "1"}, "0,341344279839592\n"},
      {{"p2x", "--decimal-mark", ",", "0.475"}, "1,95997183815153\n"},
      // Reading always takes ".": "0,475" reads as 0.
      {{"p2x", "--decimal-mark", ",", "0,475"}, "0\n"},
      {{"write", "--decimal-mark", ",", "0.5", "1234567.125", "1e-5"}, "0,5\n1234567,125\n1E-5\n"},
      {{"x2p", "--decimal-mark", ",", "--decimal-mark", ".", "1"}, "0.341344279839592\n"},
      // The test runs the tool under LC_ALL=C, whose mark is ".".
      {{"x2p", "--decimal-mark", "locale", "1"}, "0.341344279839592\n"},
  };
  for (const MarkCase& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.out, c.printed) << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
}

TEST(NormalCli, LocaleMarkIsTheUsersOnlyWhenAskedFor) {
  // CompiledLocales builds de_DE into its own folder, and LOCPATH points the C library at that
  // folder; the test is skipped where that build fails.
  const test::CompiledLocales locales;
  if (!locales.Compile("de_DE"))
    GTEST_SKIP() << "localedef could not compile de_DE (Debian's locales)";
  // The C library's newlocale leaks its copy of LOCPATH (glibc 2.36), so the
  // tool's leak check is off for runs under this locale.
  const std::vector<std::string> german = {"LOCPATH=" + locales.Folder(), "LC_ALL=de_DE.UTF-8",
                                           "ASAN_OPTIONS=detect_leaks=0"};
  const CliRun asked = RunCli({"x2p", "--decimal-mark", "locale", "1"}, "", german);
  EXPECT_EQ(asked.out, "0,341344279839592\n");
  EXPECT_EQ(asked.exitStatus, kSuccess);
  // Under the same German locale, the point stays "." unless --decimal-mark locale is given.
  const CliRun notAsked = RunCli({"x2p", "1"}, "", german);
  EXPECT_EQ(notAsked.out, "0.341344279839592\n");
  // The statistics commands read the locale's mark too, when asked for it.
  const CliRun read =
      RunCli({"cdf", "--table", "--decimal-mark", "locale", "1,96", "1.96"}, "", german);
  // With the locale's comma as the mark, cdf reads both "1,96" and "1.96" as 1.96.
  EXPECT_EQ(read.out, "0,975001646084326\n0,975001646084326\n");
  // Without the option, "1,96" is not wholly a number for cdf, so it prints NA.
  EXPECT_EQ(RunCli({"cdf", "1,96"}, "", german).out, "NA\n");
}

// read prints a double's bit pattern as 0x and 16 hexadecimal digits, a tab, and the shortest
// decimal text that reads back to the same bits.
TEST(NormalCli, ReadPrintsTheBitPatternAndTheShortestRoundTripText) {
  struct ReadCase {
    const char* text;
    const char* printed;
  };
  // Bit patterns are the reader's check values; the decimal texts are the
  // shortest that read back as those bits.
  const ReadCase cases[] = {
      {"0.1", "0x3FB999999999999A\t0.1"},
      {"1e308", "0x7FE1CCF385EBC89F\t9.999999999999998e+307"},
      {"64.7225994", "0x40502E3F118DC6FE\t64.72259940000001"},
      {"1.7976931348623157e308", "0x7FEFFFFFFFFFFFFE\t1.7976931348623155e+308"},
      {"1.7976931348623159e308", "0x7FEFFFFFFFFFFFFF\t1.7976931348623157e+308"},
      {"+NAN", "0x7FF8000000000000\tnan"},
      {"-NAN", "0xFFF8000000000000\t-nan"},
      {"+INF", "0x7FF0000000000000\tinf"},
      {"-1e400", "0xFFF0000000000000\t-inf"},
      {"- 5", "0x8000000000000000\t-0"},
      {"abc", "0x0000000000000000\t0"},
      {" \t1.5", "0x3FF8000000000000\t1.5"},
  };
  for (const ReadCase& c : cases) {
    const CliRun run = RunCli({"read", c.text});
    EXPECT_EQ(run.out, std::string(c.printed) + "\n") << '"' << c.text << '"';
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
  // An overflowing argument leaves an empty line and its message, and the next argument still
  // converts.
  const CliRun overflow = RunCli({"read", "2e4932", "1"});
  EXPECT_EQ(overflow.out, "\n0x3FF0000000000000\t1\n");
  EXPECT_EQ(overflow.err, "normcalc-cli: argument 1: \"2e4932\": " + kOverflowLine + "\n");
  EXPECT_EQ(overflow.exitStatus, kSomeLineFailed);
}

// write prints in the calculator's layout: at most 15 significant digits and an uppercase E
// exponent. So 999999999999999.9 rounds up to 1E15, and the bit pattern of -0 prints as "0".
TEST(NormalCli, WriteTakesABitPatternOrADecimalNumber) {
  struct WriteCase {
    const char* value;
    const char* printed;
  };
  const WriteCase cases[] = {
      {"0x3FF0000000000000", "1"},
      {"0x3fe0000000000000", "0.5"},
      {"0x7FF0000000000000", "INF"},
      {"0xFFF0000000000000", "-INF"},
      {"0x7FF8000000000000", "NAN"},
      {"0x0000000000000001", "4.94065645841247E-324"},
      {"0x7FEFFFFFFFFFFFFF", "1.79769313486232E308"},
      {"0x8000000000000000", "0"},
      {"0.30000000000000004", "0.3"},
      {"0.00012345678901234567", "0.000123456789012346"},
      {"999999999999999.9", "1E15"},
      {"1234567890123456", "1.23456789012346E15"},
      {"-2.5", "-2.5"},
      {"9.97e-206", "9.97E-206"},
      {"0.00009999", "9.999E-5"},
  };
  for (const WriteCase& c : cases) {
    const CliRun run = RunCli({"write", c.value});
    EXPECT_EQ(run.out, std::string(c.printed) + "\n") << c.value;
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
}

TEST(NormalCli, WriteReportsAValueItCannotParseInEnglishAndGoesOn) {
  for (const char* value : {"abc", "", "1.5x", "+-1", "1 5", "+0x3FF0000000000000", "0x3FF",
                            "0x3FF00000000000000", "0x3FF000000000000G", "0x", "1e400", "1,5"}) {
    // The bad value is always argument 1, and the "0.5" after it must still print. The texts cover
    // hexadecimal forms with too few digits, too many digits, or a non-hexadecimal digit, a sign
    // before 0x, and a comma mark that write does not read.
    const CliRun run = RunCli({"write", value, "0.5"});
    EXPECT_EQ(run.out, "\n0.5\n") << '"' << value << '"';
    EXPECT_THAT(run.err, StartsWith("normcalc-cli: argument 1: \"" + std::string(value) + "\": "));
    // Each message names the operand as VALUE, whatever made the text unreadable.
    EXPECT_THAT(run.err, HasSubstr("VALUE")) << '"' << value << '"';
    EXPECT_EQ(run.exitStatus, kSomeLineFailed);
  }
}

TEST(NormalCli, UsageErrorPrintsOneReasonLineTheUsageLineAndWhereToLookAndExitsWithTwo) {
  struct UsageCase {
    std::vector<std::string> args;
    std::string helpCommand;  // the --help the hint names
  };
  const UsageCase cases[] = {
      {{}, "normcalc-cli --help"},
      {{"x2q", "1"}, "normcalc-cli --help"},
      {{"X2P"}, "normcalc-cli --help"},
      {{"-x2p"}, "normcalc-cli --help"},
      {{"--frob"}, "normcalc-cli --help"},
      {{"x2p", "--frob", "1"}, "normcalc-cli x2p --help"},
      {{"x2p", "1", "--frob=2"}, "normcalc-cli x2p --help"},
      {{"x2p", "--decimal-mark"}, "normcalc-cli x2p --help"},
      {{"x2p", "--decimal-mark", ""}, "normcalc-cli x2p --help"},
      {{"x2p", "--decimal-mark", ",,"}, "normcalc-cli x2p --help"},
      {{"x2p", "--decimal-mark", "，"}, "normcalc-cli x2p --help"},  // one character, three bytes
      {{"read", "--decimal-mark", ","}, "normcalc-cli read --help"},
      {{"write", "--strict"}, "normcalc-cli write --help"},
      {{"x2p", "--field", "0"}, "normcalc-cli x2p --help"},
      {{"x2p", "--field", "-1"}, "normcalc-cli x2p --help"},
      {{"x2p", "--field", "two"}, "normcalc-cli x2p --help"},
      {{"x2p", "--delimiter", "::"}, "normcalc-cli x2p --help"},
      {{"x2p", "--delimiter", "\n"}, "normcalc-cli x2p --help"},
      {{"table", "--digits", "0"}, "normcalc-cli table --help"},
      {{"table", "--digits", "16"}, "normcalc-cli table --help"},
      {{"table", "--format", "html"}, "normcalc-cli table --help"},
      {{"table", "1"}, "normcalc-cli table --help"},
      {{"table", "--field", "1"}, "normcalc-cli table --help"},
  };
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The standard input "1\n" is there so that a run that wrongly went on to convert would print
    // an answer and fail the empty-output check.
    const CliRun run = RunCli(c.args, "1\n");
    EXPECT_EQ(run.exitStatus, kUsageError);
    EXPECT_EQ(run.out, "");
    // Standard error must hold exactly three lines: the reason, the usage line, and the hint
    // naming the --help to try.
    const std::size_t reasonEnd = run.err.find('\n');
    ASSERT_NE(reasonEnd, std::string::npos);
    EXPECT_THAT(run.err.substr(0, reasonEnd), StartsWith("normcalc-cli: "));
    // The usage line of the command the help is for, then the pointer to it.
    const std::size_t usageEnd = run.err.find('\n', reasonEnd + 1);
    ASSERT_NE(usageEnd, std::string::npos);
    // Drops " --help", 7 characters, so "normcalc-cli x2p --help" becomes "normcalc-cli x2p", the
    // start of that command's usage line.
    const std::string command = c.helpCommand.substr(0, c.helpCommand.size() - 7);  // " --help"
    // The tool's own usage line names COMMAND, while a command's usage line names only its
    // options. The substring also takes the usage line's newline, which StartsWith ignores.
    EXPECT_THAT(run.err.substr(reasonEnd + 1, usageEnd - reasonEnd),
                StartsWith(command == "normcalc-cli" ? "Usage: normcalc-cli COMMAND [OPTIONS]"
                                                     : "Usage: " + command + " [OPTIONS]"));
    EXPECT_EQ(run.err.substr(usageEnd + 1), "Try '" + c.helpCommand + "' for more information.\n");
  }
}

// A line is sent and its answer read before the next line is sent, so each answer must be written
// out while standard input is still open, not held back until it ends.
TEST(NormalCli, AnswersEachLineBeforeTheNextOneArrives) {
  CliSession cli({"p2x"});
  cli.Send("0.25\n");
  EXPECT_EQ(cli.ReceiveLine(), "0.674491219192245");
  cli.Send("0.475\n0.0018\n");
  EXPECT_EQ(cli.ReceiveLine(), "1.95997183815153");
  EXPECT_EQ(cli.ReceiveLine(), "0.00451249645189664");
  EXPECT_EQ(cli.Finish(), 0);
}

// --help lists every statistics command by name, including the aliases pnorm, qnorm and the norm.*
// forms, and -h prints the same text.
TEST(NormalCli, HelpAndVersionFromAnyPlace) {
  const CliRun help = RunCli({"--help"});
  EXPECT_EQ(help.exitStatus, kSuccess);
  EXPECT_THAT(help.out, StartsWith("Usage: normcalc-cli COMMAND [OPTIONS] [TEXT ...]\n"));
  for (const char* name :
       {"pnorm", "qnorm", "norm.cdf", "norm.sf", "norm.ppf", "two-sided", "between", "table"}) {
    EXPECT_THAT(help.out, HasSubstr(name));
  }
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(RunCli({"-h"}).out, help.out);
  // It fits one 80 x 24 screen, one line per command under its group.
  std::vector<std::string> lines;
  // Splits the help at each '\n'; the line count and the widths below leave the newlines out.
  for (std::size_t at = 0; at < help.out.size();) {
    const std::size_t end = help.out.find('\n', at);
    lines.push_back(help.out.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_LE(lines.size(), 24u) << help.out;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_THAT(help.out, HasSubstr("\nStatistics (true values"));
  EXPECT_THAT(help.out, HasSubstr("\nThe calculator's conversions (table)"));
  EXPECT_THAT(help.out, HasSubstr("\n  critical   the z with"));
  EXPECT_THAT(help.out, HasSubstr("\nExample: "));

  // A --help after a text still gives that command's help with status 0, and -h before a text
  // gives the same help.
  const CliRun x2pHelp = RunCli({"x2p", "1", "--help"});
  EXPECT_EQ(x2pHelp.exitStatus, kSuccess);
  EXPECT_THAT(x2pHelp.out, StartsWith("Usage: normcalc-cli x2p [OPTIONS] [TEXT ...]\n"));
  EXPECT_EQ(RunCli({"x2p", "-h", "1"}).out, x2pHelp.out);
  EXPECT_THAT(RunCli({"read", "-h"}).out, HasSubstr("correctly rounded"));
  EXPECT_THAT(RunCli({"write", "-h"}).out,
              StartsWith("Usage: normcalc-cli write [OPTIONS] [VALUE ...]\n"));
  EXPECT_THAT(RunCli({"table", "--help"}).out, StartsWith("Usage: normcalc-cli table [OPTIONS]\n"));
  EXPECT_THAT(RunCli({"between", "--help"}).out,
              StartsWith("Usage: normcalc-cli between [OPTIONS] [A B ...]\n"));
  // table's --digits counts decimals, and its help says so.
  EXPECT_THAT(RunCli({"table", "--help"}).out, HasSubstr("decimals and not significant"));

  // --version answers the same way wherever it stands: alone, after a command and its text, or
  // before the command.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"x2p", "1", "--version"}, {"--version", "x2p"}}) {
    const CliRun version = RunCli(args);
    EXPECT_EQ(version.exitStatus, kSuccess);
    // NORMCALC_VERSION is a string literal joined to the text around it at compile time.
    EXPECT_EQ(version.out, "normcalc-cli " NORMCALC_VERSION "\n");
  }
}

}  // namespace
}  // namespace normcalc::cli_test
