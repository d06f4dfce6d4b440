// normcalc-cli's command lines, each with its standard input and the exact
// standard output, standard error and exit status it must give: the option
// forms, the texts it must not take for options, the marks it refuses, the
// statistics commands, --strict and the column options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands.h"
#include "run_cli.h"

namespace normcalc::cli_test {
namespace {

struct CommandLineCase {
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int exitStatus;
};

const std::string kOverflow = "浮動小数点数のオーバーフロー. (floating-point overflow)";
const std::string kInvalidOp = "不正な浮動小数点数演算命令. (invalid floating-point operation)";

// A command's usage line, or the tool's for an empty name, with the operands
// its declaration reads.
std::string UsageLine(const std::string& command) {
  if (command.empty()) return "Usage: normcalc-cli COMMAND [OPTIONS] [TEXT ...]";
  const std::string_view operands = cli::OperandsText(cli::Command(command).reads);
  return "Usage: normcalc-cli " + command + " [OPTIONS]" +
         (operands.empty() ? "" : " " + std::string(operands));
}

std::string UsageError(const std::string& reason, const std::string& command) {
  return "normcalc-cli: " + reason + "\n" + UsageLine(command) + "\nTry 'normcalc-cli " +
         (command.empty() ? "" : command + " ") + "--help' for more information.\n";
}

// counted names the lines too: "2 arguments (1, 4) have".
std::string Doubtful(const std::string& counted) {
  return "normcalc-cli: " + counted +
         " the table's answer from where it holds fewer than three correct significant digits "
         "or from beyond its last row: without --table the answers are the true values.\n";
}

std::string NotANumber(const std::string& counted, const std::string& na) {
  return "normcalc-cli: " + counted + " not a number (or not a probability) and got \"" + na +
         "\".\n";
}

// A run in which every text was not a number.
std::string NothingRead(const std::string& counted, const std::string& na) {
  return "normcalc-cli: " + counted + " not a number (or not a probability) and got \"" + na +
         "\": nothing could be read.\n";
}

std::string RefusedMark(const std::string& quoted, const std::string& reason) {
  return UsageError("--decimal-mark: " + quoted + " cannot be the mark: " + reason, "x2p");
}

void ExpectCases(const std::vector<CommandLineCase>& cases) {
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " input " + ::testing::PrintToString(c.input));
    const CliRun run = RunCli(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.exitStatus);
  }
}

TEST(NormalCliCommandLine, DecimalMarkIsNeverAByteThatReadsAsPartOfANumberOrALine) {
  ExpectCases({
      // 0.5 written with the mark "5" would read back as 5191461995503053.
      {{"x2p", "--decimal-mark", "5", "0.5"},
       "",
       "",
       RefusedMark("\"5\"", "a digit would read as part of the number"),
       2},
      {{"x2p", "--decimal-mark", "E", "0.000001"},
       "",
       "",
       RefusedMark("\"E\"", "an exponent mark would read as part of the number"),
       2},
      {{"x2p", "--decimal-mark", "e", "1"},
       "",
       "",
       RefusedMark("\"e\"", "an exponent mark would read as part of the number"),
       2},
      {{"x2p", "--decimal-mark", "+", "1"},
       "",
       "",
       RefusedMark("\"+\"", "a sign would read as part of the number"),
       2},
      {{"x2p", "--decimal-mark=-", "1"},
       "",
       "",
       RefusedMark("\"-\"", "a sign would read as part of the number"),
       2},
      {{"x2p", "--decimal-mark", " ", "1"},
       "",
       "",
       RefusedMark("\" \"", "a blank would split the number"),
       2},
      {{"x2p", "--decimal-mark", "\t", "1"},
       "",
       "",
       RefusedMark("\"\\t\"", "a blank would split the number"),
       2},
      {{"x2p", "--decimal-mark", "\n", "1"},
       "",
       "",
       RefusedMark("\"\\n\"", "a control character would break the line"),
       2},
      {{"x2p", "--decimal-mark", "\x7F", "1"},
       "",
       "",
       RefusedMark("\"\\x7F\"", "a control character would break the line"),
       2},
      {{"x2p", "--decimal-mark", "\xC3", "1"},
       "",
       "",
       RefusedMark("\"\\xC3\"", "it is not a single ASCII character"),
       2},
      {{"x2p", "--decimal-mark", "，", "1"},
       "",
       "",
       UsageError("--decimal-mark: takes one ASCII character or 'locale', not \"，\"", "x2p"),
       2},
      {{"x2p", "--decimal-mark", "_", "0.5"}, "", "0_191461995503053\n", "", 0},
      {{"write", "--decimal-mark", "'", "2.5", "1E-5"}, "", "2'5\n1E-5\n", "", 0},
  });
}

