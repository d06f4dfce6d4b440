// The commands of normcalc-cli, each declared once. The parser, the help, the
// manual page's check and the dispatch are all made from these declarations,
// so a new command is one entry in commands.cpp and the code it names.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace normcalc::cli {

class Converter;
struct Options;

// What a command without texts writes: its text for standard output, and a
// note for standard error (without "normcalc-cli: " and the LF) or nothing.
struct WrittenOutput {
  std::string out;
  std::string note;
};

struct CommandDeclaration {
  std::string_view name;
  // The operands the usage line shows: "[TEXT ...]", "[VALUE ...]", "[A B ...]"
  // or none.
  std::string_view operands;
  std::string_view description;
  bool writesNumbers;    // takes --decimal-mark
  bool readsNumberText;  // reads its texts as the calculator does: takes --strict
  // A statistics command: takes --accurate, and --na when it reads texts.
  bool statistics;

  // A conversion turns each text (argument or line) into one result line,
  // without its LF, valid until the converter's next call; it takes the
  // options that pick fields and columns. Null for a command that writes
  // once and takes no texts.
  std::string_view (*convert)(Converter& converter, std::string_view text);
  // What a command without texts writes, its numbers with mark.
  WrittenOutput (*write)(const Options& options, char mark);
  // Declares the options that only this command takes, into options; null
  // when it has none beyond the shared ones.
  void (*addOwnOptions)(CLI::App& command, Options& options);
  // A command that answers for two numbers, A and B, takes its arguments in
  // pairs and the fields N and N + 1 with --field N; convert then takes a line
  // that holds both apart by blanks. Null for a command of one number.
  std::string_view (*convertPair)(Converter& converter, std::string_view a,
                                  std::string_view b) = nullptr;
  // The titles --header gives the columns of a result that has more than
  // one, apart by tabs as the result holds its columns; empty for one column,
  // titled with the command's name.
  std::string_view columnTitles = {};
};

// Every command, in the order the help lists them.
std::span<const CommandDeclaration> Commands();

}  // namespace normcalc::cli
