// Texts and options chosen to break the tool's output or disguise its
// messages: whatever a line or --na holds, a table written with --append or
// --header stays one CSV record per input line with the input's fields and
// the answer's; an option that would break the table is refused with its
// reason; and a message shows an invisible format character as an escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "csv_record.h"
#include "run_cli.h"

namespace normcalc::cli_test {
namespace {

using normcalc::test::CsvRecord;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> SplitAtTabs(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t tab; (tab = text.find('\t', at)) != std::string::npos; at = tab + 1) {
    parts.push_back(text.substr(at, tab - at));
  }
  parts.push_back(text.substr(at));
  return parts;
}

// The numbers of the lines whose failure a run reported.
std::vector<std::size_t> FailedLines(const std::string& err) {
  constexpr std::string_view kPrefix = "normcalc-cli: line ";
  std::vector<std::size_t> numbers;
  for (const std::string& message : Lines(err)) {
    if (message.starts_with(kPrefix)) numbers.push_back(std::stoul(message.substr(kPrefix.size())));
  }
  return numbers;
}

struct TableCase {
  std::vector<std::string> args;  // the command and its options, without --append and --header
  char delimiter;
  std::string input;                // lines, each a CSV record with this delimiter
  std::vector<std::string> titles;  // the answer's columns' titles
};

// Each case runs plain (the oracle for every line's answer, written as it
// is), then with --append, --append --header and --header; every output line
// must read as one record whose fields are the input line's (with --append)
// and then the answer's columns, as the plain run wrote them, or as many
// empty fields for a line that failed.
TEST(NormalCliHostileText, EveryLineOfATableStaysOneRecordWithItsFieldsAndTheAnswers) {
  const std::string lines =
      "z,label\n"
      "1.96,plain\n"
      "\"1,5\",\"quoted, with the delimiter\"\n"
      "\"say \"\"hi\"\"\",-0.5\n"
      ",\r\n"
      "-0.3,crlf\r\n"
      "0.025,\"\"\n";
  const std::vector<TableCase> cases = {
      {{"cdf", "--field", "1", "--delimiter", ",", "--na", "\""}, ',', lines, {"cdf"}},
      {{"cdf", "--field", "1", "--delimiter", ",", "--na", "N,A"}, ',', lines, {"cdf"}},
      {{"sf", "--field", "1", "--delimiter", ",", "--na", "\"N\",A\""}, ',', lines, {"sf"}},
      {{"cdf", "--field", "1", "--delimiter", ",", "--na="}, ',', lines, {"cdf"}},
      // The decimal mark as the delimiter: the statistics commands quote it.
      {{"ppf", "--field", "1", "--delimiter", ",", "--decimal-mark", ","}, ',', lines, {"ppf"}},
      {{"x2p", "--field", "1", "--delimiter", ","}, ',', lines, {"x2p"}},
      {{"p2x", "--field", "1", "--delimiter", ";", "--strict"},
       ';',
       "p;label\n0.25;a\n\"0.1;0.2\";b\nx;c\n",
       {"p2x"}},
      // read's two columns, and a delimiter that its bit pattern holds.
      {{"read", "--field", "1", "--delimiter", ","}, ',', lines, {"bits", "decimal"}},
      {{"read", "--field", "2", "--delimiter", "x"},
       'x',
       "axis\na-0.5\nbx1e999x\"cxd\"\n",
       {"bits", "decimal"}},
      {{"read", "--field", "2", "--delimiter", "A"}, 'A', "T\nxA0.3\nyA2\n", {"bits", "decimal"}},
      {{"write", "--field", "1", "--delimiter", ","},
       ',',
       "VALUE,note\n0x3FF0000000000000,one\nfoo,\"not, a value\"\n",
       {"write"}},
      {{"between", "--field", "1", "--delimiter", ",", "--na", "?,?"},
       ',',
       "a,b,note\n-1,1,\"x\"\"y\"\nNA,1,\n",
       {"between"}},
      {{"two-sided", "--field", "2", "--na", "N\"A"},
       '\t',
       "a\tz\nx\t1.96\ny\tNA\n\"\t\"\t2\n",
       {"two-sided"}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::vector<std::string> input = Lines(c.input);
    const CliRun plain = RunCli(c.args, c.input);
    const std::vector<std::string> answers = Lines(plain.out);
    ASSERT_EQ(answers.size(), input.size()) << plain.err;
    for (const std::vector<std::string>& mode : std::vector<std::vector<std::string>>{
             {"--append"}, {"--append", "--header"}, {"--header"}}) {
      SCOPED_TRACE(::testing::PrintToString(mode));
      std::vector<std::string> args = c.args;
      args.insert(args.end(), mode.begin(), mode.end());
      const bool append = mode.front() == "--append";
      const bool header = mode.back() == "--header";
      const CliRun run = RunCli(args, c.input);
      // The same lines fail, but for the line of titles, which is not converted.
      const std::vector<std::size_t> failed = FailedLines(plain.err);
      const bool failsPastTitles = std::any_of(failed.begin(), failed.end(),
                                               [&](std::size_t n) { return n > 1 || !header; });
      EXPECT_EQ(run.exitStatus, failsPastTitles ? 1 : 0) << run.err;
      const std::vector<std::string> out = Lines(run.out);
      ASSERT_EQ(out.size(), input.size()) << run.out;
      for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + out[i]);
        // Without --append the answer's columns are apart by tabs, as read
        // writes them.
        const std::optional<std::vector<std::string>> record =
            CsvRecord(out[i], append ? c.delimiter : '\t');
        ASSERT_TRUE(record.has_value());
        std::vector<std::string> expected;
        if (append) expected = *CsvRecord(input[i], c.delimiter);
        if (header && i == 0) {
          expected.insert(expected.end(), c.titles.begin(), c.titles.end());
        } else if (answers[i].empty()) {
          expected.resize(expected.size() + c.titles.size());
        } else {
          const std::vector<std::string> columns = SplitAtTabs(answers[i]);
          expected.insert(expected.end(), columns.begin(), columns.end());
        }
        EXPECT_EQ(*record, expected);
      }
    }
  }
}