TEST(NormalCliCommandLine, OptionsStandAnywhereBeforeTheDoubleDashAndOneDashWordsAreTexts) {
  ExpectCases({
      {{"x2p", "1", "--decimal-mark", ","}, "", "0,341344279839592\n", "", 0},
      {{"x2p", "--decimal-mark=,", "1"}, "", "0,341344279839592\n", "", 0},
      {{"p2x", "0.475", "--decimal-mark", ",", "0.25"},
       "",
       "1,95997183815153\n0,674491219192245\n",
       "",
       0},
      // The last mark given counts.
      {{"x2p", "--decimal-mark", ",", "1", "--decimal-mark", "."},
       "",
       "0.341344279839592\n",
       "",
       0},
      // Words with one dash, digit or not, are texts in their place.
      {{"x2p", "-1.96", "-INF", "-.5", "-", "- 5", "-x", "1"},
       "",
       "0\n0\n0\n0\n0\n0\n0.341344279839592\n",
       "",
       0},
      {{"x2p", "0.74", "-NAN", "1"},
       "",
       "0.270349535532154\n\n0.341344279839592\n",
       "normcalc-cli: argument 2: \"-NAN\": " + kInvalidOp + "\n",
       1},
      // Command names among the texts are texts.
      {{"x2p", "read", "p2x", "1"}, "", "0\n0\n0.341344279839592\n", "", 0},
      // After "--" nothing is an option, "--" included.
      {{"x2p", "1", "--", "--decimal-mark", "-h", "--", "--version"},
       "",
       "0.341344279839592\n0\n0\n0\n0\n",
       "",
       0},
      {{"x2p", "--"}, "0.74\n", "0.270349535532154\n", "", 0},
  });
}

TEST(NormalCliCommandLine, WriteTakesTheBlanksSignAndCarriageReturnThatX2pTakes) {
  ExpectCases({
      {{"write", "+1", " 1", "1 ", "\t+2.5\r", " 0x3FF0000000000000 "},
       "",
       "1\n1\n1\n2.5\n1\n",
       "",
       0},
      {{"write"}, "0.5\r\n 0x3FE0000000000000\r\n+1e-5\n", "0.5\n0.5\n1E-5\n", "", 0},
      {{"write", "+-1", "+0x3FF0000000000000"},
       "",
       "\n\n",
       "normcalc-cli: argument 1: \"+-1\": VALUE is neither a decimal number nor 0x with 16 "
       "hexadecimal digits.\n"
       "normcalc-cli: argument 2: \"+0x3FF0000000000000\": VALUE is neither a decimal number nor "
       "0x with 16 hexadecimal digits.\n",
       1},
  });
}

TEST(NormalCliCommandLine, FailureMessageShowsTheTextEscapedAndShortened) {
  ExpectCases({
      // From the first non-blank byte; control bytes, quotes and backslashes escaped.
      {{"x2p"},
       "  2e4932\t\x01\"\\\n",
       "\n",
       "normcalc-cli: line 1: \"2e4932\\t\\x01\\\"\\\\\": " + kOverflow + "\n",
       1},
      // Past 40 bytes the text is cut, never inside a UTF-8 character: here
      // the 40th byte is the first of "é", so 39 bytes are shown.
      {{"p2x"},
       "2e4932" + std::string(33, 'x') + "é and more\n",
       "\n",
       "normcalc-cli: line 1: \"2e4932" + std::string(33, 'x') + "...\": " + kOverflow + "\n",
       1},
      {{"x2p", "+NAN"}, "", "\n", "normcalc-cli: argument 1: \"+NAN\": " + kInvalidOp + "\n", 1},
  });
}

