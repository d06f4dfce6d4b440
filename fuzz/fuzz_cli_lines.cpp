// normcalc-cli's line loop on standard input, run directly on a memory file:
// whatever the bytes, the output holds one line per input line, the result of
// converting that whole line, or an empty line where the conversion fails,
// with one message on standard error for each failure. Lines past the
// reader's buffer are kept only as a bounded prefix, so the input is
// sometimes padded past that buffer with leading whitespace or trailing bytes
// to check that the prefix still decides the conversion, and the buffer is
// made as small as the reader allows.
//
// Input layout: a byte choosing the command and --strict, a byte choosing the
// padding, a byte giving the padding character, then standard input.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 3;
  if (size < kHeader) return 0;
  normcalc::cli::Options options;
  options.action = normcalc::cli::Action::kRun;
  options.command = &CommandNamed(kCommandOrder[data[0] % 8]);
  options.strict = (data[0] & 8) != 0;
  const int padding = data[1] % 32;  // 1: leading whitespace, 2: trailing bytes, 3: both

  // The streams, the reader and the input text are made once and reset for
  // each input: allocating the reader's buffer for every input held the run
  // to about a thousand inputs a second. The buffer is the smallest the
  // reader allows, so that a line past it costs tens of KiB rather than
  // hundreds, and lines cross its end often.
  static const normcalc::cli::Streams streams{MemoryFile("stdin"), MemoryFile("stdout"),
                                              MemoryFile("stderr")};
  static normcalc::cli::LineReader reader(-1, {}, {});
  normcalc::cli::Converter whole(*options.command, options.strict);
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
  // whole line does. No result is empty, so an empty line is a failure.
  const std::string out = Contents(streams.out);
  if (!out.empty() && !out.ends_with('\n')) Fail("an unended last line", out, {});
  std::string_view rest = out;
  std::size_t failures = 0;
  for (const std::string_view line : SplitLines(input)) {
    if (rest.empty()) Fail("fewer output lines than input lines", out, input);
    const std::string_view got = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(got.size() + 1);
    if (got.empty()) ++failures;
    if (line.size() < reader.BufferSize()) continue;
    const Outcome expected = Convert(whole, line);
    if (expected.failed ? !got.empty() : got != expected.text) {
      Fail("a long line converts unlike the whole line", got, expected.text);
    }
  }
  if (!rest.empty()) Fail("more output lines than input lines", out, input);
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
