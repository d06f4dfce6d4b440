#include "option_checks.h"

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