TEST(NormalCliCommandLine, StatisticsConventionsAreOneRoundingFromTheTablesAnswer) {
  // X keys of rows 2 and 3989, whose P the table holds exactly (0.00893187866566
  // and 0.49996719678728). The expected doubles are 0.5 + P, 0.5 - P and
  // 2 * (0.5 - P) taken exactly, rounded to 64 bits and then to 53 (exact
  // rational arithmetic), written as write writes those bit patterns:
  //   0.5 + P(row 2)    0x3FE0492B81D858E2    0.5 - P(row 2)    0x3FDF6DA8FC4F4E3D
  //   0.5 + P(row 3989) 0x3FEFFFBB34E8C5F4    0.5 - P(row 3989) 0x3F0132C5CE832000
  //   2(0.5 - P(row 2)) 0x3FEF6DA8FC4F4E3D
  ExpectCases({
      // Infinities give the limits; 4 lies beyond the last row, and -INF's
      // limit is exact, so only "4" is counted.
      {{"cdf", "--table", "0.02239170599309", "-0.02239170599309", "0", "-0", "+INF", "-INF", "4"},
       "",
       "0.50893187866566\n0.49106812133434\n0.5\n0.5\n1\n0\n0.99996719678728\n",
       Doubtful("1 argument (7) has"),
       0},
      {{"sf", "--table", "0.02239170599309", "-0.02239170599309", "0", "+INF", "-INF"},
       "",
       "0.49106812133434\n0.50893187866566\n0.5\n0\n1\n",
       "",
       0},
      {{"two-sided", "--table", "0.02239170599309", "-0.02239170599309", "0", "-INF"},
       "",
       "0.98213624266868\n0.98213624266868\n1\n0\n",
       "",
       0},
      // PToX(0.475) = 1.95997183815153 and PToX(0.25) = 0.674491219192245 are
      // the table's check values; 0.975 - 0.5 and 0.5 - 0.025 are the double 0.475.
      {{"ppf", "--table", "0.975", "0.025", "0.75", "0.25", "0.5", "1", "0", "2", "-1"},
       "",
       "1.95997183815153\n-1.95997183815153\n0.674491219192245\n-0.674491219192245\n0\n"
       "INF\n-INF\nNA\nNA\n",
       NotANumber("2 arguments were", "NA"),
       0},
      // The table's floor at 6 is 33,000 times the true tail: counted, exit 0.
      {{"sf", "--table", "6", "1.96"},
       "",
       "3.28032127199784E-5\n0.0249983539156735\n",
       Doubtful("1 argument (1) has"),
       0},
      {{"sf", "--accurate", "6", "1.96", "-Inf"},
       "",
       "9.86587645037698E-10\n0.0249978951482204\n1\n",
       "",
       0},
      {{"sf", "--table", "--strict", "6", "1"},
       "",
       "\n0.158655720160408\n",
       "normcalc-cli: argument 1: \"6\": the table's answer holds fewer than three correct "
       "significant digits here (--strict); without --table the answer is the true value.\n",
       1},
      {{"ppf", "--accurate", "1e-300", "0.025"},
       "",
       "-37.0470962993612\n-1.95996398454005\n",
       "",
       0},
      {{"isf", "--table", "0.025", "1e-6"},
       "",
       "1.95997183815153\n3.98466366361372\n",
       Doubtful("1 argument (2) has"),
       0},
      {{"pdf", "--accurate", "0", "1"}, "", "0.398942280401433\n0.241970724519143\n", "", 0},
      // Not a number is NA (or --na's text), counted; a byte-order mark is skipped.
      {{"cdf", "--table", "--na", "?"},
       "\xEF\xBB\xBF"
       "1.96\nNA\n\nnan\n\"1.96\"\n1.96x\ninf\n",
       "0.975001646084326\n?\n?\n?\n?\n?\n1\n",
       NotANumber("5 lines were", "?"),
       0},
      {{"cdf", "--strict", "NA"},
       "",
       "\n",
       "normcalc-cli: argument 1: \"NA\": not a number (--strict)\n",
       1},
      {{"cdf", "--table", "--decimal-mark", ",", "0.02239170599309"},
       "",
       "0,50893187866566\n",
       "",
       0},
      {{"ppf", "--table"},
       "-NAN\n0.75\n",
       "NA\n0.674491219192245\n",
       NotANumber("1 line was", "NA"),
       0},
      {{"two-sided", "+NAN"}, "", "NA\n", NothingRead("1 argument was", "NA"), 1},
  });
}

