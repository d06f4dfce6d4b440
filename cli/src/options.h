// The command line of normcalc-cli: which command, how its numbers are written,
// where its texts come from, and the texts given as arguments.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands.h"
#include "normcalc/numtext.h"

namespace normcalc::cli {

// What a command line asks for: a command's work, or the help or version.
enum class Action { kRun, kHelp, kVersion };

enum class TableFormat { kText, kCsv, kMarkdown };

struct Options {
  Action action = Action::kHelp;
  const CommandDeclaration* command = nullptr;  // the command run, for kRun

  bool localeMark = false;  // --decimal-mark locale
  char decimalMark = '.';   // used unless localeMark

  bool strict = false;    // --strict: a text must be one number as a whole
  std::size_t field = 0;  // --field N (1-based); 0 converts the whole line
  char delimiter = '\t';  // --delimiter C: what separates fields
  bool append = false;    // --append: the input line, the delimiter, the answer
  bool header = false;    // --header: the first line is the columns' titles

  // --table: the calculator's table answers instead of the true values (the
  // default; --accurate, which asked for them in 1.0.0, is still taken).
  bool table = false;
  bool log = false;               // --log: natural logs of the probabilities
  bool oneSided = false;          // critical --one-sided
  std::string notANumber = "NA";  // --na TEXT: the answer to a text that is not a number

  int digits = 0;  // --digits N: significant digits; 0 writes as the calculator does
  // --mean M --sd S: the statistics commands' X is M + S z for the standard z.
  double mean = 0;
  double sd = 1;
  // --mean-field N, --sd-field N (from 1; 0 for none): each line's mean and sd.
  std::size_t meanField = 0;
  std::size_t sdField = 0;

  TableFormat tableFormat = TableFormat::kText;  // table --format
  int tableDigits = 0;  // table --digits N: decimals shown; 0 shows every digit written

  // The TEXT or VALUE arguments; none means standard input, line by line.
  std::vector<std::string> texts;
  // What --help or --version prints.
  std::string message;

  bool operator==(const Options&) const = default;
};

// A command line the tool cannot run: its message is the one-line reason, and
// commandName the command whose --help says more (empty for the tool's own).
class UsageError : public Exception {
 public:
  explicit UsageError(std::string message, std::string commandName = {})
      : Exception(std::move(message)), commandName_(std::move(commandName)) {}
  const std::string& CommandName() const { return commandName_; }

 private:
  std::string commandName_;
};

// Parses the words after the program's name. Options may stand anywhere before
// "--", which ends them; a word with one dash ("-2", "-INF", "-.5", "-") is a
// text, except -h. Raises UsageError.
Options ParseOptions(std::span<const char* const> words);

// The usage line of a command, or of the tool for an empty name:
// "Usage: normcalc-cli x2p [OPTIONS] [TEXT ...]".
std::string UsageLine(std::string_view commandName);

// Every command and every long option the parser knows ("x2p", "--field", ...),
// so that a test can hold the manual page to them.
std::vector<std::string> DeclaredNames();

// One parser for many command lines, each parsed exactly as ParseOptions
// parses it. Making the parser costs many times what a parse does, which
// counts for a fuzzer that parses millions.
class OptionsParser {
 public:
  OptionsParser();
  ~OptionsParser();
  OptionsParser(const OptionsParser&) = delete;
  OptionsParser& operator=(const OptionsParser&) = delete;

  Options Parse(std::span<const char* const> words);

  // The command line as the parser declares it, for what is made from the
  // same declaration beside the parse: the shell completion scripts.
  CLI::App& Declaration();

 private:
  class CommandLine;
  friend std::vector<std::string> DeclaredNames();

  std::unique_ptr<CommandLine> commandLine_;
};

}  // namespace normcalc::cli
