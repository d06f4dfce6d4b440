#include "converter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "normcalc/accurate.h"
#include "normcalc/numtext_stages.h"
#include "normcalc/readings.h"
#include "significant_digits.h"

namespace normcalc::cli {

namespace {

// The longest VALUE write takes. The longest exact decimal text of a double,
// the smallest subnormal written without an exponent, is "0.", 323 zeros and
// 751 digits, about 1100 bytes; no sensible VALUE comes near this bound.
constexpr std::size_t kMaxValueLength = 4096;

// A bit pattern as read prints it: "0x" and 16 upper-case hexadecimal digits.
constexpr std::string_view kHexPrefix = "0x";
constexpr std::size_t kHexDigits = 16;
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A VALUE may stand among blanks and carry a "+", as the texts of x2p do: a
// pasted " 1", "+1" or the CR of a CR LF line is no reason to fail. The length
// counts from the first byte that is not blank, so that a long line cut after
// that many bytes fails exactly as the whole line does.
double ParseValue(std::string_view value) {
  while (!value.empty() && IsReaderBlank(value.front())) value.remove_prefix(1);
  if (value.size() > kMaxValueLength) {
    throw Exception("VALUE is longer than " + std::to_string(kMaxValueLength) + " bytes");
  }
  while (!value.empty() && IsReaderBlank(value.back())) value.remove_suffix(1);
  if (value.starts_with(kHexPrefix)) {
    const std::string_view digits = value.substr(kHexPrefix.size());
    if (digits.size() != kHexDigits) {
      throw Exception("a bit pattern VALUE needs exactly 16 hexadecimal digits after 0x");
    }
    std::uint64_t bits = 0;
    for (const char c : digits) {
      const int digit = HexDigitValue(c);
      if (digit < 0) throw Exception("a bit pattern VALUE has a character that is not hexadecimal");
      bits = bits << 4 | static_cast<std::uint64_t>(digit);
    }
    return std::bit_cast<double>(bits);
  }
  // from_chars takes "-" but no "+"; "+-1" stays refused.
  if (value.starts_with('+') && !value.starts_with("+-")) value.remove_prefix(1);
  double number = 0;
  const char* const last = value.data() + value.size();
  const auto [end, error] = std::from_chars(value.data(), last, number);
  if (error == std::errc::result_out_of_range) {
    throw Exception("VALUE lies beyond the range of a double; give infinity or 0 as a bit pattern");
  }
  // from_chars also takes "inf", "infinity" and "nan(...)", which are not
  // decimal numbers: an infinity or a NaN is given by its bit pattern.
  if (error != std::errc() || end != last || !std::isfinite(number)) {
    throw Exception("VALUE is neither a decimal number nor 0x with 16 hexadecimal digits");
  }
  return number;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != word[i]) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsReaderBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsReaderBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The nearest double to text, when text is wholly one decimal number; a
// number beyond the doubles' range is the infinity or zero it rounds to.
std::optional<double> CorrectlyRounded(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double number = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, number);
  // A NaN ("nan(1)") is no number, as "nan" is not.
  if (end != last || (error != std::errc() && error != std::errc::result_out_of_range) ||
      std::isnan(number)) {
    return std::nullopt;
  }
  // from_chars leaves number alone when it is out of range; strtod says
  // which way (the tool never sets a locale, so its point is ".").
  if (error == std::errc::result_out_of_range)
    return std::strtod(std::string(text).c_str(), nullptr);
  return number;
}

// The probability that a percentage stands for: the decimal number in text
// divided by 100, rounded once ("99.9" is the double nearest 0.999, not
// 99.9 / 100 rounded twice). Nothing for a text that is not one number.
std::optional<double> Percentage(std::string_view text) {
  std::string shifted(text);
  const std::size_t exponent = shifted.find_first_of("eE");
  long power = -2;
  if (exponent != std::string::npos) {
    const std::string_view digits = std::string_view(shifted).substr(exponent + 1);
    long written = 0;
    const char* const last = digits.data() + digits.size();
    const bool plus = digits.starts_with('+');
    const auto [end, error] = std::from_chars(digits.data() + (plus ? 1 : 0), last, written);
    if (error != std::errc() || end != last) return std::nullopt;
    power += written;
    shifted.resize(exponent);
  }
  return CorrectlyRounded(shifted + "e" + std::to_string(power));
}

}  // namespace

Converter::Converter(const CommandDeclaration& command, bool strict, StatisticsSettings statistics,
                     int digits)
    : command_(command),
      strict_(strict && command.readsNumberText),
      statistics_(std::move(statistics)),
      mean_(statistics_.mean),
      sd_(statistics_.sd),
      standard_(mean_ == 0 && sd_ == 1),
      digits_(digits) {}

