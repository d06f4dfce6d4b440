/*
 * Writes shell completion scripts for bash, zsh and fish from the tool's own CLI11 declaration, so
 * each script follows the command line as the parser builds it. Declared makes an OptionsParser
 * and walks its app and every subcommand into one CommandLine of CompletedOption and
 * CompletedCommand records. On the way, Summary shortens help texts and Operands reads each
 * command's operands from its usage line. BashScript, ZshScript and FishScript each turn that
 * record into a script, quoting every name, description and value for their shell. Every name and
 * listed value must pass PlainWord, and one that would need quoting makes the whole build throw.
 * CompletionScript is the entry point, for the Shell that ShellNamed picks by name.
 */
#include "completion.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "normcalc/numtext.h"
#include "option_checks.h"
#include "options.h"

namespace normcalc::cli {

namespace {

// The command name each script registers its completion for.
constexpr std::string_view kProgram = "normcalc-cli";
// The value name of an option that takes a file, as the help writes it.
constexpr std::string_view kFileValue = "FILE";
// A description past this many characters is cut at a clause or word: the
// shells show it beside the name, on one line.
constexpr std::size_t kDescriptionWidth = 80;

// Each line becomes a "# " comment at the top of every script through Commented.
constexpr std::string_view kHeader =
    "normcalc-cli's completion, written by normcalc-cli-completion at build time from the\n"
    "tool's own command line: edit the tool, not this file.\n";

// One option as all three shells need it, built by OptionsOf; names holds the short forms before
// the long ones.
struct CompletedOption {
  std::vector<std::string> names;  // "-h", "--help"
  std::string description;
  bool takesValue = false;
  std::string valueName;           // "N", "C|locale"
  std::vector<std::string> words;  // the values to offer, where they are listed
  bool file = false;               // the value names a file
};

// One subcommand: a checked name, its help cut to one line by Summary, and the operands read from
// its usage line.
struct CompletedCommand {
  std::string name;
  std::string description;
  std::string operands;  // "TEXT", "A B", or empty for a command that takes none
  std::vector<CompletedOption> options;
};

// Everything a script is made from, in the order CLI11 returns options and subcommands, which is
// the order the scripts offer them.
struct CommandLine {
  std::vector<CompletedOption> options;  // the tool's own, before a command
  std::vector<CompletedCommand> commands;
};

// A name or listed value goes into each shell's script unquoted in places
// (bash's compgen -W splits and expands its list), so it holds only
// characters that no shell reads as anything but themselves.
const std::string& PlainWord(const std::string& word) {
  // The empty word fails too, since a script would lose it. The word is returned as it is so
  // callers can check and use it in one expression, as Declared does with command names.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ',' || c == '+';
  });
  if (!plain) throw Exception("cannot complete the word '" + word + "': it needs quoting");
  return word;
}

// A help text as one short line: its first sentence or clause, without a
// closing aside in parentheses ("(R: pnorm, SciPy: norm.cdf)"), cut at a
// clause or a word where it is still too long.
std::string Summary(std::string text) {
  // Line breaks become blanks and each run of blanks shrinks to one, one character per pass, so
  // the scans below see single spaces only.
  std::replace(text.begin(), text.end(), '\n', ' ');
  for (std::size_t twice; (twice = text.find("  ")) != std::string::npos;) text.erase(twice, 1);
  // The text is cut at the first ';' or '.' that a blank follows outside parentheses; a '.' inside
  // a word such as "norm.cdf" has no blank after it and does not count.
  int depth = 0;
  for (std::size_t at = 0; at + 1 < text.size(); ++at) {
    depth += text[at] == '(' ? 1 : text[at] == ')' ? -1 : 0;
    if (depth == 0 && (text[at] == ';' || text[at] == '.') && text[at + 1] == ' ') {
      text.erase(at);
      break;
    }
  }
  // The backward scan finds the '(' that matches the last ')'. The aside is dropped only when a
  // blank comes before that '(', so a text ending in a call such as "cdf(A)" stays whole.
  if (text.ends_with(')')) {
    depth = 0;
    for (std::size_t at = text.size(); at-- > 0;) {
      depth += text[at] == ')' ? 1 : text[at] == '(' ? -1 : 0;
      if (depth == 0) {
        if (at > 0 && text[at - 1] == ' ') text.erase(at - 1);
        break;
      }
    }
  }
  // A worked case is between's help. The first cut leaves "...0 when B <= A (R: ...)". Dropping
  // the aside leaves "P(A < Z < B), the probability of a value between A and B: cdf(B) - cdf(A), 0
  // when B <= A", 88 characters. Its last comma below 80 is at index 73, past half of 80, so the
  // text ends at "cdf(B) - cdf(A)".
  if (text.size() > kDescriptionWidth) {
    // The last clause or word that ends outside parentheses.
    std::size_t clause = 0;
    std::size_t word = 0;
    depth = 0;
    for (std::size_t at = 0; at < kDescriptionWidth; ++at) {
      depth += text[at] == '(' ? 1 : text[at] == ')' ? -1 : 0;
      // text[at + 1] stays in bounds: this branch runs only when text is longer than
      // kDescriptionWidth, and at + 1 is at most kDescriptionWidth.
      if (depth != 0 || text[at + 1] != ' ') continue;
      word = at + 1;
      if (text[at] == ',') clause = at;
    }
    text.erase(clause > kDescriptionWidth / 2 ? clause : word);
  }
  return text;
}

