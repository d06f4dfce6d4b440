// normcalc-cli where its streams or its input are out of the ordinary: a
// standard error that cannot be written, a standard output that is a full
// non-blocking pipe, files whose lines end in CR, and values on the command
// line that must not reach the terminal as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace normcalc::cli_test {
namespace {

// Exit statuses of a run: 0 when every line or argument converted, 1 when some line or argument
// failed but the run went on, 2 when an option was refused.
constexpr int kSuccess = 0;
constexpr int kSomeLineFailed = 1;
constexpr int kUsageError = 2;

// The whole standard-error text of a refused option: the reason, then the usage and help lines;
// table takes no operands, so its usage ends at [OPTIONS], while x2p's reads "normcalc-cli x2p
// [OPTIONS] [TEXT ...]".
std::string UsageError(const std::string& reason, const std::string& command) {
  const std::string operands = command == "table" ? "" : " [TEXT ...]";
  return "normcalc-cli: " + reason + "\nUsage: normcalc-cli " + command + " [OPTIONS]" + operands +
         "\nTry 'normcalc-cli " + command + " --help' for more information.\n";
}

TEST(NormalCliOutputFaults, AnUnwritableStandardErrorNeitherStopsNorAbortsTheRun) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    int exitStatus;
  };
  // Each case expects the output and status of a normal run: the overflowing second line still
  // leaves its empty line and makes the status 1, and the refused --field 0 gives 2 with no
  // output.
  const Case cases[] = {
      {{"x2p"}, "1\n2e4932\n0.74\n", "0.341344279839592\n\n0.270349535532154\n", kSomeLineFailed},
      {{"x2p", "--field", "0"}, "1\n", "", kUsageError},
      {{"x2p"}, "1\n", "0.341344279839592\n", kSuccess},
  };
  // Standard error is closed in one pass and on /dev/full in the other; no message can be checked,
  // so only standard output and the exit status are compared.
  for (const ErrorStream stream : {ErrorStream::kClosed, ErrorStream::kFull}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.args) + (stream == ErrorStream::kClosed
                                                           ? " with standard error closed"
                                                           : " with standard error on /dev/full"));
      const CliRun run = RunCliWithoutErrorStream(c.args, c.input, stream);
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.exitStatus, c.exitStatus);
    }
  }
}

TEST(NormalCliOutputFaults, ASlowReaderOfANonBlockingPipeGetsEveryLine) {
  // About 1.7 MB of answers, many times what the pipe holds.
  std::string input;
  // 100000 lines, "0.0" up to "0.99999", each of which converts, so the reference run must
  // succeed.
  for (int i = 0; i < 100000; ++i) input += "0." + std::to_string(i) + "\n";
  const CliRun reference = RunCli({"x2p"}, input);
  ASSERT_EQ(reference.exitStatus, kSuccess);
  // The reference run's output is the oracle: the slow reader of the non-blocking pipe must get
  // the same bytes, with nothing on standard error.
  const CliRun run = RunCliIntoSlowNonBlockingPipe({"x2p"}, input);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, kSuccess);
  // A plain comparison keeps a failure's message to the two sizes instead of printing megabytes of
  // answers.
  EXPECT_TRUE(run.out == reference.out)
      << "got " << run.out.size() << " bytes of " << reference.out.size();
}

TEST(NormalCliOutputFaults, LfCrLfAndALoneCrEndLinesAndAnAppendedLineKeepsItsEnd) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  // Without --append each answer ends in LF whatever ended its line; with --append a line keeps
  // its own end, CR, CR LF or LF, and a last line with no end gets LF, as in
  // "d,0.74,0.270349535532154\n".
  const Case cases[] = {
      {{"x2p"}, "1\r0.74\r", "0.341344279839592\n0.270349535532154\n"},
      {{"x2p", "--field", "2", "--delimiter", ",", "--append"},
       "a,1\rb,0.74\r",
       "a,1,0.341344279839592\rb,0.74,0.270349535532154\r"},
      {{"x2p", "--field", "2", "--delimiter", ",", "--append"},
       "a,1\r\nb,0.74\rc,1\nd,0.74",
       "a,1,0.341344279839592\r\nb,0.74,0.270349535532154\rc,1,0.341344279839592\n"
       "d,0.74,0.270349535532154\n"},
      {{"x2p", "--header", "--append", "--delimiter", ","},
       "z\r1\r",
       "z,x2p\r1,0.341344279839592\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " input " + ::testing::PrintToString(c.input));
    const CliRun run = RunCli(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, kSuccess);
  }
}