// ReadNumber skips leading whitespace and then examines no more than
// kReaderLengthLimit characters, stopping exactly as at the end of the text
// when that budget runs out. So the line without its leading whitespace, cut
// after kReaderLengthLimit bytes, reads as the same double (or raises the same
// overflow) as the whole line, however long. write, and --strict, need one
// byte past their length limits to tell a text that is too long.
LinePrefix Converter::NeededPrefix() const {
  if (!command_.readsNumberText) return {kMaxValueLength + 1, true};
  // The statistics commands, like --strict, tell a text longer than the
  // reader takes (not a number) from one that fits.
  if (strict_ || command_.statistics) return {kReaderLengthLimit + 1, true};
  return {kReaderLengthLimit, true};
}

// Execute's three steps (read the box, look the value up, write the result)
// without the form model: a form hands its texts over as strings and takes
// one back, and over a million short lines those copies and allocations took a
// fifth of the tool's time. tests/cli compares every line with Execute.
std::string_view Converter::Execute(std::string_view text, double (*lookup)(double)) {
  return Written(lookup(ReadNumber(text)));
}

std::string_view Converter::Written(double answer) {
  const int length = digits_ > 0
                         ? WriteSignificant(answer, digits_, LocaleDecimalMark(), std::span(text_))
                         : WriteNumber(answer, LocaleDecimalMark(), std::span(text_));
  return {text_.data(), static_cast<std::size_t>(length)};
}

// A German or French file writes 1,96: with that mark given, it is the point.
// Every mark counts as one, so "1,234,5" is not a number rather than a guess.
std::string_view Converter::Readable(std::string_view text, std::string& held) const {
  text = Trimmed(text);
  const char mark = statistics_.decimalMark;
  if (mark == '.' || text.find(mark) == std::string_view::npos) return text;
  held.assign(text);
  std::replace(held.begin(), held.end(), mark, '.');
  return held;
}

// A text that is not wholly one number, empty, NA or NaN in any case, is not
// a number: a plausible 0 in its place would pass for data. Inf in any case,
// with a sign or none, is an infinity.
std::optional<double> Converter::StatisticsInput(std::string_view readable) const {
  std::string_view magnitude = readable;
  const bool negative = magnitude.starts_with('-');
  if (negative || magnitude.starts_with('+')) magnitude.remove_prefix(1);
  if (EqualsIgnoringCase(magnitude, "inf") || EqualsIgnoringCase(magnitude, "infinity")) {
    const double infinity = std::numeric_limits<double>::infinity();
    return negative ? -infinity : infinity;
  }
  if (readable.empty() || EqualsIgnoringCase(magnitude, "nan") ||
      EqualsIgnoringCase(readable, "na")) {
    return std::nullopt;
  }
  if (readable.size() > kReaderLengthLimit) return std::nullopt;
  // Wholly one decimal number first, whichever way it is then read: the
  // calculator's reader would take "1.96e" for 1.96.
  const std::optional<double> rounded = CorrectlyRounded(readable);
  if (!statistics_.table || !rounded) return rounded;
  if (LeadingNumberLength(readable) != readable.size()) return std::nullopt;
  return ReadNumber(readable);
}

std::string_view Converter::NotANumber(std::string_view readable, bool number) {
  if (strict_) {
    // The reader's reason would show the decimal mark as the "." it became.
    const bool marked = readable.data() == heldA_.data() || readable.data() == heldB_.data();
    if (!marked) RequireWholeNumber(readable);
    throw Exception(number ? "not a probability (--strict)" : "not a number (--strict)");
  }
  ++notANumberCount_;
  return statistics_.notANumber;
}

void Converter::TableDoesNotHold() {
  if (strict_) {
    throw Exception(
        "the table's answer holds fewer than three correct significant digits here "
        "(--strict); without --table the answer is the true value");
  }
  ++doubtfulCount_;
}

// An infinite X, or a probability of 0 or 1, has its exact limit from either
// path: the table's clamped answer there would pass a table limit off as one.
double Converter::Answer(const Reading& reading, double input) {
  const bool limit = reading.input == Input::kX ? std::isinf(input) : input == 0 || input == 1;
  if (statistics_.oneSided && reading.oneSidedTruth != nullptr) return reading.oneSidedTruth(input);
  if (!statistics_.table || limit || reading.table == nullptr) return reading.truth(input);
  const double answer = reading.table(input);
  if (!reading.tableHolds(input)) TableDoesNotHold();
  return answer;
}

// (X - M) / S and M + S z in the extended format, each rounded to double
// once; the readings then take a standard score as they take any X.
double Converter::Standardized(double x) const {
  if (standard_) return x;
  return ((Extended::FromDouble(x) - Extended::FromDouble(mean_)) / Extended::FromDouble(sd_))
      .ToDouble();
}

double Converter::Unstandardized(double z) const {
  if (standard_) return z;
  return (Extended::FromDouble(sd_) * Extended::FromDouble(z) + Extended::FromDouble(mean_))
      .ToDouble();
}

