#include "completion.h"

#include <vector>

#include "commands.h"
#include "normcalc/numtext.h"
#include "options.h"

namespace normcalc::cli {

namespace {

// The options that take a file name, and those that take one of a few words.
constexpr std::string_view kFileOption = "--input";
constexpr std::string_view kFormatOption = "--format";
constexpr std::string_view kFormats = "text csv markdown";

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

std::string AllCommandNames() {
  std::vector<std::string> names;
  for (const CommandDeclaration& command : Commands()) names.emplace_back(command.name);
  return Joined(names);
}

// text in single quotes for the shells, a quote in it closed and escaped.
std::string SingleQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Bash() {
  std::string script =
      "# bash completion for normcalc-cli, made at build time from its command declarations.\n"
      "_normcalc_cli() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]} command= i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${COMP_WORDS[i]} in -*) ;; *) command=${COMP_WORDS[i]}; break ;; esac\n"
      "  done\n"
      "  COMPREPLY=()\n"
      "  case $prev in\n"
      "    " +
      std::string(kFileOption) +
      ")\n"
      "      COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "      return ;;\n"
      "    " +
      std::string(kFormatOption) +
      ")\n"
      "      [ \"$command\" = table ] && COMPREPLY=($(compgen -W '" +
      std::string(kFormats) +
      "' -- \"$cur\"))\n"
      "      return ;;\n"
      "  esac\n"
      "  local words\n"
      "  case $command in\n"
      "    '') words='" +
      AllCommandNames() + " --help --version' ;;\n";
  for (const CommandDeclaration& command : Commands()) {
    script += "    " + std::string(command.name) + ") words='" +
              Joined(CommandOptionNames(command.name)) + "' ;;\n";
  }
  script +=
      "    *) return ;;\n"
      "  esac\n"
      "  # After a command, its options; the texts themselves are numbers.\n"
      "  if [ -z \"$command\" ] || [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
      "  fi\n"
      "}\n"
      "complete -F _normcalc_cli normcalc-cli\n";
  return script;
}

std::string Zsh() {
  std::string script =
      "#compdef normcalc-cli\n"
      "# zsh completion for normcalc-cli, made at build time from its command declarations.\n"
      "_normcalc_cli() {\n"
      "  local -a commands options\n"
      "  commands=(\n";
  for (const CommandDeclaration& command : Commands()) {
    script += "    " +
              SingleQuoted(std::string(command.name) + ":" + std::string(command.summary)) + "\n";
  }
  script +=
      "  )\n"
      "  if (( CURRENT == 2 )); then\n"
      "    _describe 'command' commands\n"
      "    return\n"
      "  fi\n"
      "  case ${words[CURRENT - 1]} in\n"
      "    " +
      std::string(kFileOption) +
      ") _files; return ;;\n"
      "    " +
      std::string(kFormatOption) + ") compadd -- " + std::string(kFormats) +
      "; return ;;\n"
      "  esac\n"
      "  case ${words[2]} in\n";
  for (const CommandDeclaration& command : Commands()) {
    script += "    " + std::string(command.name) + ") options=(" +
              Joined(CommandOptionNames(command.name)) + ") ;;\n";
  }
  script +=
      "  esac\n"
      "  [[ ${words[CURRENT]} == -* ]] && compadd -- $options\n"
      "}\n"
      "_normcalc_cli \"$@\"\n";
  return script;
}

std::string Fish() {
  std::string script =
      "# fish completion for normcalc-cli, made at build time from its command declarations.\n"
      "complete -c normcalc-cli -f\n";
  for (const CommandDeclaration& command : Commands()) {
    script += "complete -c normcalc-cli -n __fish_use_subcommand -a " + std::string(command.name) +
              " -d " + SingleQuoted(command.summary) + "\n";
  }
  for (const CommandDeclaration& command : Commands()) {
    const std::string when = "'__fish_seen_subcommand_from " + std::string(command.name) + "'";
    for (const std::string& option : CommandOptionNames(command.name)) {
      script += "complete -c normcalc-cli -n " + when + " -l " + option.substr(2);
      if (option == kFileOption) script += " -r -F";
      if (option == kFormatOption) script += " -x -a " + SingleQuoted(kFormats);
      script += "\n";
    }
  }
  return script;
}

}  // namespace

std::string CompletionScript(std::string_view shell) {
  if (shell == "bash") return Bash();
  if (shell == "zsh") return Zsh();
  if (shell == "fish") return Fish();
  throw Exception("no completion for the shell " + std::string(shell) +
                  "; there is one for bash, zsh and fish");
}

}  // namespace normcalc::cli
