// One conversion of normcalc-cli applied to one text: the result line that
// the command prints for it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "line_reader.h"
#include "normcalc/core.h"
#include "normcalc/numtext.h"
#include "whole_number.h"

namespace normcalc::cli {

// What the statistics commands take beside the texts.
struct StatisticsSettings {
  // --table: the table's answers, texts read as the calculator reads them;
  // else the true values, texts read correctly rounded.
  bool table = false;
  std::string notANumber = "NA";  // --na TEXT: the answer to a text that is not a number
  // --mean M --sd S: X stands for the standard score (X - M) / S.
  double mean = 0;
  double sd = 1;
  // The tool's decimal mark, which the texts may use as well as ".".
  char decimalMark = '.';
  // --log: the natural log of each probability written, or read by a quantile.
  bool log = false;
  bool oneSided = false;  // --one-sided: critical's z with P(Z <= z) = LEVEL
};

class Converter {
 public:
  // strict: a text must be one number as a whole (--strict), for a command
  // that reads number text. digits: --digits N, the significant digits of
  // each answer; 0 writes them as the calculator does.
  explicit Converter(const CommandDeclaration& command, bool strict = false,
                     StatisticsSettings statistics = {}, int digits = 0);

  // The result line for text, without its LF; valid until the next call.
  // Raises the system's exceptions: EOverflow and EInvalidOp as Execute does,
  // and Exception for a VALUE that write cannot take or a text that --strict
  // refuses.
  std::string_view Convert(std::string_view text) {
    if (strict_ && !command_.statistics) RequireWholeNumber(text);
    if (command_.reading.truth != nullptr) return Statistics(text);
    if (command_.Pairs()) return BetweenInText(text);
    return command_.convert(*this, text);
  }

  // The answer of a command of two numbers (Pairs) for A and B.
  std::string_view ConvertPair(std::string_view a, std::string_view b) { return Between(a, b); }

  // --mean-field and --sd-field: the line's own mean and sd from their texts
  // (nothing keeps the run's). False when one is not a number, or the sd is
  // not above 0: the line's answer is then ParametersNotANumber().
  bool TakeLineParameters(std::optional<std::string_view> mean, std::optional<std::string_view> sd);
  // The answer of a line whose mean or sd is not a number: the --na text,
  // counted, or a failure under --strict.
  std::string_view ParametersNotANumber();

  // How much of a long line decides this conversion (see the definition).
  LinePrefix NeededPrefix() const;

  // The works that commands are made of.
  // The calculator's Execute with lookup in place of XToP or PToX.
  std::string_view Execute(std::string_view text, double (*lookup)(double));
  // The double that text reads as: its bits and its shortest decimal.
  std::string_view Read(std::string_view text);
  // The text the calculator writes for a VALUE.
  std::string_view Write(std::string_view value);

  // The texts that were not a number, and the table's answers from where the
  // table holds fewer than three correct significant digits, so far.
  std::uint64_t NotANumberCount() const { return notANumberCount_; }
  // The statistics answers written, NA included.
  std::uint64_t AnsweredCount() const { return answeredCount_; }
  std::uint64_t DoubtfulCount() const { return doubtfulCount_; }

 private:
  // text without its blanks and with the tool's decimal mark as "."; it may
  // live in held, until held changes.
  std::string_view Readable(std::string_view text, std::string& held) const;
  // The number a statistics command reads from a readable text, or nothing
  // for NA.
  std::optional<double> StatisticsInput(std::string_view readable) const;
  // The command's reading of the number in text: its answer, or the --na text
  // for a text that is not a number (or a probability outside [0, 1]).
  std::string_view Statistics(std::string_view text);
  // The reading of a pair command for the numbers in a and b, or the --na
  // text when either is not a number.
  std::string_view Between(std::string_view a, std::string_view b);
  // The same for one text that holds A and B apart by blanks.
  std::string_view BetweenInText(std::string_view text);
  // The answer to a text that is not a number (or not a probability):
  // counted, or a failure under --strict.
  std::string_view NotANumber(std::string_view readable, bool number);
  // A reading at the standard score or probability input: the true value
  // with --accurate or at a limit, else the table's, counted when it holds
  // fewer than three correct significant digits (a failure under --strict).
  double Answer(const Reading& reading, double input);
  void TableDoesNotHold();
  double Standardized(double x) const;
  double Unstandardized(double z) const;
  std::string_view Written(double answer);

  const CommandDeclaration& command_;
  bool strict_;
  StatisticsSettings statistics_;
  double mean_;  // this line's mean and sd
  double sd_;
  bool standard_;  // mean 0 and sd 1: X is the standard score itself
  int digits_;
  std::string heldA_;  // the readable texts that needed a copy
  std::string heldB_;
  std::uint64_t notANumberCount_ = 0;
  std::uint64_t doubtfulCount_ = 0;
  std::uint64_t answeredCount_ = 0;
  std::array<char, kNumberTextBufferSize> text_{};  // the text Execute lays out
  std::string result_;
};

}  // namespace normcalc::cli