std::string_view Converter::Statistics(std::string_view text) {
  ++answeredCount_;
  const Reading& reading = command_.reading;
  std::string_view readable = Readable(text, heldA_);
  // A level written as a percentage, "95%", is the probability 0.95.
  const bool percent = reading.input == Input::kLevel && readable.ends_with('%');
  std::optional<double> input =
      StatisticsInput(percent ? readable.substr(0, readable.size() - 1) : readable);
  if (input && percent) input = Percentage(readable.substr(0, readable.size() - 1));
  if (!input) return NotANumber(readable, false);
  // With --log a quantile reads the natural log of Q, 0 or below.
  if (reading.input != Input::kX && statistics_.log) {
    if (!(*input <= 0)) return NotANumber(readable, true);
    return Written(Unstandardized(reading.logTruth(*input)));
  }
  if (reading.input != Input::kX && !(*input >= 0 && *input <= 1)) {
    return NotANumber(readable, true);
  }
  if (reading.input == Input::kProbability) return Written(Unstandardized(Answer(reading, *input)));
  if (reading.input == Input::kLevel) return Written(Answer(reading, *input));
  const double z = Standardized(*input);
  if (statistics_.log) {
    const double answer = reading.logTruth(z);
    if (!reading.density || standard_) return Written(answer);
    // The density over S: its log less ln S.
    return Written(answer - std::log(sd_));
  }
  const double answer = Answer(reading, z);
  if (!reading.density || standard_) return Written(answer);
  // The density at X is the standard one at its score, spread over S.
  return Written((Extended::FromDouble(answer) / Extended::FromDouble(sd_)).ToDouble());
}

bool Converter::TakeLineParameters(std::optional<std::string_view> mean,
                                   std::optional<std::string_view> sd) {
  mean_ = statistics_.mean;
  sd_ = statistics_.sd;
  if (mean) {
    const std::optional<double> value = StatisticsInput(Readable(*mean, heldA_));
    if (!value || !std::isfinite(*value)) return false;
    mean_ = *value;
  }
  if (sd) {
    const std::optional<double> value = StatisticsInput(Readable(*sd, heldA_));
    if (!value || !std::isfinite(*value) || !(*value > 0)) return false;
    sd_ = *value;
  }
  standard_ = mean_ == 0 && sd_ == 1;
  return true;
}

std::string_view Converter::ParametersNotANumber() {
  ++answeredCount_;
  if (strict_) throw Exception("its mean or sd is not a number, or the sd not above 0 (--strict)");
  ++notANumberCount_;
  return statistics_.notANumber;
}

// An interval with an infinite end is one tail, which the table's cdf or sf
// answers as it answers the tail alone, not from its clamped value at
// infinity. An empty interval (B <= A) has probability 0 exactly.
std::string_view Converter::Between(std::string_view a, std::string_view b) {
  ++answeredCount_;
  const PairReading& reading = command_.pairReading;
  const std::string_view readableA = Readable(a, heldA_);
  const std::string_view readableB = Readable(b, heldB_);
  const std::optional<double> inputA = StatisticsInput(readableA);
  if (!inputA) return NotANumber(readableA, false);
  const std::optional<double> inputB = StatisticsInput(readableB);
  if (!inputB) return NotANumber(readableB, false);
  const double low = Standardized(*inputA);
  const double high = Standardized(*inputB);
  if (statistics_.log) return Written(reading.logTruth(low, high));
  if (!(low < high)) return Written(0);
  if (!statistics_.table || (std::isinf(low) && std::isinf(high))) {
    return Written(reading.truth(low, high));
  }
  if (std::isinf(low)) return Written(Answer(Command("cdf").reading, high));
  if (std::isinf(high)) return Written(Answer(Command("sf").reading, low));
  const double answer = reading.table(low, high);
  if (!reading.tableHolds(low, high)) TableDoesNotHold();
  return Written(answer);
}

std::string_view Converter::BetweenInText(std::string_view text) {
  text = Trimmed(text);
  const auto blank = std::find_if(text.begin(), text.end(), IsReaderBlank);
  const auto rest = std::find_if_not(blank, text.end(), IsReaderBlank);
  // By offsets: the web page's C++ library has no string_view from two iterators.
  return Between(text.substr(0, static_cast<std::size_t>(blank - text.begin())),
                 text.substr(static_cast<std::size_t>(rest - text.begin())));
}

std::string_view Converter::Read(std::string_view text) {
  const double value = ReadNumber(text);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  // "0x", 16 digits, a tab, and the longest shortest form ("-2.2250738585072014e-308", 24).
  char line[64];
  char* out = line;
  *out++ = '0';
  *out++ = 'x';
  for (int shift = 60; shift >= 0; shift -= 4) *out++ = kUpperHexDigits[(bits >> shift) & 0xF];
  *out++ = '\t';
  // With --digits, as printf's "%.Ng" writes it; else the shortest text.
  out = digits_ > 0
            ? std::to_chars(out, line + sizeof line, value, std::chars_format::general, digits_).ptr
            : std::to_chars(out, line + sizeof line, value).ptr;
  result_.assign(line, out);
  return result_;
}

std::string_view Converter::Write(std::string_view value) { return Written(ParseValue(value)); }

}  // namespace normcalc::cli
