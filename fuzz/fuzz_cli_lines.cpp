// normcalc-cli's line loop on standard input, run directly on a memory file:
// whatever the bytes, the output holds one line per input line, the result of
// converting that whole line, or an empty line where the conversion fails,
// with one message on standard error for each failure. Lines past the
// reader's buffer are kept only as a bounded prefix, so the input is
// sometimes padded past that buffer with leading whitespace or trailing bytes
// to check that the prefix still decides the conversion, and the buffer is
// made as small as the reader allows.
//
// With --append or --header the output is a table: every output line must be
// the input line as it was, the delimiter and the answer's columns, which a
// CSV reader splits into exactly the command's columns (so that a line that
// is a CSV record stays one, with its fields and the answer's), whatever the
// delimiter, the --na text or the decimal mark.
//
// Input layout: a byte choosing the command (bits 0-2), --strict (bit 3),
// --append (bit 4), --header (bit 5) and the --na text (bits 6-7); a byte
// choosing the padding (bits 0-3), the delimiter as decimal mark for a
// statistics command (bit 4) and the delimiter (bits 5-7); a byte giving the
// padding character; then standard input.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "converter.h"
#include "csv_record.h"
#include "line_loop.h"
#include "line_reader.h"
#include "memory_file.h"
#include "normcalc/core.h"
#include "options.h"

