#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

#include "message_quote.h"
#include "option_checks.h"
#include "significant_digits.h"
#include "wrapped.h"

namespace normcalc::cli {

namespace {

constexpr std::string_view kProgram = "normcalc-cli";
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kLongOptionPrefix = "--";
constexpr std::string_view kLocaleMarkWord = "locale";
// A field number past any line a tool could hold.
constexpr std::size_t kMaxField = std::size_t{1} << 30;

// Why a byte cannot be the decimal mark, or nothing when it can. The mark goes
// into the middle of a number, so it must not read as part of one (a digit,
// a sign, an exponent mark), nor as a field or line boundary (a blank or a
// control character), nor start a multi-byte character.
std::string RefusedMarkReason(unsigned char byte) {
  if (byte != '.') {
    if (std::string reason = PartOfNumberReason(byte); !reason.empty()) return reason;
  }
  if (byte == ' ' || byte == '\t') return "a blank would split the number";
  if (byte < 0x20 || byte == 0x7F) return "a control character would break the line";
  if (byte >= 0x80) return "it is not a single ASCII character";
  return {};
}

const CLI::Validator kDecimalMarkCheck(
    [](std::string& value) -> std::string {
      if (value == kLocaleMarkWord) return {};
      if (value.size() != 1) {
        return "takes one ASCII character or 'locale', not " + QuoteForMessage(value);
      }
      const std::string reason = RefusedMarkReason(static_cast<unsigned char>(value[0]));
      return reason.empty() ? reason : QuoteForMessage(value) + " cannot be the mark: " + reason;
    },
    "");

const CLI::Validator kDelimiterCheck(
    [](std::string& value) -> std::string {
      if (value.size() != 1) return "takes one character (one byte), not " + QuoteForMessage(value);
      if (value[0] == '\n' || value[0] == '\r') {
        return "a line feed or carriage return ends the line; it cannot separate fields";
      }
      // The fields hold numbers, and the answer appended is one: a delimiter
      // that occurs in number text ("E" in 3.98892280401339E-10) would split
      // it. The decimal mark is checked once the command is known.
      const auto byte = static_cast<unsigned char>(value[0]);
      if (const std::string reason = PartOfNumberReason(byte); !reason.empty()) {
        return QuoteForMessage(value) + " cannot separate fields: " + reason;
      }
      if (byte == '"') {
        return QuoteForMessage(value) +
               " cannot separate fields: a double quote encloses a field that holds the delimiter";
      }
      return {};
    },
    "");

// The tool's help: what it is, in one line, and where to read more.
constexpr const char* kSummary =
    "The normal distribution N(0,1): one answer per TEXT or line of standard input.";
constexpr const char* kToolFooter =
    "\nExample: 'normcalc-cli sf 1.96' gives the upper tail 0.0249978951482204.\n"
    "'normcalc-cli COMMAND --help' for its options; --version; man normcalc-cli.\n";
// The commands' names, before their summaries.
constexpr std::size_t kHelpCommandWidth = 13;

constexpr const char* kDescription =
    "The normal distribution N(0,1) on the command line, one result line per TEXT, or per line "
    "of standard input when no TEXT is given. The statistics commands, which carry the names "
    "that R and SciPy users know, give the true values; with --table they give the "
    "calculator's table answers. x2p and p2x are the calculator's conversions, digit for "
    "digit, from its table of 3989 rows.";

constexpr const char* kFooter =
    "Options may come anywhere after the command; '--' ends them, and a word with one\n"
    "dash (-1.96, -INF) is a text. A line that fails prints an empty line and its\n"
    "reason on standard error. Exit status: 0 when every line converted, 1 when any\n"
    "failed, 2 for a usage error. A statistics answer of NA (or the --na text), and\n"
    "one from where the table holds fewer than three digits (--table), count as\n"
    "converted: status 0, with a closing message on standard error that counts them,\n"
    "unless nothing could be read; --strict makes each such line fail instead.\n"
    "'normcalc-cli COMMAND --help' describes a\n"
    "command's options; see also normcalc-cli(1).\n";

// The help's columns: names up to kHelpNameWidth, descriptions wrapped to
// kHelpWidth, so that it reads on an 80-column terminal.
constexpr std::size_t kHelpNameWidth = 26;
constexpr std::size_t kHelpWidth = 79;

// The usage line first, with the operands each command takes, then what the
// command does.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(kHelpNameWidth); }