TEST(NormalCliCommandLine, StrictFailsATextThatIsNotOneNumberAsAWhole) {
  const std::string kStrictNumber = " (--strict)\n";
  ExpectCases({
      {{"x2p", "--strict", "1", " 1.5 ", "1.5\r", "1e", "+INF", "-0.5", ".5"},
       "",
       "0.341344279839592\n0.433192332768488\n0.433192332768488\n0.341344279839592\n"
       "0.49996719678728\n0\n0.191461995503053\n",
       "",
       0},
      {{"x2p", "--strict"},
       "1,96\nabc\n\n-\n+INFINITY\n1e5x\n0x1A\n1.2.3\n1 2\n",
       "\n\n\n\n\n\n\n\n\n",
       "normcalc-cli: line 1: \"1,96\": a number followed by \",96\"" + kStrictNumber +
           "normcalc-cli: line 2: \"abc\": not a number" + kStrictNumber +
           "normcalc-cli: line 3: \"\": not a number" + kStrictNumber +
           "normcalc-cli: line 4: \"-\": not a number" + kStrictNumber +
           "normcalc-cli: line 5: \"+INFINITY\": a number followed by \"INITY\"" + kStrictNumber +
           "normcalc-cli: line 6: \"1e5x\": a number followed by \"x\"" + kStrictNumber +
           "normcalc-cli: line 7: \"0x1A\": a number followed by \"x1A\"" + kStrictNumber +
           "normcalc-cli: line 8: \"1.2.3\": a number followed by \".3\"" + kStrictNumber +
           "normcalc-cli: line 9: \"1 2\": a number followed by \" 2\"" + kStrictNumber,
       1},
      // The reader takes 32767 characters: one more and the text is not read whole.
      {{"x2p", "--strict"},
       "1" + std::string(32766, '0') + "\n1" + std::string(32767, '0') + "\n",
       "0.49996719678728\n\n",
       "normcalc-cli: line 2: \"1" + std::string(39, '0') +
           "...\": longer than the 32767 characters the number reader takes" + kStrictNumber,
       1},
      {{"read", "--strict", "0.1 "}, "", "0x3FB999999999999A\t0.1\n", "", 0},
      {{"ppf", "--table", "--strict", "0.975"}, "", "1.95997183815153\n", "", 0},
      // A number that fails anyway fails as it would without --strict.
      {{"p2x", "--strict", "2e4932"},
       "",
       "\n",
       "normcalc-cli: argument 1: \"2e4932\": " + kOverflow + "\n",
       1},
  });
}

TEST(NormalCliCommandLine, FieldAppendAndHeaderWorkOnColumns) {
  ExpectCases({
      {{"x2p", "--field", "2"},
       "a\t1\tb\nc\t0.74\n\t\nonly\n",
       "0.341344279839592\n0.270349535532154\n0\n\n",
       "normcalc-cli: line 4: \"only\": has no field 2.\n",
       1},
      {{"x2p", "--field", "2", "--delimiter", ":", "a:1"}, "", "0.341344279839592\n", "", 0},
      {{"p2x", "--append"},
       "0.25\n0.475\n",
       "0.25\t0.674491219192245\n0.475\t1.95997183815153\n",
       "",
       0},
      // A failed line keeps its columns, with an empty answer.
      {{"x2p", "--append", "--delimiter", ","},
       "2e4932\n1\n",
       "2e4932,\n1,0.341344279839592\n",
       "normcalc-cli: line 1: \"2e4932\": " + kOverflow + "\n",
       1},
      // A CR LF line keeps its ending after the new column.
      {{"cdf", "--table", "--field", "1", "--delimiter", ",", "--append", "--header"},
       "z,label\r\n0.02239170599309,a\r\n-0.02239170599309,b\r\n",
       "z,label,cdf\r\n0.02239170599309,a,0.50893187866566\r\n-0.02239170599309,b,0."
       "49106812133434\r\n",
       "",
       0},
      {{"x2p", "--header"}, "X\n1\n", "x2p\n0.341344279839592\n", "", 0},
      {{"two-sided", "--header", "--append", "--field", "2"},
       "name\tz\nA\t0\n",
       "name\tz\ttwo-sided\nA\t0\t1\n",
       "",
       0},
      {{"x2p", "--append", "--decimal-mark", ",", "1"}, "", "1\t0,341344279839592\n", "", 0},
      // The answer's mark must not split its own column.
      {{"x2p", "--append", "--delimiter", ",", "--decimal-mark", ","},
       "1\n",
       "",
       UsageError("--decimal-mark and --delimiter are both \",\": the appended answer would split "
                  "into two fields",
                  "x2p"),
       2},
      {{"x2p", "--strict", "--field", "2", "--delimiter", ","},
       "a,1.5\r\nb,1.5x\r\n",
       "0.433192332768488\n\n",
       "normcalc-cli: line 2: \"1.5x\": a number followed by \"x\" (--strict)\n",
       1},
  });
}