namespace {

using normcalc::fuzz::Contents;
using normcalc::fuzz::MemoryFile;
using normcalc::fuzz::Refill;

// The commands in the order the first byte picks them, as the corpus has it.
constexpr std::string_view kCommandOrder[] = {"x2p", "p2x", "read",      "write",
                                              "cdf", "sf",  "two-sided", "ppf"};

const normcalc::cli::CommandDeclaration& CommandNamed(std::string_view name) {
  for (const auto& command : normcalc::cli::Commands()) {
    if (command.name == name) return command;
  }
  std::abort();
}

constexpr char kWhitespace[] = {' ', '\t', '\v', '\f'};  // not LF or CR: they end the line

// Delimiters the parser takes, among them ones that answers hold: "x" and "A"
// in read's bit pattern, "N" in NA.
constexpr char kDelimiters[] = {'\t', ',', ';', 'x', 'A', ' ', 'N', '|'};
// --na texts the parser takes: none is empty, so that an empty answer is a
// failed line's.
constexpr const char* kNotANumberTexts[] = {"NA", "\"", "N,A", "x\"y;z"};

struct Outcome {
  bool failed = false;
  std::string text;  // the result line, or the failure's message
  bool operator==(const Outcome&) const = default;
};

Outcome Convert(normcalc::cli::Converter& converter, std::string_view line) {
  try {
    return {false, std::string(converter.Convert(line))};
  } catch (const normcalc::Exception& failure) {
    return {true, failure.Message()};
  }
}

// The lines of the input as the tool documents them: ended by LF, CR LF or a
// lone CR, a last line without an end still a line, nothing after a final end.
// The next LF and the next CR are each looked for once and kept until passed:
// find_first_of walked the padded lines a byte at a time and took a tenth of
// the run, and searching for one end afresh at every line would go quadratic
// on a file whose lines all end with the other.
std::vector<std::string_view> SplitLines(std::string_view input) {
  // (The tool keeps each input line's end after an appended answer, so its
  // output is split by the same rules.)
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  std::size_t lf = input.find('\n');
  std::size_t cr = input.find('\r');
  const auto next = [&](std::size_t& found, char end) {
    if (found < at) found = input.find(end, at);
  };
  while (at < input.size()) {
    next(lf, '\n');
    next(cr, '\r');
    const std::size_t end = std::min(lf, cr);
    lines.push_back(input.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end + (end == cr && lf == end + 1 ? 2 : 1);
  }
  return lines;
}

[[noreturn]] void Fail(const char* what, std::string_view got, std::string_view expected) {
  std::fprintf(stderr, "%s\ngot (%zu bytes): %.2000s\nexpected (%zu bytes): %.2000s\n", what,
               got.size(), std::string(got).c_str(), expected.size(),
               std::string(expected).c_str());
  std::abort();
}

std::vector<std::string> SplitAtTabs(std::string_view text) {
  std::vector<std::string> parts;
  for (std::size_t tab; (tab = text.find('\t')) != std::string_view::npos;) {
    parts.emplace_back(text.substr(0, tab));
    text.remove_prefix(tab + 1);
  }
  parts.emplace_back(text);
  return parts;
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string joined;
  for (const std::string& field : fields) joined += "[" + field + "]";
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 3;
  if (size < kHeader) return 0;
  normcalc::cli::Options options;
  options.action = normcalc::cli::Action::kRun;
  options.command = &CommandNamed(kCommandOrder[data[0] % 8]);
  options.strict = (data[0] & 8) != 0;
  options.append = (data[0] & 16) != 0;
  options.header = (data[0] & 32) != 0;
  options.notANumber = kNotANumberTexts[data[0] >> 6];
  options.delimiter = kDelimiters[data[1] >> 5];
  // The statistics commands quote an answer whose decimal mark is the
  // delimiter; a blank cannot be the mark.
  if ((data[1] & 16) != 0 && options.command->statistics && options.delimiter != ' ' &&
      options.delimiter != '\t') {
    options.decimalMark = options.delimiter;
  }
  const int padding = data[1] % 16;  // 1: leading whitespace, 2: trailing bytes, 3: both

  // The streams, the reader and the input text are made once and reset for
  // each input: allocating the reader's buffer for every input held the run
  // to about a thousand inputs a second. The buffer is the smallest the
  // reader allows, so that a line past it costs tens of KiB rather than
  // hundreds, and lines cross its end often.
  static const normcalc::cli::Streams streams{MemoryFile("stdin"), MemoryFile("stdout"),
                                              MemoryFile("stderr")};
  static normcalc::cli::LineReader reader(-1, {}, {});
  normcalc::cli::Converter whole(
      *options.command, options.strict,
      {options.accurate, options.notANumber, options.mean, options.sd, options.decimalMark});
  // Past the buffer of the smallest size the reader allows.
  const std::size_t longLine = 2 * whole.NeededPrefix().keep + data[2] / 8;

  static std::string input;
  input.assign(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
  if (padding == 1 || padding == 3) {
    input.insert(0, longLine, kWhitespace[data[2] % sizeof kWhitespace]);
  }
  if (padding == 2 || padding == 3) {
    const char filler = data[2] == '\n' || data[2] == '\r' ? ' ' : static_cast<char>(data[2]);
    input.insert(std::min(input.find_first_of("\r\n"), input.size()), longLine, filler);
  }
  Refill(streams.in, input);
  Refill(streams.out, {});
  Refill(streams.err, {});
  const int status = normcalc::cli::RunConversions(options, streams, reader, 0);

  // One output line per input line. A conversion depends on its text alone,
  // so a line that fits the reader's buffer, handed to the converter whole,
  // needs no second conversion; a long line's kept prefix must convert as the
  // whole line does. No answer is empty, so an empty one is a failure's.
  const std::string out = Contents(streams.out);
  const bool table = options.append || options.header;
  if (!out.empty() && !out.ends_with('\n') && !(options.append && out.ends_with('\r'))) {
    Fail("an unended last line", out, {});
  }
  const std::vector<std::string_view> inputLines = SplitLines(input);
  const std::vector<std::string_view> outputLines = SplitLines(out);
  if (outputLines.size() != inputLines.size())
    Fail("not one output line per input line", out, input);
  const std::vector<std::string> titles =
      options.command->columnTitles.empty()
          ? std::vector<std::string>{std::string(options.command->name)}
          : SplitAtTabs(options.command->columnTitles);
  std::size_t failures = 0;
  for (std::size_t i = 0; i < inputLines.size(); ++i) {
    std::string_view line = inputLines[i];
    const std::string_view got = outputLines[i];
    // The statistics commands read a file's byte-order mark as no part of it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (i == 0 && options.command->statistics && line.starts_with(kByteOrderMark)) {
      line.remove_prefix(kByteOrderMark.size());
    }
    std::vector<std::string> columns{std::string(got)};
    if (table) {
      // The line as it was, then the answer's columns, one record.
      std::string_view answer = got;
      if (options.append) {
        if (!got.starts_with(line) || got.size() == line.size() ||
            got[line.size()] != options.delimiter) {
          Fail("an appended line that does not begin with the input line", got, line);
        }
        answer.remove_prefix(line.size() + 1);
      }
      const char separator = options.append ? options.delimiter : '\t';
      const auto record = normcalc::test::CsvRecord(answer, separator);
      if (!record || record->size() != titles.size()) {
        Fail("an answer that is not one CSV record of its columns", got, line);
      }
      columns = *record;
      // A line that is a record stays one, with the answer's fields added.
      if (const auto fields = normcalc::test::CsvRecord(line, separator);
          fields && options.append) {
        auto expected = *fields;
        expected.insert(expected.end(), columns.begin(), columns.end());
        const auto whole = normcalc::test::CsvRecord(got, separator);
        if (!whole || *whole != expected) {
          Fail("a record that lost its fields", whole ? Joined(*whole) : "not a record",
               Joined(expected));
        }
      }
      if (options.header && i == 0) {
        if (columns != titles) Fail("a header without the answer's titles", got, Joined(titles));
        continue;
      }
    }
    const bool failed = std::all_of(columns.begin(), columns.end(),
                                    [](const std::string& column) { return column.empty(); });
    if (failed) ++failures;
    if (line.size() < reader.BufferSize()) continue;
    const Outcome expected = Convert(whole, line);
    const std::vector<std::string> expectedColumns =
        table ? SplitAtTabs(expected.text) : std::vector<std::string>{expected.text};
    if (expected.failed ? !failed : columns != expectedColumns) {
      Fail("a long line converts unlike the whole line", Joined(columns), expected.text);
    }
  }
  const std::string err = Contents(streams.err);
  // One message per failed line; the statistics commands may end with one
  // more, the closing count of texts that were not numbers and of doubtful
  // answers, which names no line.
  std::size_t messages = 0;
  for (std::string_view rest = err; !rest.empty();) {
    const std::string_view message = rest.substr(0, rest.find('\n'));
    if (message.starts_with("normcalc-cli: line ")) ++messages;
    rest.remove_prefix(std::min(rest.size(), message.size() + 1));
  }
  if (messages != failures) Fail("not one message per failed line", err, {});
  if (status != (failures > 0 ? 1 : 0)) Fail("exit status", std::to_string(status), {});
  return 0;
}
