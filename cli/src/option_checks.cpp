#include "option_checks.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "message_quote.h"

namespace normcalc::cli {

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
  return CLI::Validator(
      [allowed](std::string& value) -> std::string {
        std::string list;
        for (const std::string& word : allowed) {
          if (word == value) return {};
          list += (list.empty() ? "" : ", ") + word;
        }
        return "takes one of " + list + ", not " + QuoteForMessage(value);
      },
      "");
}

}  // namespace normcalc::cli