// The literal words among a value name's alternatives: "locale" in "C|locale",
// where C stands for any character.
std::vector<std::string> LiteralWords(const std::string& valueName) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at <= valueName.size();) {
    const std::size_t end = std::min(valueName.find('|', at), valueName.size());
    const std::string word = valueName.substr(at, end - at);
    if (!word.empty() &&
        std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      words.push_back(word);
    }
    at = end + 1;
  }
  return words;
}

// A value-taking option offers two kinds of values: the lowercase alternatives of its value name,
// then the values its OneOfCheck lists. For --format that second kind is text, csv and markdown.
std::vector<CompletedOption> OptionsOf(CLI::App& app) {
  std::vector<CompletedOption> options;
  for (CLI::Option* option : app.get_options()) {
    CompletedOption completed;
    for (const std::string& name : option->get_snames()) completed.names.push_back("-" + name);
    for (const std::string& name : option->get_lnames()) completed.names.push_back("--" + name);
    if (completed.names.empty()) continue;  // a positional: the texts, completed apart
    for (const std::string& name : completed.names) PlainWord(name);
    completed.description = Summary(option->get_description());
    // A flag expects at most zero values; any other option is completed as taking one.
    completed.takesValue = option->get_expected_max() != 0;
    if (completed.takesValue) {
      completed.valueName = option->get_type_name();
      completed.words = LiteralWords(completed.valueName);
      const std::vector<std::string> listed = OneOfWords(*option);
      completed.words.insert(completed.words.end(), listed.begin(), listed.end());
      for (const std::string& word : completed.words) PlainWord(word);
      // An option counts as naming a file only when its whole value name is FILE, as the help
      // writes it.
      completed.file = completed.valueName == kFileValue;
    }
    options.push_back(std::move(completed));
  }
  return options;
}

// What a command takes after its options, from its usage line: "TEXT" for
// "Usage: normcalc-cli x2p [OPTIONS] [TEXT ...]".
std::string Operands(const std::string& command) {
  std::string usage = UsageLine(command);
  constexpr std::string_view kOptions = "[OPTIONS]";
  const std::size_t options = usage.find(kOptions);
  usage = options == std::string::npos ? std::string() : usage.substr(options + kOptions.size());
  std::string operands;
  for (const char c : usage) {
    if (c == '[' || c == ']' || c == '.') continue;
    if (c != ' ' || (!operands.empty() && operands.back() != ' ')) operands += c;
  }
  while (!operands.empty() && operands.back() == ' ') operands.pop_back();
  return operands;
}

// A fresh parser is built on each call, so the scripts see exactly what the tool parses; the empty
// filter given to get_subcommands returns every subcommand.
CommandLine Declared() {
  OptionsParser parser;
  CLI::App& app = parser.Declaration();
  CommandLine line{OptionsOf(app), {}};
  for (CLI::App* sub : app.get_subcommands({})) {
    line.commands.push_back({PlainWord(sub->get_name()), Summary(sub->get_description()),
                             Operands(sub->get_name()), OptionsOf(*sub)});
  }
  return line;
}