TEST(NormalCliOutputFaults, ValuesInMessagesAreEscapedAndCut) {
  const std::string longValue(100000, '7');  // near the most one argument may hold
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string err;
    int exitStatus;
  };
  // The escape byte shows as \x1B, a value over 40 bytes shows its first 40 and "...", and bytes
  // that are not shown as they are (C2 85, FF FE) appear as hexadecimal escapes.
  const Case cases[] = {
      {{"x2p", "--field", "\x1b[31mX"},
       "",
       UsageError("--field: takes a whole number from 1 to 1073741824, not \"\\x1B[31mX\"", "x2p"),
       kUsageError},
      {{"x2p", "--field", longValue},
       "",
       UsageError("--field: takes a whole number from 1 to 1073741824, not \"" +
                      std::string(40, '7') + "...\"",
                  "x2p"),
       kUsageError},
      {{"table", "--format", "x\xc2\x85y"},
       "",
       UsageError("--format: takes one of text, csv, markdown, not \"x\\xC2\\x85y\"", "table"),
       kUsageError},
      {{"table", "--digits", "\xff\xfe"},
       "",
       UsageError("--digits: takes a whole number from 1 to 15, not \"\\xFF\\xFE\"", "table"),
       kUsageError},
      // Stray continuation bytes show as bytes, not as an empty text.
      {{"table", "--format", std::string(50, '\x80')},
       "",
       UsageError(
           "--format: takes one of text, csv, markdown, not \"" +
               [] {
                 // Forty escapes for the forty bytes kept of the fifty 0x80 bytes; the rest is cut
                 // to "...".
                 std::string escaped;
                 for (int i = 0; i < 40; ++i) escaped += "\\x80";
                 return escaped;
               }() +
               "...\"",
           "table"),
       kUsageError},
      // A NUL before a digit is not written so that it reads as an octal escape.
      {{"write"},
       std::string("\0"
                   "1\n",
                   3),
       "normcalc-cli: line 1: \"\\x001\": VALUE is neither a decimal number nor 0x with 16 "
       "hexadecimal digits.\n",
       kSomeLineFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun run = RunCli(c.args, c.input);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exitStatus, c.exitStatus);
  }
}

TEST(NormalCliOutputFaults, WriteRefusesInfinityAndNanAsDecimalValues) {
  const std::string refused =
      "VALUE is neither a decimal number nor 0x with 16 hexadecimal digits.";
  // Spellings of infinity and NaN in several cases, with and without sign or payload.
  const std::vector<std::string> values = {"infinity", "-INFINITY", "inf",
                                           "nan(123)", "-nan",      "NaN"};
  std::vector<std::string> args = {"write"};
  args.insert(args.end(), values.begin(), values.end());
  // The hexadecimal pattern of positive infinity is accepted, so the run goes on and answers it.
  args.push_back("0x7FF0000000000000");
  const CliRun run = RunCli(args);
  // Each refused value leaves an empty line, six in all, before the "INF" of the last argument.
  EXPECT_EQ(run.out, std::string(values.size(), '\n') + "INF\n");
  std::string err;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Arguments are numbered from 1 in the order given, so each message names its value's place.
    err += "normcalc-cli: argument " + std::to_string(i + 1) + ": \"" + values[i] +
           "\": " + refused + "\n";
  }
  EXPECT_EQ(run.err, err);
  EXPECT_EQ(run.exitStatus, kSomeLineFailed);
}

}  // namespace
}  // namespace normcalc::cli_test