// With --decimal-mark, a file written with that mark reads back: the
// statistics commands take the mark as a point, and "." still works. The
// calculator's commands read as the calculator does, "1,96" as 1.
TEST(NormalCliCommandLine, StatisticsCommandsReadTheDecimalMarkAsAPoint) {
  ExpectCases({
      {{"cdf", "--table", "--decimal-mark", ",", "1,96", "1.96", " 1,96 ", "1,2,3"},
       "",
       "0,975001646084326\n0,975001646084326\n0,975001646084326\nNA\n",
       NotANumber("1 argument was", "NA"),
       0},
      // R: pnorm(1.96) = 0.9750021048517795.
      {{"cdf", "--accurate", "--decimal-mark", ",", "1,96"}, "", "0,97500210485178\n", "", 0},
      {{"ppf", "--table", "--decimal-mark", ";"},
       "0;975\n1;5\n",
       "1;95997183815153\nNA\n",
       NotANumber("1 line was", "NA"),
       0},
      {{"cdf", "--table", "--strict", "--decimal-mark", ",", "1,96", "1,9,6"},
       "",
       "0,975001646084326\n\n",
       "normcalc-cli: argument 2: \"1,9,6\": not a number (--strict)\n",
       1},
      {{"x2p", "--decimal-mark", ",", "1,96"}, "", "0,341344279839592\n", "", 0},
      {{"x2p", "--decimal-mark", ",", "--strict", "1,96"},
       "",
       "\n",
       "normcalc-cli: argument 1: \"1,96\": a number followed by \",96\" (--strict)\n",
       1},
  });
}

// P(A < Z < B) = cdf(B) - cdf(A) on the table: 2 x2p(1.96) = 0.950003292168653,
// 2 x2p(1) = 0.682688559679185. Its honesty is the other commands': beyond
// the last row, or under 2.026e-3 where two tables' errors add up, counted.
TEST(NormalCliCommandLine, BetweenGivesTheProbabilityOfAnIntervalAndSaysWhenTheTableDoesNotHold) {
  ExpectCases({
      // An infinite end is one tail, the table's sf(0) and cdf(0) = 0.5; an
      // empty interval is 0.
      {{"between", "--table", "-1.96", "1.96", "0", "inf", "-INF", "0", "1", "-1", "2", "2"},
       "",
       "0.950003292168653\n0.5\n0.5\n0\n0\n",
       "",
       0},
      // R: pnorm(1.96) - pnorm(-1.96) and pnorm(-5).
      {{"between", "--accurate", "-1.96", "1.96", "5", "inf", "-inf", "inf"},
       "",
       "0.950004209703559\n2.86651571879194E-7\n1\n",
       "",
       0},
      // cdf(5) - cdf(3.5), each rounded to a double first, as the table path does.
      {{"between", "--table", "-5", "5", "3.5", "5"},
       "",
       "0.99993439357456\n0.000200362464702453\n",
       Doubtful("2 pairs of arguments (1 and 2, 3 and 4) have"),
       0},
      {{"between", "--table", "--strict", "3.5", "5", "-1", "1"},
       "",
       "\n0.682688559679185\n",
       "normcalc-cli: arguments 1 and 2: \"3.5 5\": the table's answer holds fewer than three "
       "correct significant digits here (--strict); without --table the answer is the true "
       "value.\n",
       1},
      {{"between", "1"},
       "",
       "",
       UsageError("between takes its arguments in pairs A B, but the last, \"1\", has no B",
                  "between"),
       2},
      // A line holds A and B apart by blanks; anything else is NA.
      {{"between", "--table", "--decimal-mark", ","},
       "-1,96 1,96\n  -1\t1 \n1\nx 1\n-1 1 2\n",
       "0,950003292168653\n0,682688559679185\nNA\nNA\nNA\n",
       NotANumber("3 lines were", "NA"),
       0},
      // With --field N, fields N and N + 1; each argument is then a line.
      {{"between", "--table", "--field", "2", "--delimiter", ",", "--append", "a,-1,1", "b,1"},
       "",
       "a,-1,1,0.682688559679185\nb,1,\n",
       "normcalc-cli: argument 2: \"b,1\": has no field 3.\n",
       1},
  });
}

