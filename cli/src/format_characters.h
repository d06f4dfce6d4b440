// Unicode's invisible format characters, which a message shows as escapes:
// drawn as nothing, or obeyed (a direction override turns the rest of the line
// around), they would let a typed text disguise the message that quotes it.
#pragma once

namespace normcalc::cli {

// Whether the code point is of general category Cf, Zl or Zp.
bool IsFormatCharacter(char32_t codePoint);

}  // namespace normcalc::cli
