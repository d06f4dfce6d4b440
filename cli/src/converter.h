// One conversion of normcalc-cli applied to one text: the result line that
// the command prints for it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "commands.h"
#include "line_reader.h"
#include "normcalc/core.h"
#include "normcalc/numtext.h"
#include "whole_number.h"

namespace normcalc::cli {

class Converter {
 public:
  // strict: a text must be one number as a whole (--strict), for a command
  // that reads number text.
  explicit Converter(const CommandDeclaration& command, bool strict = false);

  // The result line for text, without its LF; valid until the next call.
  // Raises the system's exceptions: EOverflow and EInvalidOp as Execute does,
  // and Exception for a VALUE that write cannot take or a text that --strict
  // refuses.
  std::string_view Convert(std::string_view text) {
    if (strict_) RequireWholeNumber(text);
    return command_.convert(*this, text);
  }

  // How much of a long line decides this conversion (see the definition).
  LinePrefix NeededPrefix() const;

  // The works that commands are made of.
  // The calculator's Execute with lookup in place of XToP or PToX.
  std::string_view Execute(std::string_view text, double (*lookup)(double));
  // The double that text reads as: its bits and its shortest decimal.
  std::string_view Read(std::string_view text);
  // The text the calculator writes for a VALUE.
  std::string_view Write(std::string_view value);

 private:
  const CommandDeclaration& command_;
  bool strict_;
  std::array<char, kNumberTextBufferSize> text_{};  // the text Execute lays out
  std::string result_;
};

}  // namespace normcalc::cli