  std::string make_description(const CLI::App*) const override { return {}; }

  std::string make_usage(const CLI::App* app, std::string) const override {
    const std::string name = app->get_parent() == nullptr ? std::string() : app->get_name();
    return UsageLine(name) + "\n\n" + Wrapped(app->get_description(), kHelpWidth) + "\n";
  }

  // The tool's own help fits one 80 x 24 screen: one line per command, in its
  // group; each command's --help has the detail.
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    if (app->get_parent() != nullptr) return CLI::Formatter::make_help(app, name, mode);
    return ToolHelp();
  }

 private:
  static std::string ToolHelp() {
    std::string help = UsageLine({}) + "\n" + kSummary + "\n";
    const auto group = [&help](const char* title, bool statistics) {
      help += std::string("\n") + title + "\n";
      for (const CommandDeclaration& command : Commands()) {
        if (command.statistics != statistics) continue;
        std::string line = "  " + std::string(command.name);
        line.resize(kHelpCommandWidth, ' ');
        help += line + std::string(command.summary) + "\n";
      }
    };
    group("Statistics (true values; --table gives the calculator's table answers):", true);
    group("The calculator's conversions (table), as its window gives them:", false);
    return help + kToolFooter;
  }
};

std::string CommandList() {
  std::string list;
  for (const CommandDeclaration& command : Commands()) {
    list += (list.empty() ? "" : ", ") + std::string(command.name);
  }
  return list;
}

}  // namespace

class OptionsParser::CommandLine {
 public:
  CommandLine() : app_(kDescription, std::string(kProgram)) {
    app_.formatter(std::make_shared<HelpFormatter>());
    app_.require_subcommand(1);
    app_.footer(kFooter);
    AddVersion(app_);
    for (const CommandDeclaration& command : Commands()) AddCommand(command);
    WrapDescriptions();
  }

  const CLI::App& App() const { return app_; }
  CLI::App& App() { return app_; }

  Options Parse(std::span<const char* const> words) {
    // Assigned, not made anew: the options hold the addresses of its members.
    parsed_ = Parsed();
    app_.clear();
    // Everything after "--" is a text; the parser sees only what comes before.
    const auto end = std::find(words.begin(), words.end(), kEndOfOptions);
    std::vector<std::string> args(words.begin(), end);
    if (args.empty()) throw UsageError("no command given; the commands are " + CommandList());
    // Before the command only --help and --version mean anything.
    for (auto word = args.begin(); word != args.end(); ++word) {
      if (!word->starts_with("-")) {
        if (!IsCommand(*word)) {
          throw UsageError("unknown command " + QuoteForMessage(*word) + "; the commands are " +
                           CommandList());
        }
        const std::string commandName = *word;  // args are rebuilt
        CheckOptionValues(commandName, args, static_cast<std::size_t>(word - args.begin()) + 1);
        break;
      }
      if (*word != "-h" && *word != "--help" && *word != "--version") {
        throw UsageError("unknown option " + QuoteForMessage(*word) + " before the command");
      }
    }
    std::reverse(args.begin(), args.end());  // the parser takes them from the back
    try {
      app_.parse(args);
    } catch (const CLI::CallForVersion&) {
      parsed_.options.action = Action::kVersion;
      return parsed_.options;
    } catch (const CLI::CallForHelp&) {
      parsed_.options.action = Action::kHelp;
      parsed_.options.message = app_.help();
      return parsed_.options;
    } catch (const CLI::ParseError& error) {
      throw UsageError(error.what(), ParsedCommandName());
    }
    const CLI::App* command = app_.get_subcommands().front();
    TakeTexts(*command, std::span(end == words.end() ? end : end + 1, words.end()));
    TakeDecimalMark();
    return parsed_.options;
  }

