// The commands of normcalc-cli, each declared once, in commands.cpp: its name,
// its line in the tool's help, the paragraph of its own help, what it reads,
// and its readings, the table's and the true one. The parser, the help, the
// manual page's check, the dispatch and the shell completion are all made
// from these declarations.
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

// What each text of a command is: the operands its usage line shows.
enum class Operands {
  kNone,    // takes no text (table)
  kTexts,   // "[TEXT ...]": a number text each
  kValues,  // "[VALUE ...]": a value for write
  kPairs,   // "[A B ...]": two numbers for one answer
  kLevels,  // "[LEVEL ...]": a probability, or a percentage with %
};

// What a statistics reading takes from each text: an X (a standard score
// with --mean and --sd), a probability, or a confidence level.
enum class Input { kX, kProbability, kLevel };

// A statistics reading of one number. truth is the true value; table the
// calculator's answer from its table and tableHolds where that holds three
// correct significant digits (both null for a reading the table does not
// give). logTruth is the reading with --log: the natural log of the answer,
// or for a quantile the answer to the natural log of Q. oneSidedTruth is the
// reading with --one-sided.
struct Reading {
  double (*truth)(double) = nullptr;
  double (*table)(double) = nullptr;
  bool (*tableHolds)(double) = nullptr;
  double (*logTruth)(double) = nullptr;
  double (*oneSidedTruth)(double) = nullptr;
  Input input = Input::kX;
  bool density = false;  // spread over S with --sd
};

// A statistics reading of two numbers, A and B, as Reading's.
struct PairReading {
  double (*truth)(double, double) = nullptr;
  double (*table)(double, double) = nullptr;
  bool (*tableHolds)(double, double) = nullptr;
  double (*logTruth)(double, double) = nullptr;
};

struct CommandDeclaration {
  std::string_view name;
  std::string_view summary;  // its one line in the tool's --help
  std::string_view help;     // what it does, in its own --help
  Operands reads = Operands::kTexts;
  // A statistics command (true values, --table for the table's, --na), or
  // one of the calculator's conversions.
  bool statistics = false;
  bool writesNumbers = true;    // takes --decimal-mark
  bool readsNumberText = true;  // reads its texts as the calculator does: takes --strict
  Reading reading{};            // a statistics command of one number
  PairReading pairReading{};    // a statistics command of two, A and B
  // The paragraph of its help that says where --table's answers hold, in
  // lines of at most 79 columns; null for a command without one.
  std::string (*tableLimits)() = nullptr;
  // A conversion of the calculator: each text (argument or line) into one
  // result line, without its LF, valid until the converter's next call.
  std::string_view (*convert)(Converter& converter, std::string_view text) = nullptr;
  // What a command without texts writes, its numbers with mark.
  WrittenOutput (*write)(const Options& options, char mark) = nullptr;
  // Declares the options that only this command takes, into options.
  void (*addOwnOptions)(CLI::App& command, Options& options) = nullptr;

  // Takes its arguments in pairs, and the fields N and N + 1 with --field N.
  bool Pairs() const { return pairReading.truth != nullptr; }
  bool TakesTexts() const { return write == nullptr; }
  // Has the calculator's table answers, for --table.
  bool HasTable() const {
    return reading.table != nullptr || pairReading.table != nullptr || write != nullptr;
  }
  // Takes --log.
  bool HasLog() const { return reading.logTruth != nullptr || pairReading.logTruth != nullptr; }
};

// Every command, in the order the help lists them.
std::span<const CommandDeclaration> Commands();

// The operands as the usage line shows them: "[TEXT ...]", or "" for none.
std::string_view OperandsText(Operands operands);

// The declaration of the command named name; it must be one.
const CommandDeclaration& Command(std::string_view name);

}  // namespace normcalc::cli