// X is the standard score (X - M) / S: cdf at 130 of N(100, 15^2) is cdf(2),
// 0.5 + x2p(2); ppf gives M + S z, 100 + 15 * 1.95997183815153.
TEST(NormalCliCommandLine, MeanAndSdMakeEachXAStandardScore) {
  ExpectCases({
      {{"cdf", "--table", "--mean", "100", "--sd", "15", "130", "100", "-inf"},
       "",
       "0.97724939873409\n0.5\n0\n",
       "",
       0},
      {{"ppf", "--table", "--mean=100", "--sd=15", "0.975", "0", "1"},
       "",
       "129.399577572273\n-INF\nINF\n",
       "",
       0},
      {{"isf", "--table", "--mean", "100", "--sd", "15", "0.025"}, "", "129.399577572273\n", "", 0},
      // The density is spread over S: dnorm(100, 100, 15) = 0.3989422804014327 / 15.
      {{"pdf", "--accurate", "--mean", "100", "--sd", "15", "100"},
       "",
       "0.0265961520267622\n",
       "",
       0},
      {{"between", "--table", "--mean", "100", "--sd", "15", "70", "130"},
       "",
       "0.954498797468181\n",
       "",
       0},
      {{"sf", "--mean", "-1e300", "--sd", "1e-300", "0"}, "", "0\n", "", 0},
      {{"cdf", "--sd", "0", "1"},
       "",
       "",
       UsageError("--sd: takes a number above 0 such as 15 or 0.5, not \"0\"", "cdf"),
       2},
      {{"cdf", "--sd", "inf", "1"},
       "",
       "",
       UsageError("--sd: takes a number above 0 such as 15 or 0.5, not \"inf\"", "cdf"),
       2},
      {{"sf", "--mean", "1e400", "1"},
       "",
       "",
       UsageError("--mean: takes a finite number such as 100 or -2.5, not \"1e400\"", "sf"),
       2},
      {{"x2p", "--mean", "1", "1"}, "", "", UsageError("x2p has no option \"--mean\"", "x2p"), 2},
  });
}

// --digits N rounds as printf's "%.Ng" (Python's '%.*g' gives the same digits
// for each value here), in the calculator's layout and with the tool's mark.
TEST(NormalCliCommandLine, DigitsRoundsAsPrintfAndKeepsTheToolsLayout) {
  ExpectCases({
      // 0.25 is a tie, to even; 0.35 lies below its decimal text.
      {{"write", "--digits", "1", "0.25", "0.35", "12", "0.000123"},
       "",
       "0.2\n0.3\n1E1\n0.0001\n",
       "",
       0},
      {{"write", "--digits", "5", "100000", "123456", "-0.000012345"},
       "",
       "1E5\n1.2346E5\n-1.2345E-5\n",
       "",
       0},
      {{"write", "--digits", "17", "0.1", "4.9e-324", "0x7FF0000000000000", "0x8000000000000000"},
       "",
       "0.10000000000000001\n4.9406564584124654E-324\nINF\n0\n",
       "",
       0},
      {{"write", "--digits", "2", "--decimal-mark", ",", "0.125"}, "", "0,12\n", "", 0},
      // 15 digits are the calculator's own text.
      {{"x2p", "--digits", "15", "1", "0.74"}, "", "0.341344279839592\n0.270349535532154\n", "", 0},
      {{"x2p", "--digits", "17", "1"}, "", "0.34134427983959242\n", "", 0},
      {{"p2x", "--digits", "4", "0.475"}, "", "1.96\n", "", 0},
      {{"sf", "--table", "--digits", "3", "1.96", "6"},
       "",
       "0.025\n3.28E-5\n",
       Doubtful("1 argument (2) has"),
       0},
      {{"cdf", "--digits", "4", "--na", "?", "1.96", "NA"},
       "",
       "0.975\n?\n",
       NotANumber("1 argument was", "?"),
       0},
      {{"read", "--digits", "17", "0.1"}, "", "0x3FB999999999999A\t0.10000000000000001\n", "", 0},
      {{"x2p", "--digits", "18", "1"},
       "",
       "",
       UsageError("--digits: takes a whole number from 1 to 17, not \"18\"", "x2p"),
       2},
  });
}

