#include "option_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "message_quote.h"

namespace normcalc::cli {

namespace {

// The name of a OneOfCheck: this, then each word after a line feed, which no
// word an option takes holds.
constexpr std::string_view kOneOfName = "one of";
constexpr char kOneOfSeparator = '\n';

}  // namespace

CLI::Validator WholeNumberCheck(std::size_t lowest, std::size_t highest) {
  return CLI::Validator(
      [lowest, highest](std::string& value) -> std::string {
        const std::string wanted = "takes a whole number from " + std::to_string(lowest) + " to " +
                                   std::to_string(highest) + ", not " + QuoteForMessage(value);
        if (value.empty() || value.size() > std::to_string(highest).size()) return wanted;
        std::size_t number = 0;
        for (const char c : value) {
          if (c < '0' || c > '9') return wanted;
          number = number * 10 + static_cast<std::size_t>(c - '0');
        }
        return number >= lowest && number <= highest ? std::string() : wanted;
      },
      "");
}

std::optional<double> FiniteNumber(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  double number = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, number);
  if (error != std::errc() || end != last || !std::isfinite(number)) return std::nullopt;
  return number;
}

CLI::Validator FiniteNumberCheck(bool positive) {
  return CLI::Validator(
      [positive](std::string& value) -> std::string {
        const std::optional<double> number = FiniteNumber(value);
        if (number && (!positive || *number > 0)) return {};
        return (positive ? "takes a number above 0 such as 15 or 0.5, not "
                         : "takes a finite number such as 100 or -2.5, not ") +
               QuoteForMessage(value);
      },
      "");
}

CLI::Validator OneOfCheck(std::initializer_list<const char*> words) {
  std::vector<std::string> allowed(words.begin(), words.end());
  // The words ride in the check's name, which CLI11 shows nowhere (a
  // description would join the option's value name in --help), so that
  // OneOfWords reads them back from the option.
  std::string name(kOneOfName);
  for (const std::string& word : allowed) name += kOneOfSeparator + word;
  return CLI::Validator(
      [allowed](std::string& value) -> std::string {
        std::string list;
        for (const std::string& word : allowed) {
          if (word == value) return {};
          list += (list.empty() ? "" : ", ") + word;
        }
        return "takes one of " + list + ", not " + QuoteForMessage(value);
      },
      "", name);
}

std::vector<std::string> OneOfWords(CLI::Option& option) {
  // CLI11 keeps an option's checks to itself but for one at an index, and
  // raises OptionNotFound past the last: that is where the list ends.
  std::vector<const CLI::Validator*> checks;
  try {
    for (int index = 0;; ++index) checks.push_back(option.get_validator(index));
  } catch (const CLI::OptionNotFound&) {
  }
  for (const CLI::Validator* check : checks) {
    const std::string& name = check->get_name();
    if (!name.starts_with(kOneOfName)) continue;
    std::vector<std::string> words;
    for (std::size_t at = kOneOfName.size(); at < name.size();) {
      const std::size_t start = at + 1;
      at = std::min(name.find(kOneOfSeparator, start), name.size());
      words.push_back(name.substr(start, at - start));
    }
    return words;
  }
  return {};
}

std::string PartOfNumberReason(unsigned char byte) {
  if (byte >= '0' && byte <= '9') return "a digit would read as part of the number";
  if (byte == '+' || byte == '-') return "a sign would read as part of the number";
  if (byte == 'E' || byte == 'e') return "an exponent mark would read as part of the number";
  if (byte == '.') return "a point would read as part of the number";
  return {};
}

// C0 and DEL as bytes, C1 as the two bytes of its UTF-8 form (U+0080 to
// U+009F), which a terminal obeys as it obeys ESC.
CLI::Validator AnswerTextCheck() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        for (std::size_t i = 0; i < value.size(); ++i) {
          const auto byte = static_cast<unsigned char>(value[i]);
          const bool c1 = byte == 0xC2 && i + 1 < value.size() &&
                          static_cast<unsigned char>(value[i + 1]) < 0xA0 &&
                          static_cast<unsigned char>(value[i + 1]) >= 0x80;
          if (byte >= 0x20 && byte != 0x7F && !c1) continue;
          const char* const what = byte == '\n'   ? "a line feed would end the answer's line"
                                   : byte == '\r' ? "a carriage return would end the answer's line"
                                   : byte == '\t' ? "a tab would split the answer's field"
                                                  : "a control character would reach the terminal "
                                                    "as a command";
          return "takes a text without control characters, not " + QuoteForMessage(value) + ": " +
                 what;
        }
        return {};
      },
      "");
}

}  // namespace normcalc::cli
