/*
 * Turns line feeds into blanks, then takes the text word by word and starts a new line before any
 * word that would pass the width.
 */
#include "wrapped.h"

#include <algorithm>
#include <string_view>

namespace normcalc::cli {

std::string Wrapped(std::string text, std::size_t width) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::string wrapped;
  std::size_t lineLength = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word(text.data() + at, end - at);
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped += word;
    lineLength += word.size();
    // After the last word this goes past text.size(), which ends the loop.
    at = end + 1;
  }
  return wrapped;
}

}  // namespace normcalc::cli