// Usage errors name the option and what it lacks, and show the usage line.
TEST(NormalCliCommandLine, UsageErrorsSayWhatWasWrongInPlainWords) {
  std::string commands;
  for (const cli::CommandDeclaration& command : cli::Commands()) {
    commands += (commands.empty() ? "; the commands are " : ", ") + std::string(command.name);
  }
  ExpectCases({
      {{}, "", "", UsageError("no command given" + commands, ""), 2},
      {{"x2q"}, "", "", UsageError("unknown command \"x2q\"" + commands, ""), 2},
      {{"x2p", "--field"}, "", "", UsageError("--field needs a value (--field N)", "x2p"), 2},
      {{"table", "--format"},
       "",
       "",
       UsageError("--format needs a value (--format FORMAT)", "table"),
       2},
      // The option after it is not taken for its value.
      {{"cdf", "--na", "--accurate", "1"},
       "",
       "",
       UsageError("--na needs a value (--na TEXT) before the option \"--accurate\"; a value that "
                  "begins with -- is given as --na=VALUE",
                  "cdf"),
       2},
      {{"cdf", "--na=--", "NA"}, "", "--\n", NothingRead("1 argument was", "--"), 1},
      {{"cdf", "--na=", "NA"}, "", "\n", NothingRead("1 argument was", ""), 1},
      {{"cdf", "--strict=no", "NA"},
       "",
       "",
       UsageError("--strict takes no value, but was given \"no\"", "cdf"),
       2},
  });
}