 private:
  // Each description as the help shows it, beside its name.
  void WrapDescriptions() {
    constexpr std::size_t width = kHelpWidth - kHelpNameWidth;
    const auto wrapOptions = [](CLI::App& app) {
      for (CLI::Option* option : app.get_options()) {
        option->description(Wrapped(option->get_description(), width));
      }
    };
    wrapOptions(app_);
    for (CLI::App* sub : app_.get_subcommands({})) {
      wrapOptions(*sub);
      sub->description(Wrapped(sub->get_description(), width));
    }
  }

  // What the parser would take amiss or say in its own words: an option
  // without its value (at the end, or before another option, which the parser
  // would take for the value), a flag given a value (which it would read as
  // true or false), and "--name=" with nothing after it (whose value it would
  // take from the next word). The last is made a value that is empty. The
  // words are copied into a new list as they are checked, in one pass: an
  // empty value inserted in place moved every word after it, which made a
  // command line of many "--na=" take time in the square of its length.
  void CheckOptionValues(const std::string& commandName, std::vector<std::string>& args,
                         std::size_t from) const {
    const CLI::App& command = *app_.get_subcommand(commandName);
    std::vector<std::string> checked;
    checked.reserve(args.size());
    std::move(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(from),
              std::back_inserter(checked));
    for (auto word = args.begin() + static_cast<std::ptrdiff_t>(from); word != args.end(); ++word) {
      checked.push_back(std::move(*word));
      const std::string& given = checked.back();
      if (given.size() <= kLongOptionPrefix.size() || !given.starts_with(kLongOptionPrefix)) {
        continue;
      }
      const std::size_t equals = given.find('=');
      const std::string name = given.substr(0, equals);
      const CLI::Option* option = command.get_option_no_throw(name);
      if (option == nullptr) continue;  // an unknown option: TakeTexts says so
      const bool flag = option->get_expected_max() == 0;
      if (flag) {
        if (equals == std::string::npos) continue;
        throw UsageError(
            name + " takes no value, but was given " + QuoteForMessage(given.substr(equals + 1)),
            commandName);
      }
      const std::string form = name + " " + option->get_type_name();
      if (equals == std::string::npos) {
        const auto value = std::next(word);
        if (value == args.end())
          throw UsageError(name + " needs a value (" + form + ")", commandName);
        if (value->starts_with(kLongOptionPrefix)) {
          throw UsageError(name + " needs a value (" + form + ") before the option " +
                               QuoteForMessage(*value) +
                               "; a value that begins with -- is given as " + name + "=VALUE",
                           commandName);
        }
        word = value;
        checked.push_back(std::move(*value));
      } else if (equals + 1 == given.size()) {
        checked.back().pop_back();
        checked.emplace_back();
      }
    }
    args = std::move(checked);
  }

  bool IsCommand(const std::string& word) const {
    return !app_.get_subcommands([&](const CLI::App* sub) { return sub->get_name() == word; })
                .empty();
  }

  std::string ParsedCommandName() const {
    const auto parsed = app_.get_subcommands();
    return parsed.empty() ? std::string() : parsed.front()->get_name();
  }

  // The flag's callback runs before the parser asks for a command, so that
  // "normcalc-cli --version" needs none.
  static void AddVersion(CLI::App& app) {
    app.add_flag_callback(
        "--version", [] { throw CLI::CallForVersion(); }, "print the version and exit");
  }

