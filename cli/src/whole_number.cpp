/*
 * Skips leading blanks, checks the length, measures the leading number with LeadingNumberLength
 * and fails unless only blanks follow it.
 */
#include "whole_number.h"

#include <string>

#include "message_quote.h"
#include "normcalc/numtext_stages.h"

namespace normcalc::cli {

void RequireWholeNumber(std::string_view text) {
  while (!text.empty() && IsReaderBlank(text.front())) text.remove_prefix(1);
  // Measured after the leading blanks are gone but before the trailing ones are, so trailing
  // blanks count toward the limit.
  if (text.size() > kReaderLengthLimit) {
    throw Exception("longer than the " + std::to_string(kReaderLengthLimit) +
                    " characters the number reader takes (--strict)");
  }
  const std::size_t length = LeadingNumberLength(text);
  if (length == 0) throw Exception("not a number (--strict)");
  // For "1e3 x" the rest is "x", which the message quotes.
  std::string_view rest = text.substr(length);
  while (!rest.empty() && IsReaderBlank(rest.back())) rest.remove_suffix(1);
  if (!rest.empty()) {
    throw Exception("a number followed by " + QuoteForMessage(rest) + " (--strict)");
  }
}

}  // namespace normcalc::cli
