/*
 * Scans the catalogue's rows in order and returns the first exact match's meaning.
 */
#include "normcalc/messages.h"

namespace normcalc {

std::string_view MessageMeaning(std::string_view message, TLanguage language) {
  for (const TMessageMeaning& row : kMessageMeanings) {
    // The language's enumerator value (English 0, Japanese 1) indexes the meanings.
    if (row.message == message) return row.meaning[static_cast<int>(language)];
  }
  return {};
}

}  // namespace normcalc