std::string Joined(const std::vector<std::string>& words, std::string_view between = " ") {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += between;
    joined += word;
  }
  return joined;
}

// Each LF-ended line of text becomes a line of its own that starts with "# ".
std::string Commented(std::string_view text) {
  std::string commented;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    commented += "# " + std::string(text.substr(at, end - at)) + "\n";
    at = end + 1;
  }
  return commented;
}

// text in single quotes for bash or zsh: a quote closes, is escaped and
// opens again.
std::string PosixQuoted(std::string_view text) {
  // A quote in text becomes '\'' : "it's" comes out as 'it'\''s', which bash and zsh read back as
  // it's.
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// text in fish's single quotes, where a backslash escapes a quote or itself.
std::string FishQuoted(std::string_view text) {
  // "a'b" comes out as 'a\'b', which fish reads back as a'b.
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// text inside one of zsh's _arguments entries, where these close or split it.
std::string ZshEscaped(std::string_view text) {
  // In an _arguments entry, brackets enclose the description and colons separate its fields, so a
  // description such as "P(A < Z < B): ..." would otherwise end a field early.
  std::string escaped;
  for (const char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// With valued set, only options that take a value are kept; the bash script uses that list to tell
// that the word after such an option is its value.
std::vector<std::string> NamesOf(const std::vector<CompletedOption>& options, bool valued) {
  std::vector<std::string> names;
  for (const CompletedOption& option : options) {
    if (valued && !option.takesValue) continue;
    names.insert(names.end(), option.names.begin(), option.names.end());
  }
  return names;
}

// The script has one case branch per command that sets the options and valued lists, with an empty
// command standing for the tool's own options. Then come branches that complete an option's value,
// keyed as command:option, and last the fallback to option names or command names.
std::string BashScript(const CommandLine& line) {
  std::vector<std::string> commandNames;
  for (const CompletedCommand& command : line.commands) commandNames.push_back(command.name);
  std::string script = Commented(kHeader);
  script +=
      "\n_normcalc_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev='' command='' ended='' option='' prefix='' i\n"
      "  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
      "  COMPREPLY=()\n"
      "  # The command is the first word that is not an option (the options before\n"
      "  # it take no value); after it, \"--\" ends the options.\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    if [[ -z $command ]]; then\n"
      "      [[ ${COMP_WORDS[i]} == -* ]] || command=${COMP_WORDS[i]}\n"
      "    elif [[ ${COMP_WORDS[i]} == -- ]]; then\n"
      "      ended=1\n"
      "    fi\n"
      "  done\n"
      "  local commands=" +
      PosixQuoted(Joined(commandNames)) +
      " options='' valued=''\n"
      "  case $command in\n"
      "    '')\n"
      "      options=" +
      PosixQuoted(Joined(NamesOf(line.options, false))) +
      "\n"
      "      valued=" +
      PosixQuoted(Joined(NamesOf(line.options, true))) + "\n      ;;\n";
  // The values each option offers, with the command:option pairs that offer
  // them, so that an option shared by many commands is one branch.
  std::map<std::string, std::vector<std::string>> valueBranches;
  for (const CompletedCommand& command : line.commands) {
    script += "    " + command.name +
              ")\n      options=" + PosixQuoted(Joined(NamesOf(command.options, false))) +
              "\n      valued=" + PosixQuoted(Joined(NamesOf(command.options, true))) +
              "\n      ;;\n";
    // Branches are grouped by the exact action text, so options whose completion is the same share
    // one branch, its command:option patterns joined by "|", such as "table:--format".
    for (const CompletedOption& option : command.options) {
      std::string action;
      if (option.file) {
        action =
            "compopt -o filenames 2>/dev/null\n        mapfile -t COMPREPLY < <(compgen -f -- "
            "\"$cur\")";
      } else if (!option.words.empty()) {
        action = "mapfile -t COMPREPLY < <(compgen -W " + PosixQuoted(Joined(option.words)) +
                 " -- \"$cur\")";
      } else {
        continue;  // a value of the user's own, which no list holds
      }
      for (const std::string& name : option.names) {
        valueBranches[action].push_back(command.name + ":" + name);
      }
    }
  }
  script +=
      "    *) return 0 ;;\n"
      "  esac\n"
      "  # An option's value: the next word, or what follows its \"=\", which bash's\n"
      "  # word breaks make a word of its own unless they leave \"=\" out.\n"
      "  if [[ -z $ended ]]; then\n"
      "    if [[ $cur == = && \" $valued \" == *\" $prev \"* ]]; then\n"
      "      option=$prev cur=''\n"
      "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)) &&\n"
      "      [[ \" $valued \" == *\" ${COMP_WORDS[COMP_CWORD - 2]} \"* ]]; then\n"
      "      option=${COMP_WORDS[COMP_CWORD - 2]}\n"
      "    elif [[ $cur == --*=* && \" $valued \" == *\" ${cur%%=*} \"* ]]; then\n"
      "      option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}\n"
      "    elif [[ \" $valued \" == *\" $prev \"* ]]; then\n"
      "      option=$prev\n"
      "    fi\n"
      "  fi\n"
      "  if [[ -n $option ]]; then\n"
      "    case $command:$option in\n";
  // std::map visits the actions in sorted order, so the same declaration always writes the same
  // script.
  for (const auto& [action, pairs] : valueBranches) {
    script += "      " + Joined(pairs, "|") + ")\n        " + action + "\n        ;;\n";
  }
  // When the value came as "--option=value", the completions are written back with the "--option="
  // prefix bash took off.
  script +=
      "    esac\n"
      "    [[ -z $prefix ]] || COMPREPLY=(\"${COMPREPLY[@]/#/$prefix}\")\n"
      "    return 0\n"
      "  fi\n"
      "  local words\n"
      "  if [[ -z $ended && $cur == -* ]]; then\n"
      "    words=$options\n"
      "  elif [[ -z $command ]]; then\n"
      "    words=$commands\n"
      "  else\n"
      "    return 0  # a text: a number of the user's own\n"
      "  fi\n"
      "  mapfile -t COMPREPLY < <(compgen -W \"$words\" -- \"$cur\")\n"
      "}\n"
      "complete -F _normcalc_cli " +
      std::string(kProgram) + "\n";
  return script;
}

// One _arguments entry per name of the option.
std::vector<std::string> ZshEntries(const CompletedOption& option) {
  std::vector<std::string> entries;
  for (const std::string& name : option.names) {
    std::string entry = "[" + ZshEscaped(option.description) + "]";
    if (option.takesValue) {
      // Given more than once, the last one counts: the shell offers it again.
      const std::string action = option.file            ? "_files"
                                 : option.words.empty() ? " "
                                                        : "(" + Joined(option.words) + ")";
      entry = "*" + name + "=" + entry + ":" + ZshEscaped(option.valueName) + ":" + action;
    } else {
      entry = name + entry;
    }
    // Each entry is single-quoted because brackets, blanks and parentheses in it mean something to
    // zsh.
    entries.push_back(PosixQuoted(entry));
  }
  return entries;
}

// -S stops option completion after "--" and -C lets the ->state actions set curcontext; ret
// becomes 0 only when something was completed.
std::string ZshArguments(const std::vector<std::string>& entries, std::string_view indent) {
  std::string arguments = "_arguments -S -C";
  for (const std::string& entry : entries) arguments += " \\\n" + std::string(indent) + entry;
  return arguments + " && ret=0\n";
}

// The tool's own options come first. The first word then goes to the command state and the rest to
// the argument state, where "*::" narrows words to the command's part so that $words[1] is the
// command.
std::string ZshScript(const CommandLine& line) {
  std::string script = "#compdef " + std::string(kProgram) + "\n" + Commented(kHeader);
  std::vector<std::string> entries;
  for (const CompletedOption& option : line.options) {
    for (std::string& entry : ZshEntries(option)) entries.push_back(std::move(entry));
  }
  entries.push_back(PosixQuoted("1:command:->command"));
  entries.push_back(PosixQuoted("*::argument:->argument"));
  script +=
      "\n_normcalc-cli() {\n"
      "  local curcontext=$curcontext state state_descr line ret=1\n"
      "  local -A opt_args\n"
      "  " +
      ZshArguments(entries, "    ") +
      "  case $state in\n"
      "    command)\n"
      "      local -a commands=(\n";
  for (const CompletedCommand& command : line.commands) {
    script += "        " + PosixQuoted(command.name + ":" + command.description) + "\n";
  }
  script +=
      "      )\n"
      "      _describe -t commands command commands && ret=0\n"
      "      ;;\n"
      "    argument)\n"
      "      curcontext=${curcontext%:*:*}:" +
      std::string(kProgram) +
      "-$words[1]:\n"
      "      case $words[1] in\n";
  for (const CompletedCommand& command : line.commands) {
    std::vector<std::string> commandEntries;
    for (const CompletedOption& option : command.options) {
      for (std::string& entry : ZshEntries(option)) commandEntries.push_back(std::move(entry));
    }
    if (!command.operands.empty()) {
      // A repeating operand spec, such as "*:A B: ", shows what the texts are and completes none
      // of them.
      commandEntries.push_back(PosixQuoted("*:" + ZshEscaped(command.operands) + ": "));
    }
    script += "        " + command.name + ")\n          " +
              ZshArguments(commandEntries, "            ") + "          ;;\n";
  }
  script +=
      "      esac\n"
      "      ;;\n"
      "  esac\n"
      "  return ret\n"
      "}\n"
      "\n"
      "_normcalc-cli \"$@\"\n";
  return script;
}

// Long names go in with -l and short ones with -s, without their dashes. A file option gets -r -F,
// a value followed by file names. Any other valued option gets -x, a value but no files, with its
// listed words as candidates.
std::string FishOption(const std::string& condition, const CompletedOption& option) {
  std::string completion = "complete -c " + std::string(kProgram) + " -n " + condition;
  for (const std::string& name : option.names) {
    completion += (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1));
  }
  if (option.file) {
    completion += " -r -F";
  } else if (option.takesValue) {
    completion += " -x";
    if (!option.words.empty()) completion += " -a " + FishQuoted(Joined(option.words));
  }
  return completion + " -d " + FishQuoted(option.description) + "\n";
}

std::string FishScript(const CommandLine& line) {
  const std::string complete = "complete -c " + std::string(kProgram);
  // Texts are numbers: no file names unless an option takes one.
  std::string script = Commented(kHeader) + "\n" + complete + " -f\n";
  // fish's helper is true only while no command has been typed yet, so the tool's own options and
  // the command names are offered only there.
  const std::string beforeCommand = "__fish_use_subcommand";
  for (const CompletedOption& option : line.options) script += FishOption(beforeCommand, option);
  for (const CompletedCommand& command : line.commands) {
    script += complete + " -n " + beforeCommand + " -a " + command.name + " -d " +
              FishQuoted(command.description) + "\n";
  }
  for (const CompletedCommand& command : line.commands) {
    script += "\n";
    // The condition is quoted so fish takes the helper call and the command's name as one argument
    // to -n.
    const std::string after = FishQuoted("__fish_seen_subcommand_from " + command.name);
    for (const CompletedOption& option : command.options) script += FishOption(after, option);
  }
  return script;
}

}  // namespace

// The names match exactly and in lowercase only; any other name throws the tool's own exception,
// which lists the three shells.
Shell ShellNamed(std::string_view name) {
  if (name == "bash") return Shell::kBash;
  if (name == "zsh") return Shell::kZsh;
  if (name == "fish") return Shell::kFish;
  throw Exception("no completion for the shell '" + std::string(name) + "': bash, zsh or fish");
}

// The declaration is built once per call and shared by whichever script is written; the throw
// after the switch is reached only for a value outside Shell's enumerators.
std::string CompletionScript(Shell shell) {
  const CommandLine line = Declared();
  switch (shell) {
    case Shell::kBash:
      return BashScript(line);
    case Shell::kZsh:
      return ZshScript(line);
    case Shell::kFish:
      return FishScript(line);
  }
  throw Exception("no such shell");
}

}  // namespace normcalc::cli
