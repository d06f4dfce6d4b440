#include "line_loop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

constexpr char kQuote = '"';

// Where the field that starts at `at` ends (its delimiter, or npos), as CSV
// writes fields: one that begins with a double quote runs to the quote that
// closes it, delimiters inside included, "" standing for a quote. Without a
// closing quote the field is plain.
std::size_t CsvFieldEnd(std::string_view line, std::size_t at, char delimiter) {
  if (at < line.size() && line[at] == kQuote) {
    std::size_t quote = at + 1;
    while ((quote = line.find(kQuote, quote)) != std::string_view::npos) {
      if (quote + 1 < line.size() && line[quote + 1] == kQuote) {
        quote += 2;
        continue;
      }
      return line.find(delimiter, quote + 1);
    }
  }
  return line.find(delimiter, at);
}

// The field-th field of line as CSV writes it, unquoted (into held when it
// had a quote in it), or nothing when the line has fewer. The statistics
// commands take their fields so, that "1,96" in a comma-separated file is one.
std::optional<std::string_view> CsvFieldOf(std::string_view line, std::size_t field, char delimiter,
                                           std::string& held) {
  std::size_t at = 0;
  for (std::size_t i = 1; i < field; ++i) {
    const std::size_t end = CsvFieldEnd(line, at, delimiter);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
  const std::string_view text = line.substr(at, CsvFieldEnd(line, at, delimiter) - at);
  if (!text.starts_with(kQuote) || text.find(kQuote, 1) == std::string_view::npos) return text;
  // The quoted part without its quotes, "" as ", and whatever follows the
  // closing quote (which makes the field no number).
  held.clear();
  std::size_t i = 1;
  for (; i < text.size(); ++i) {
    if (text[i] == kQuote) {
      if (i + 1 < text.size() && text[i + 1] == kQuote) {
        held += kQuote;
        ++i;
        continue;
      }
      break;
    }
    held += text[i];
  }
  held.append(text.substr(std::min(i + 1, text.size())));
  return std::string_view(held);
}

std::string_view WithoutLeadingWhitespace(std::string_view text) {
  while (!text.empty() && IsReaderBlank(text.front())) text.remove_prefix(1);
  return text;
}

// What a run counts its texts in, for its messages.
struct Unit {
  const char* one;
  const char* many;
  bool pairs = false;  // each text is two arguments, A and B
};
constexpr Unit kLines{"line", "lines"};
constexpr Unit kArguments{"argument", "arguments"};
constexpr Unit kArgumentPairs{"pair of arguments", "pairs of arguments", true};

// How many doubtful lines the closing message names.
constexpr std::size_t kDoubtfulPositionsNamed = 5;

class LineLoop {
 public:
  LineLoop(const Options& options, Streams streams, Unit unit)
      : options_(options),
        streams_(streams),
        converter_(*options.command, options.strict,
                   {options.table, options.notANumber, options.mean, options.sd,
                    LocaleDecimalMark(), options.log, options.oneSided},
                   options.digits),
        out_(streams.out),
        unit_(unit),
        pairs_(options.command->Pairs()),
        columns_(options.field > 0 || options.append || options.header || pairs_),
        headerPending_(options.header) {}

  // lineEnd is how the line of standard input ended ("" for an argument, or
  // a last line without an end).
  void Convert(std::string_view text, std::string_view lineEnd = {}) {
    ++lineNumber_;
    const std::uint64_t before = converter_.DoubtfulCount();
    ConvertLine(text, lineEnd);
    NoteDoubtful(before);
  }

  // Arguments hold no line of titles: --header writes the answers' title
  // first (after an empty title for each argument's column with --append),
  // and every argument is converted.
  void WriteTitlesForArguments() {
    if (!headerPending_) return;
    headerPending_ = false;
    if (options_.append) {
      out_.Append(options_.delimiter);
      if (pairs_ && options_.field == 0) out_.Append(options_.delimiter);
    }
    out_.Append(options_.command->name);
    out_.Append('\n');
  }

  // Two arguments, A and B, for one answer; with --append the line written
  // is A, the delimiter and B.
  void ConvertPair(std::string_view a, std::string_view b) {
    lineNumber_ += 2;
    const std::uint64_t before = converter_.DoubtfulCount();
    if (options_.append) {
      out_.Append(a);
      out_.Append(options_.delimiter);
      out_.Append(b);
      out_.Append(options_.delimiter);
    }
    ConvertPairInto(a, b, "\n");
    NoteDoubtful(before);
  }

  void ConvertStandardInput(LineReader& reader, std::size_t bufferSize) {
    const LinePrefix prefix = options_.field > 0 || options_.append || pairs_
                                  ? LinePrefix{kMaxHeldLine + 1, false}
                                  : converter_.NeededPrefix();
    reader.Reset(
        streams_.in, prefix, [this] { out_.Flush(); }, bufferSize);
    while (const auto line = reader.Next()) Convert(*line, reader.LineEnd());
  }

  // The statistics commands end with one message that counts the texts that
  // were not a number and the table's answers that a reader should not trust;
  // neither changes the exit status, which --strict is for, unless no text at
  // all could be read: a file in another encoding, the wrong column.
  int Finish() {
    out_.Flush();
    std::string summary;
    const auto count = [this](std::uint64_t n) {
      return std::to_string(n) + " " + (n == 1 ? unit_.one : unit_.many);
    };
    if (const std::uint64_t n = converter_.NotANumberCount(); n > 0) {
      summary = count(n) + (n == 1 ? " was" : " were") +
                " not a number (or not a probability) and got " +
                QuoteForMessage(options_.notANumber);
    }
    const bool nothingRead = converter_.NotANumberCount() > 0 &&
                             converter_.NotANumberCount() == converter_.AnsweredCount();
    if (nothingRead) summary += ": nothing could be read";
    if (const std::uint64_t n = converter_.DoubtfulCount(); n > 0) {
      if (!summary.empty()) summary += "; ";
      std::string positions;
      for (const std::string& position : doubtfulPositions_) {
        positions += (positions.empty() ? "" : ", ") + position;
      }
      if (n > doubtfulPositions_.size()) positions += ", ...";
      summary += count(n) + " (" + positions + ")" + (n == 1 ? " has" : " have") +
                 " the table's answer from where it holds fewer than three correct significant "
                 "digits or from beyond its last row: without --table the answers are the true "
                 "values";
    }
    if (!summary.empty()) WriteMessage(streams_.err, "normcalc-cli: " + summary + ".\n");
    return anyFailed_ || nothingRead ? kExitSomeLineFailed : kExitSuccess;
  }

 private:
  void ConvertLine(std::string_view text, std::string_view lineEnd) {
    // A file saved with a byte-order mark: the mark is no part of its first
    // number, nor of its header.
    if (lineNumber_ == 1 && options_.command->statistics && text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
    }
    if (columns_) return ConvertColumns(text, lineEnd);
    ConvertInto(text, "\n");
  }

  // --field, --append, --header and the lines of a pair command. With
  // --append a line keeps its own end after the appended answer, so that a
  // CR LF file stays one; an argument that ends in CR is taken for a line of
  // such a file.
  void ConvertColumns(std::string_view line, std::string_view lineEnd) {
    if (line.size() > kMaxHeldLine) {
      out_.Flush();
      throw Exception(std::string(unit_.one) + " " + std::to_string(lineNumber_) +
                      " is longer than " + std::to_string(kMaxHeldLine) +
                      " bytes, the most that --field, --append and between hold");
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
    if (headerPending_) {
      headerPending_ = false;
      out_.Append(options_.command->name);
      out_.Append(ending);
      return;
    }
    if (options_.field == 0) return ConvertInto(line, ending);
    const auto field = Field(line, options_.field, heldField_);
    if (!field) return MissingField(line, options_.field, ending);
    if (options_.meanField > 0 || options_.sdField > 0) {
      std::optional<std::string_view> mean;
      std::optional<std::string_view> sd;
      if (options_.meanField > 0) {
        mean = Field(line, options_.meanField, heldMean_);
        if (!mean) return MissingField(line, options_.meanField, ending);
      }
      if (options_.sdField > 0) {
        sd = Field(line, options_.sdField, heldSd_);
        if (!sd) return MissingField(line, options_.sdField, ending);
      }
      if (!converter_.TakeLineParameters(mean, sd)) return ParametersNotANumber(line, ending);
    }
    if (!pairs_) return ConvertInto(*field, ending);
    const auto second = Field(line, options_.field + 1, heldSecondField_);
    if (!second) return MissingField(line, options_.field + 1, ending);
    ConvertPairInto(*field, *second, ending);
  }

  // The statistics commands take a field in double quotes as CSV writes it;
  // the calculator's commands take the bytes between delimiters as they are.
  std::optional<std::string_view> Field(std::string_view line, std::size_t field,
                                        std::string& held) const {
    if (options_.command->statistics) return CsvFieldOf(line, field, options_.delimiter, held);
    return FieldOf(line, field, options_.delimiter);
  }

  void ParametersNotANumber(std::string_view line, std::string_view ending) {
    std::string_view result;
    std::optional<std::string> failure;
    try {
      result = converter_.ParametersNotANumber();
    } catch (const Exception& error) {
      failure = error.Message();
    }
    if (!failure) AppendAnswer(result);
    out_.Append(ending);
    if (failure) Report(line, *failure);
  }

  void MissingField(std::string_view line, std::size_t field, std::string_view ending) {
    out_.Append(ending);
    Report(line, "has no field " + std::to_string(field));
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
    if (!failure) AppendAnswer(result);
    out_.Append(ending);
    if (failure) Report(text, *failure);
  }

  // A statistics answer that holds the delimiter ("0,975" in a file of
  // comma-separated fields) is written in double quotes, as CSV writes it and
  // as --field reads it back; the calculator's commands refuse such a mark.
  void AppendAnswer(std::string_view answer) {
    if (!options_.append || !options_.command->statistics ||
        answer.find(options_.delimiter) == std::string_view::npos) {
      return out_.Append(answer);
    }
    out_.Append(kQuote);
    for (const char c : answer) {
      if (c == kQuote) out_.Append(kQuote);
      out_.Append(c);
    }
    out_.Append(kQuote);
  }

  void ConvertPairInto(std::string_view a, std::string_view b, std::string_view ending) {
    std::string_view result;
    std::optional<std::string> failure;
    try {
      result = converter_.ConvertPair(a, b);
    } catch (const Exception& error) {
      failure = error.Message();
    }
    if (!failure) AppendAnswer(result);
    out_.Append(ending);
    if (failure) {
      Report(std::string(WithoutLeadingWhitespace(a)) + " " + std::string(b), *failure);
    }
  }

  // The failed line keeps its place in the output (an empty line, or the
  // input line with an empty answer). Standard output is flushed first so that
  // on a terminal the message appears beside it. The message shows the text
  // from its first non-blank byte, as the reader saw it, and the calculator's
  // Japanese message with its meaning in English after it.
  void Report(std::string_view text, std::string_view message) {
    anyFailed_ = true;
    out_.Flush();
    const std::string_view english = EnglishMeaning(message);
    WriteMessage(streams_.err, "normcalc-cli: " + Location() + ": " +
                                   QuoteForMessage(WithoutLeadingWhitespace(text)) + ": " +
                                   ErrorBoxText(message) +
                                   (english.empty() ? "" : " (" + std::string(english) + ")") +
                                   "\n");
  }

  // Notes where the table's answer was doubtful, for the closing message:
  // the first few positions, which a reader can look up.
  void NoteDoubtful(std::uint64_t before) {
    if (converter_.DoubtfulCount() > before &&
        doubtfulPositions_.size() < kDoubtfulPositionsNamed) {
      doubtfulPositions_.push_back(Position());
    }
  }

  // The text's position as the closing message lists it: "3", or for a pair
  // of arguments "3 and 4".
  std::string Position() const {
    if (unit_.pairs) return std::to_string(lineNumber_ - 1) + " and " + std::to_string(lineNumber_);
    return std::to_string(lineNumber_);
  }

  // "line 3", "argument 2", or for a pair of arguments "arguments 3 and 4".
  std::string Location() const {
    if (unit_.pairs) {
      return "arguments " + std::to_string(lineNumber_ - 1) + " and " + std::to_string(lineNumber_);
    }
    return std::string(unit_.one) + " " + std::to_string(lineNumber_);
  }

  const Options& options_;
  Streams streams_;
  Converter converter_;
  OutputBuffer out_;
  Unit unit_;
  bool pairs_;
  bool columns_;
  bool headerPending_;  // --header, until the line of titles is written
  std::uint64_t lineNumber_ = 0;
  bool anyFailed_ = false;
  std::string heldField_;  // unquoted fields
  std::string heldSecondField_;
  std::string heldMean_;
  std::string heldSd_;
  std::vector<std::string> doubtfulPositions_;  // the first few, for the closing message
};

}  // namespace

int RunConversions(const Options& options, Streams streams, LineReader& reader,
                   std::size_t readerBufferSize) {
  if (options.localeMark) {
    ReadFormatSettings();
  } else {
    SetLocaleDecimalMark(options.decimalMark);
  }
  if (options.append && !options.command->statistics && LocaleDecimalMark() == options.delimiter) {
    throw UsageError("the locale's decimal mark is the --delimiter " +
                         QuoteForMessage(std::string(1, options.delimiter)) +
                         ": the appended answer would split into two fields",
                     std::string(options.command->name));
  }
  if (options.texts.empty()) {
    LineLoop loop(options, streams, kLines);
    loop.ConvertStandardInput(reader, readerBufferSize);
    return loop.Finish();
  }
  // Without --field a pair command's arguments are its numbers, two by two
  // (the parser saw that they pair up); with it each argument is a line.
  const bool pairs = options.command->Pairs() && options.field == 0;
  LineLoop loop(options, streams, pairs ? kArgumentPairs : kArguments);
  loop.WriteTitlesForArguments();
  if (pairs) {
    for (std::size_t i = 0; i + 1 < options.texts.size(); i += 2) {
      loop.ConvertPair(options.texts[i], options.texts[i + 1]);
    }
  } else {
    for (const std::string& text : options.texts) loop.Convert(text);
  }
  return loop.Finish();
}

}  // namespace normcalc::cli
