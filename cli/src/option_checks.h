// The checks on option values that more than one command declares. Each says
// in plain words what the option takes and quotes the value as the tool's
// messages quote texts, so that a stray escape byte or a megabyte of digits
// never reaches the terminal as it is.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace normcalc::cli {

// A whole number in decimal digits from lowest to highest.
CLI::Validator WholeNumberCheck(std::size_t lowest, std::size_t highest);

// The finite double nearest to text, a decimal number with "." as its point
// and an optional sign; nothing for anything else or a number beyond the
// doubles' range.
std::optional<double> FiniteNumber(std::string_view text);

// A finite decimal number; with positive, one above 0.
CLI::Validator FiniteNumberCheck(bool positive);

// One of the words given.
CLI::Validator OneOfCheck(std::initializer_list<const char*> words);

// Why byte cannot stand beside number text without reading as part of it (a
// digit, a sign, an exponent mark or the point), or nothing when it can.
std::string PartOfNumberReason(unsigned char byte);

// A text the tool writes as an answer (--na): no control character, which
// would end its line, break its field or reach the terminal as a command.
CLI::Validator AnswerTextCheck();
// The words that a OneOfCheck on option takes, in their order; none when it
// has no such check. The shell completion offers them as the option's values.
std::vector<std::string> OneOfWords(CLI::Option& option);

}  // namespace normcalc::cli