  // A command as its declaration has it: the options it shares with others
  // of its kind, then its own.
  void AddCommand(const CommandDeclaration& declaration) {
    CLI::App& sub =
        *app_.add_subcommand(std::string(declaration.name), std::string(declaration.help));
    // Texts and unknown options alike come back in the order they were given;
    // TakeTexts tells them apart. Declaring no positional keeps "-INF" in its
    // place among the texts, where the parser would take it for an option.
    sub.allow_extras();
    AddVersion(sub);
    sub.callback([this, &declaration] {
      parsed_.options.action = Action::kRun;
      parsed_.options.command = &declaration;
    });
    if (declaration.writesNumbers) AddDecimalMark(sub, declaration);
    if (declaration.TakesTexts()) AddLineOptions(sub, declaration);
    if (declaration.statistics) AddStatisticsOptions(sub, declaration);
    // Where the table's answers hold, before the footer the command inherits.
    if (declaration.tableLimits != nullptr) {
      sub.footer(declaration.tableLimits() + "\n" + sub.get_footer());
    }
    if (declaration.addOwnOptions != nullptr) declaration.addOwnOptions(sub, parsed_.options);
  }

  void AddDecimalMark(CLI::App& sub, const CommandDeclaration& declaration) {
    const std::string written =
        "write numbers with the character C as the decimal mark, or with the mark of the user's "
        "locale; never a digit, sign, E, e, blank, control character or non-ASCII byte";
    const bool readsTexts = declaration.statistics && declaration.TakesTexts();
    sub.add_option("--decimal-mark", parsed_.markText,
                   readsTexts ? written +
                                    "; texts may have it as their point too ('cdf "
                                    "--decimal-mark , 1,96' gives 0,97500210485178)"
                              : written)
        ->type_name("C|locale")
        ->check(kDecimalMarkCheck)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  // The options of a statistics command.
  void AddStatisticsOptions(CLI::App& sub, const CommandDeclaration& declaration) {
    const bool readsTexts = declaration.TakesTexts();
    if (readsTexts && declaration.reading.input != Input::kLevel) {
      sub.add_option_function<std::string>(
             "--mean", [this](const std::string& value) { parsed_.options.meanText = value; },
             "the mean M of the normal distribution that X is drawn from (default: 0), with the "
             "decimal mark the values have; X is then the standard score (X - M) / S, rounded "
             "to a double, and ppf and isf give M + S z ('cdf --mean 100 --sd 15 130' is 'cdf "
             "2')")
          ->type_name("M")
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
      sub.add_option_function<std::string>(
             "--sd", [this](const std::string& value) { parsed_.options.sdText = value; },
             "its standard deviation S, above 0 (default: 1); pdf is then the standard density "
             "at the score divided by S")
          ->type_name("S")
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
      AddFieldNumber(sub, "--mean-field", parsed_.options.meanField,
                     "with --field, each line's mean M from its Nth field; a line whose M is "
                     "not a number is NA");
      AddFieldNumber(sub, "--sd-field", parsed_.options.sdField,
                     "with --field, each line's standard deviation S from its Nth field; a "
                     "line whose S is not a number above 0 is NA");
    }
    if (declaration.HasLog()) {
      sub.add_flag("--log", parsed_.options.log,
                   declaration.reading.input == Input::kProbability
                       ? "read each Q as its natural log, ln Q (0 or below), for a Q too small "
                         "for a double ('ppf --log -804.608442013754' is about -40)"
                       : "write the natural log of each answer, true far beyond the double's "
                         "range ('sf --log 40' gives -804.608442013754)");
    }
    if (!declaration.HasTable()) return AddNotANumber(sub);
    sub.add_flag("--table", parsed_.options.table,
                 "the calculator's table answers instead of the true values, with texts read "
                 "as the calculator reads them; answers from where the table holds fewer than "
                 "three correct significant digits are counted in a closing message");
    // 1.0.0 answered from the table unless asked for the true values; its
    // scripts keep working.
    sub.add_flag("--accurate")
        ->description("the true values, as without --table (kept for scripts written for 1.0.0)");
    if (readsTexts) AddNotANumber(sub);
  }

  // An option naming a field by its number, from 1; the last one given counts.
  static void AddFieldNumber(CLI::App& sub, const std::string& name, std::size_t& field,
                             const std::string& description) {
    sub.add_option(name, field, description)
        ->type_name("N")
        ->check(WholeNumberCheck(1, kMaxField))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  void AddNotANumber(CLI::App& sub) {
    sub.add_option("--na", parsed_.options.notANumber,
                   "the answer written for a text that is not a number (empty, NA, NaN or "
                   "anything that is not wholly one number) and for a probability outside "
                   "[0, 1] (default: NA); no control characters")
        ->type_name("TEXT")
        ->check(AnswerTextCheck())
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  // The options of a command that converts texts one by one.
  void AddLineOptions(CLI::App& sub, const CommandDeclaration& declaration) {
    const bool statistics = declaration.statistics;
    if (declaration.readsNumberText) {
      sub.add_flag("--strict", parsed_.options.strict,
                   "fail a text that is not, after leading blanks, one number as a whole "
                   "(trailing blanks and a CR allowed) instead of reading its leading number");
    }
    AddFieldNumber(sub, "--field", parsed_.options.field,
                   statistics ? "convert the Nth field of each line (from 1) instead of the whole "
                                "line; a field in double quotes is read as CSV writes it, "
                                "delimiters inside included"
                              : "convert the Nth field of each line (from 1) instead of the whole "
                                "line, its bytes as they are");
    sub.add_option("--input", parsed_.options.inputs,
                   "read the lines of FILE instead of standard input (- for standard input); "
                   "give it again for more files, read in order")
        ->type_name("FILE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    sub.add_option("--delimiter", parsed_.delimiterText,
                   "the character that separates fields (default: tab); not a digit, sign, "
                   "point, E, e or double quote")
        ->type_name("C")
        ->check(kDelimiterCheck)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub.add_option("--digits", parsed_.options.digits,
                   !declaration.writesNumbers
                       ? "write the decimal with N significant digits (1 to 17) as printf's "
                         "\"%.Ng\" writes it, instead of the shortest that reads back"
                       : "write each answer with N significant digits (1 to 17), rounded as "
                         "printf's \"%.Ng\" rounds them, in the same layout (default: the "
                         "calculator's 15; 'sf --digits 3 6' gives 9.87E-10)")
        ->type_name("N")
        ->check(WholeNumberCheck(kMinSignificantDigits, kMaxSignificantDigits))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    sub.add_flag("--append", parsed_.options.append,
                 "write the whole input line, the delimiter and the answer, in double quotes "
                 "as CSV writes it when it holds the delimiter or a quote");
    sub.add_flag("--header", parsed_.options.header,
                 "pass the first line through as the titles, with the command's name as the "
                 "answer's title; with TEXT arguments, write such a line first");
  }

  void TakeTexts(const CLI::App& command, std::span<const char* const> afterEnd) {
    for (std::string& word : command.remaining()) {
      if (word.size() > kLongOptionPrefix.size() && word.starts_with(kLongOptionPrefix)) {
        throw UsageError(command.get_name() + " has no option " +
                             QuoteForMessage(word.substr(0, word.find('='))),
                         command.get_name());
      }
      parsed_.options.texts.push_back(std::move(word));
    }
    parsed_.options.texts.insert(parsed_.options.texts.end(), afterEnd.begin(), afterEnd.end());
    // Without --field each argument is one number, and a pair command takes
    // them two by two.
    const std::size_t count = parsed_.options.texts.size();
    if (parsed_.options.command->Pairs() && parsed_.options.field == 0 && count % 2 != 0) {
      throw UsageError(command.get_name() + " takes its arguments in pairs A B, but the last, " +
                           QuoteForMessage(parsed_.options.texts.back()) + ", has no B",
                       command.get_name());
    }
    if (!parsed_.options.command->TakesTexts() && !parsed_.options.texts.empty()) {
      throw UsageError(command.get_name() + " takes no TEXT, but was given " +
                           QuoteForMessage(parsed_.options.texts.front()),
                       command.get_name());
    }
    if (!parsed_.delimiterText.empty()) parsed_.options.delimiter = parsed_.delimiterText[0];
    if (!parsed_.options.inputs.empty() && !parsed_.options.texts.empty()) {
      throw UsageError(
          "--input and TEXT arguments cannot be given together: the lines come "
          "from the files, or the texts are the arguments",
          command.get_name());
    }
    if ((parsed_.options.meanField > 0 || parsed_.options.sdField > 0) &&
        parsed_.options.field == 0) {
      throw UsageError(std::string(parsed_.options.meanField > 0 ? "--mean-field" : "--sd-field") +
                           " needs --field: a line's mean and sd are fields beside its value",
                       command.get_name());
    }
    if (parsed_.options.log && parsed_.options.table) {
      throw UsageError(
          "--log and --table cannot be given together: the table's answers hold three digits "
          "only where a probability is far from 0, and a log is for the tails",
          command.get_name());
    }
  }

  void TakeDecimalMark() {
    parsed_.options.localeMark = parsed_.markText == kLocaleMarkWord;
    if (!parsed_.options.localeMark) parsed_.options.decimalMark = parsed_.markText[0];
    // The answer's column would split in two where its mark is the delimiter;
    // the statistics commands write such an answer in quotes, as CSV does.
    if (parsed_.options.append && !parsed_.options.command->statistics &&
        !parsed_.options.localeMark && parsed_.options.decimalMark == parsed_.options.delimiter) {
      throw UsageError("--decimal-mark and --delimiter are both " +
                           QuoteForMessage(parsed_.markText) +
                           ": the appended answer would split into two fields",
                       std::string(parsed_.options.command->name));
    }
  }

  // Everything a parse writes, options' values included. A parser used
  // before starts a parse from a fresh copy, so that it parses as a new one.
  struct Parsed {
    Options options;
    std::string markText = ".";
    std::string delimiterText;
  };

  CLI::App app_;
  Parsed parsed_;
};

std::string UsageLine(std::string_view commandName) {
  std::string usage = "Usage: " + std::string(kProgram);
  if (commandName.empty()) return usage + " COMMAND [OPTIONS] [TEXT ...]";
  usage += " " + std::string(commandName) + " [OPTIONS]";
  for (const CommandDeclaration& command : Commands()) {
    if (command.name == commandName && command.reads != Operands::kNone) {
      usage += " " + std::string(OperandsText(command.reads));
    }
  }
  return usage;
}

OptionsParser::OptionsParser() : commandLine_(std::make_unique<CommandLine>()) {}

OptionsParser::~OptionsParser() = default;

Options OptionsParser::Parse(std::span<const char* const> words) {
  return commandLine_->Parse(words);
}

CLI::App& OptionsParser::Declaration() { return commandLine_->App(); }

Options ParseOptions(std::span<const char* const> words) { return OptionsParser().Parse(words); }

std::vector<std::string> DeclaredNames() {
  const OptionsParser parser;
  const OptionsParser::CommandLine& commandLine = *parser.commandLine_;
  std::vector<std::string> names;
  const auto addOptions = [&names](const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
  };
  addOptions(commandLine.App());
  for (const CLI::App* sub : commandLine.App().get_subcommands({})) {
    names.push_back(sub->get_name());
    addOptions(*sub);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> CommandOptionNames(std::string_view command) {
  const OptionsParser parser;
  std::vector<std::string> names;
  for (const CLI::App* sub : parser.commandLine_->App().get_subcommands({})) {
    if (sub->get_name() != command) continue;
    for (const CLI::Option* option : sub->get_options()) {
      for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
  }
  return names;
}

}  // namespace normcalc::cli
