#include <string>

#include "commands.h"
#include "line_loop.h"
#include "line_reader.h"
#include "normcalc/cli.h"
#include "normcalc/numtext.h"
#include "options.h"
#include "output_buffer.h"

namespace normcalc::cli {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsageError = 2;

int ReportUsageError(const UsageError& error, Streams streams) {
  const std::string help = error.CommandName().empty()
                               ? "normcalc-cli --help"
                               : "normcalc-cli " + error.CommandName() + " --help";
  WriteMessage(streams.err, "normcalc-cli: " + error.Message() + "\n" +
                                UsageLine(error.CommandName()) + "\nTry '" + help +
                                "' for more information.\n");
  return kExitUsageError;
}

int RunCommand(const Options& options, Streams streams, LineReader& reader) {
  try {
    switch (options.action) {
      case Action::kHelp:
        WriteAll(streams.out, options.message);
        return 0;
      case Action::kVersion:
        WriteAll(streams.out, "normcalc-cli " NORMCALC_VERSION "\n");
        return 0;
      case Action::kRun:
        break;
    }
    if (options.command->TakesTexts()) return RunConversions(options, streams, reader);
    if (options.localeMark) ReadFormatSettings();
    const WrittenOutput written = options.command->write(
        options, options.localeMark ? LocaleDecimalMark() : options.decimalMark);
    WriteAll(streams.out, written.out);
    if (!written.note.empty()) WriteMessage(streams.err, "normcalc-cli: " + written.note + ".\n");
    return 0;
  } catch (const UsageError& error) {
    // The command line parsed, but asks for what cannot be done here (a
    // delimiter that is the locale's decimal mark).
    return ReportUsageError(error, streams);
  } catch (const Exception& error) {
    // Reading or writing a stream failed, or a line was longer than --field and
    // --append hold; the lines before it have been handled.
    WriteMessage(streams.err, "normcalc-cli: " + error.Message() + "\n");
    return kExitFailure;
  }
}

}  // namespace

int RunTool(std::span<const char* const> words, Streams streams) {
  Tool tool;
  return tool.Run(words, streams);
}

struct Tool::Kept {
  OptionsParser parser;
  // Reset for each run that reads standard input; until then it reads nothing.
  LineReader reader{-1, {}, {}};
};

Tool::Tool() : kept_(std::make_unique<Kept>()) {}

Tool::~Tool() = default;

OptionsParser& Tool::Parser() { return kept_->parser; }

int Tool::Run(std::span<const char* const> words, Streams streams) {
  Options options;
  try {
    options = kept_->parser.Parse(words);
  } catch (const UsageError& error) {
    return ReportUsageError(error, streams);
  }
  return RunCommand(options, streams, kept_->reader);
}

}  // namespace normcalc::cli