// Arguments of a pair command are fields of their own with --append, quoted
// as any field; an argument with a line break in it would be two lines.
TEST(NormalCliHostileText, ArgumentsAppendedAreFieldsAndNeverTwoLines) {
  const CliRun pair = RunCli(
      {"between", "--append", "--delimiter", ",", "--na", "N\"A", "a,b", "\"1\"", "-1", "1"});
  EXPECT_EQ(pair.out, "\"a,b\",\"\"\"1\"\"\",\"N\"\"A\"\n-1,1,0.682688559679185\n");
  EXPECT_EQ(pair.exitStatus, 0);

  const CliRun broken = RunCli({"x2p", "--append", "1", "2\n3"});
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err,
            "normcalc-cli: argument 2, \"2\\n3\", holds a line break: with --append each argument "
            "is written out as one line\n"
            "Usage: normcalc-cli x2p [OPTIONS] [TEXT ...]\n"
            "Try 'normcalc-cli x2p --help' for more information.\n");
  EXPECT_EQ(broken.exitStatus, 2);
  // A CR at its end is the end of a CR LF line.
  EXPECT_EQ(RunCli({"x2p", "--append", "1\r"}).out, "1\t0.341344279839592\r\n");
}

std::string UsageError(const std::string& reason, const std::string& command) {
  return "normcalc-cli: " + reason + "\nUsage: normcalc-cli " + command + " [OPTIONS] " +
         (command == "write" ? "[VALUE ...]" : "[TEXT ...]") + "\nTry 'normcalc-cli " + command +
         " --help' for more information.\n";
}

