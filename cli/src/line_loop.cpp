#include "line_loop.h"

#include <cstdint>
#include <optional>
#include <string>

#include "converter.h"
#include "line_reader.h"
#include "message_quote.h"
#include "normcalc/core.h"
#include "normcalc/form.h"
#include "normcalc/numtext_stages.h"
#include "output_buffer.h"

namespace normcalc::cli {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitSomeLineFailed = 1;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// --field and --append keep a whole line, to find its field or to write it out
// again; a line longer than this ends the run rather than the tool's memory.
constexpr std::size_t kMaxHeldLine = std::size_t{1} << 20;

// The field-th field of line (from 1), or nothing when the line has fewer.
std::optional<std::string_view> FieldOf(std::string_view line, std::size_t field, char delimiter) {
  for (std::size_t i = 1; i < field; ++i) {
    const std::size_t at = line.find(delimiter);
    if (at == std::string_view::npos) return std::nullopt;
    line.remove_prefix(at + 1);
  }
  return line.substr(0, line.find(delimiter));
}

std::string_view WithoutLeadingWhitespace(std::string_view text) {
  while (!text.empty() && IsReaderBlank(text.front())) text.remove_prefix(1);
  return text;
}

class LineLoop {
 public:
  LineLoop(const Options& options, Streams streams, const char* unit)
      : options_(options),
        streams_(streams),
        converter_(*options.command, options.strict, {options.accurate, options.notANumber}),
        out_(streams.out),
        unit_(unit),
        columns_(options.field > 0 || options.append || options.header) {}

  // lineEnd is how the line of standard input ended ("" for an argument, or
  // a last line without an end).
  void Convert(std::string_view text, std::string_view lineEnd = {}) {
    ++lineNumber_;
    // A file saved with a byte-order mark: the mark is no part of its first
    // number, nor of its header.
    if (lineNumber_ == 1 && options_.command->statistics && text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
    }
    if (columns_) return ConvertColumns(text, lineEnd);
    ConvertInto(text, "\n");
  }

  void ConvertStandardInput(LineReader& reader, std::size_t bufferSize) {
    const LinePrefix prefix = options_.field > 0 || options_.append
                                  ? LinePrefix{kMaxHeldLine + 1, false}
                                  : converter_.NeededPrefix();
    reader.Reset(
        streams_.in, prefix, [this] { out_.Flush(); }, bufferSize);
    while (const auto line = reader.Next()) Convert(*line, reader.LineEnd());
  }

  // The statistics commands end with one message that counts the texts that
  // were not a number and the table's answers that a reader should not trust;
  // neither changes the exit status, which --strict is for.
  int Finish() {
    out_.Flush();
    std::string summary;
    const auto count = [this](std::uint64_t n) {
      return std::to_string(n) + " " + unit_ + (n == 1 ? "" : "s");
    };
    if (const std::uint64_t n = converter_.NotANumberCount(); n > 0) {
      summary = count(n) + (n == 1 ? " was" : " were") +
                " not a number (or not a probability) and got " +
                QuoteForMessage(options_.notANumber);
    }
    if (const std::uint64_t n = converter_.DoubtfulCount(); n > 0) {
      if (!summary.empty()) summary += "; ";
      summary += count(n) + (n == 1 ? " has" : " have") +
                 " the table's answer from where it holds fewer than three correct significant "
                 "digits or from beyond its last row: --accurate gives the true values";
    }
    if (!summary.empty()) WriteMessage(streams_.err, "normcalc-cli: " + summary + ".\n");
    return anyFailed_ ? kExitSomeLineFailed : kExitSuccess;
  }

 private:
  // --field, --append and --header. With --append a line keeps its own end
  // after the appended answer, so that a CR LF file stays one; an argument
  // that ends in CR is taken for a line of such a file.
  void ConvertColumns(std::string_view line, std::string_view lineEnd) {
    if (line.size() > kMaxHeldLine) {
      out_.Flush();
      throw Exception(std::string(unit_) + " " + std::to_string(lineNumber_) + " is longer than " +
                      std::to_string(kMaxHeldLine) +
                      " bytes, the most that --field and --append hold");
    }
    std::string_view ending = options_.append && !lineEnd.empty() ? lineEnd : "\n";
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
      if (options_.append) ending = "\r\n";
    }
    if (options_.append) {
      out_.Append(line);
      out_.Append(options_.delimiter);
    }
    if (options_.header && lineNumber_ == 1) {
      out_.Append(options_.command->name);
      out_.Append(ending);
      return;
    }
    std::string_view text = line;
    if (options_.field > 0) {
      const auto field = FieldOf(line, options_.field, options_.delimiter);
      if (!field) {
        out_.Append(ending);
        Report(line, "has no field " + std::to_string(options_.field));
        return;
      }
      text = *field;
    }
    ConvertInto(text, ending);
  }

  // Writes the conversion of text and the line's ending; a text that fails
  // gets only the ending, and is reported. Only the conversion's own failures
  // are the line's: a failure to write the output ends the whole run, from
  // wherever it happens.
  void ConvertInto(std::string_view text, std::string_view ending) {
    std::string_view result;
    std::optional<std::string> failure;
    try {
      result = converter_.Convert(text);
    } catch (const Exception& error) {
      failure = error.Message();
    }
    if (!failure) out_.Append(result);
    out_.Append(ending);
    if (failure) Report(text, *failure);
  }

  // The failed line keeps its place in the output (an empty line, or the
  // input line with an empty answer). Standard output is flushed first so that
  // on a terminal the message appears beside it. The message shows the text
  // from its first non-blank byte, as the reader saw it.
  void Report(std::string_view text, std::string_view message) {
    anyFailed_ = true;
    out_.Flush();
    WriteMessage(streams_.err, "normcalc-cli: " + std::string(unit_) + " " +
                                   std::to_string(lineNumber_) + ": " +
                                   QuoteForMessage(WithoutLeadingWhitespace(text)) + ": " +
                                   ErrorBoxText(message) + "\n");
  }

  const Options& options_;
  Streams streams_;
  Converter converter_;
  OutputBuffer out_;
  const char* unit_;  // "line" or "argument"
  bool columns_;
  std::uint64_t lineNumber_ = 0;
  bool anyFailed_ = false;
};

}  // namespace

int RunConversions(const Options& options, Streams streams, LineReader& reader,
                   std::size_t readerBufferSize) {
  if (options.localeMark) {
    ReadFormatSettings();
  } else {
    SetLocaleDecimalMark(options.decimalMark);
  }
  if (options.append && LocaleDecimalMark() == options.delimiter) {
    throw UsageError("the locale's decimal mark is the --delimiter " +
                         QuoteForMessage(std::string(1, options.delimiter)) +
                         ": the appended answer would split into two fields",
                     std::string(options.command->name));
  }
  if (options.texts.empty()) {
    LineLoop loop(options, streams, "line");
    loop.ConvertStandardInput(reader, readerBufferSize);
    return loop.Finish();
  }
  LineLoop loop(options, streams, "argument");
  for (const std::string& text : options.texts) loop.Convert(text);
  return loop.Finish();
}

}  // namespace normcalc::cli