// The statistics commands of version 2: true values by default, the table's
// answers with --table and where they stop holding, what is not wholly a
// number, and a run that could read nothing. The true values are R's (pnorm,
// qnorm, dnorm) to the 15 digits written.
TEST(NormalCliCommandLine, StatisticsCommandsOfVersion2) {
  const std::string doubtfulEnd =
      " the table's answer from where it holds fewer than three correct significant digits "
      "or from beyond its last row: without --table the answers are the true values.\n";
  ExpectCases({
      // pnorm(4, 5, 6, lower.tail = FALSE): 3.167124183311992e-05,
      // 2.866515718791939e-07, 9.865876450376981e-10.
      {{"sf", "4", "5", "6"},
       "",
       "3.16712418331199E-5\n2.86651571879194E-7\n9.86587645037698E-10\n",
       "",
       0},
      // qnorm(0.975) = 1.959963984540054, pnorm(1.96) = 0.9750021048517795,
      // dnorm(0) = 0.3989422804014327, pnorm(5) - pnorm(4) = 3.138459026124073e-05,
      // qnorm(1e-10) = -6.361340902404056.
      {{"ppf", "0.975", "1e-10"}, "", "1.95996398454005\n-6.36134090240406\n", "", 0},
      {{"cdf", "1.96"}, "", "0.97500210485178\n", "", 0},
      {{"pdf", "0"}, "", "0.398942280401433\n", "", 0},
      {{"between", "4", "5"}, "", "3.13845902612407E-5\n", "", 0},
      // --accurate asked for the true values in 1.0.0 and changes nothing.
      {{"sf", "--accurate", "6"}, "", "9.86587645037698E-10\n", "", 0},
      // The table's answers name the first five doubtful arguments or lines.
      {{"sf", "--table", "1", "4", "5", "6", "7", "8", "9", "1"},
       "",
       "0.158655720160408\n3.28032127199784E-5\n3.28032127199784E-5\n3.28032127199784E-5\n"
       "3.28032127199784E-5\n3.28032127199784E-5\n3.28032127199784E-5\n0.158655720160408\n",
       "normcalc-cli: 6 arguments (2, 3, 4, 5, 6, ...) have" + doubtfulEnd,
       0},
      {{"cdf", "--table"},
       "0\n-4\n-5\n",
       "0.5\n3.28032127199784E-5\n3.28032127199784E-5\n",
       "normcalc-cli: 2 lines (2, 3) have" + doubtfulEnd,
       0},
      // A text that is not wholly one number is NA, with the table too.
      {{"sf", "1.96e", "1.96e+", "1.96"},
       "",
       "NA\nNA\n0.0249978951482204\n",
       NotANumber("2 arguments were", "NA"),
       0},
      {{"sf", "--table", "1.96e", "1.96e+", "nan(1)", "1.96"},
       "",
       "NA\nNA\nNA\n0.0249983539156735\n",
       NotANumber("3 arguments were", "NA"),
       0},
      // Nothing could be read (a UTF-16 file): exit status 1.
      {{"cdf"},
       std::string("\xFF\xFE"
                   "1\0\n\0",
                   6),
       "NA\nNA\n",
       NothingRead("2 lines were", "NA"),
       1},
      // x2p is the calculator's, as ever.
      {{"x2p", "1.96e"}, "", "0.475001646084327\n", "", 0},
      // --log: natural logs, true far beyond the double's range. The expected
      // values are mpmath's at 40 digits (log of erfc(x / sqrt 2) / 2, and
      // the root of it for the quantiles), rounded to 15.
      {{"sf", "--log", "40", "1e10"}, "", "-804.608442013754\n-5E19\n", "", 0},
      {{"cdf", "--log", "-40", "3"}, "", "-804.608442013754\n-0.00135080996474819\n", "", 0},
      {{"two-sided", "--log", "10"}, "", "-52.5381379699525\n", "", 0},
      {{"pdf", "--log", "3"}, "", "-5.41893853320467\n", "", 0},
      {{"between", "--log", "4", "5", "5", "4"}, "", "-10.3691935415217\n-INF\n", "", 0},
      // A quantile reads ln Q, which must be 0 or below.
      {{"ppf", "--log", "-804.608442013754", "0.5"},
       "",
       "-40\nNA\n",
       NotANumber("1 argument was", "NA"),
       0},
      {{"isf", "--log", "-50"}, "", "9.67482528361236\n", "", 0},
      {{"sf", "--log", "--table", "1"},
       "",
       "",
       UsageError("--log and --table cannot be given together: the table's answers hold three "
                  "digits only where a probability is far from 0, and a log is for the tails",
                  "sf"),
       2},
      // critical: the two-sided z for a confidence level, a percentage with %.
      {{"critical", "0.95", "95%", "99.9%", "0", "1", "1.5", "95"},
       "",
       "1.95996398454005\n1.95996398454005\n3.29052673149189\n0\nINF\nNA\nNA\n",
       NotANumber("2 arguments were", "NA"),
       0},
      {{"critical", "--one-sided", "0.95", "95e0%"},
       "",
       "1.64485362695147\n1.64485362695147\n",
       "",
       0},
      {{"cdf", "--mean-field", "2", "1"},
       "",
       "",
       UsageError("--mean-field needs --field: a line's mean and sd are fields beside its value",
                  "cdf"),
       2},
      {{"critical", "--table", "0.95"},
       "",
       "",
       UsageError("critical has no option \"--table\"", "critical"),
       2},
  });
}

// Arguments hold no line of titles: --header writes one, and every argument
// is converted.
TEST(NormalCliCommandLine, HeaderWithArgumentsWritesTitlesAndConvertsEveryArgument) {
  ExpectCases({
      {{"x2p", "--append", "--header", "1", "2"},
       "",
       "\tx2p\n1\t0.341344279839592\n2\t0.47724939873409\n",
       "",
       0},
      {{"x2p", "--header", "1"}, "", "x2p\n0.341344279839592\n", "", 0},
      {{"between", "--table", "--append", "--header", "--delimiter", ",", "-1", "1"},
       "",
       ",,between\n-1,1,0.682688559679185\n",
       "",
       0},
  });
}

}  // namespace
}  // namespace normcalc::cli_test