// An option that would split an answer or end its line is refused before
// any output, with the reason.
TEST(NormalCliHostileText, OptionsThatWouldBreakTheTableAreRefusedWithTheirReason) {
  const std::string control = ": a control character would reach the terminal as a command";
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"cdf", "--na", "N\nA"},
       "--na: takes a text without control characters, not \"N\\nA\": a line feed would end "
       "the answer's line"},
      {{"cdf", "--na=\r"},
       "--na: takes a text without control characters, not \"\\r\": a carriage return would "
       "end the answer's line"},
      {{"ppf", "--na", "N\tA"},
       "--na: takes a text without control characters, not \"N\\tA\": a tab would split the "
       "answer's field"},
      {{"sf", "--na", "\x1b[2J"},
       "--na: takes a text without control characters, not \"\\x1B[2J\"" + control},
      {{"sf", "--na",
        "\xc2\x9b"
        "2J"},
       "--na: takes a text without control characters, not \"\\xC2\\x9B2J\"" + control},
      {{"x2p", "--append", "--delimiter", "E"},
       "--delimiter: \"E\" cannot separate fields: an exponent mark would read as part of the "
       "number"},
      {{"cdf", "--delimiter", "e"},
       "--delimiter: \"e\" cannot separate fields: an exponent mark would read as part of the "
       "number"},
      {{"p2x", "--append", "--delimiter", "-"},
       "--delimiter: \"-\" cannot separate fields: a sign would read as part of the number"},
      {{"read", "--delimiter", "+"},
       "--delimiter: \"+\" cannot separate fields: a sign would read as part of the number"},
      {{"write", "--delimiter", "0"},
       "--delimiter: \"0\" cannot separate fields: a digit would read as part of the number"},
      {{"x2p", "--delimiter", "9"},
       "--delimiter: \"9\" cannot separate fields: a digit would read as part of the number"},
      {{"sf", "--delimiter", "."},
       "--delimiter: \".\" cannot separate fields: a point would read as part of the number"},
      {{"cdf", "--delimiter", "\""},
       "--delimiter: \"\\\"\" cannot separate fields: a double quote encloses a field that holds "
       "the delimiter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun run = RunCli(c.args, "1\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, UsageError(c.reason, c.args.front()));
    EXPECT_EQ(run.exitStatus, 2);
  }
}

// A format character is invisible, or turns the rest of the line around: a
// message shows each as its code point, wherever it stands in the text.
TEST(NormalCliHostileText, MessagesShowInvisibleFormatCharactersAsEscapes) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"1.96\u202Eabc", "1.96\\u{202E}abc"},  // right-to-left override
      {"\u202Dx\u202C", "\\u{202D}x\\u{202C}"},
      {"\u202A\u202B", "\\u{202A}\\u{202B}"},
      {"a\u200Eb\u200F", "a\\u{200E}b\\u{200F}"},                            // direction marks
      {"\u2066\u2067\u2068\u2069", "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},  // isolates
      {"\u200B\u200C\u200D\u2060", "\\u{200B}\\u{200C}\\u{200D}\\u{2060}"},  // zero widths
      {"\uFEFF1", "\\u{FEFF}1"},                                             // byte-order mark
      {"so\u00ADft", "so\\u{00AD}ft"},                                       // soft hyphen
      {"\u061C\u0600", "\\u{061C}\\u{0600}"},            // Arabic letter mark, number sign
      {"\u2028\u2029", "\\u{2028}\\u{2029}"},            // line and paragraph separators
      {"\U000E0001\U000E007F", "\\u{E0001}\\u{E007F}"},  // tags
      {"\U0001D173", "\\u{1D173}"},                      // musical beam
      // Visible neighbours pass as they are.
      {"\u2030\u2065\u00AE\u0601x", "\u2030\u2065\u00AE\\u{0601}x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const CliRun run = RunCli({"write", c.text});
    EXPECT_EQ(run.err, "normcalc-cli: argument 1: \"" + c.shown +
                           "\": VALUE is neither a decimal number nor 0x with 16 hexadecimal "
                           "digits.\n");
  }
}

}  // namespace
}  // namespace normcalc::cli_test
