// The user's decimal mark on Windows: the thread locale's LOCALE_SDECIMAL,
// which is the user's own choice in the regional settings.
#include <windows.h>

#include "user_decimal_mark.h"

namespace normcalc {

namespace {

// Room for one character and its terminator: a separator of more than one
// character makes the call fail, and the default stands.
constexpr int kSeparatorBufferSize = 2;

}  // namespace

// Read as UTF-16: the ANSI call would give the mark as a byte of the ANSI code
// page, or "?" where that page has no such character. The number text is
// UTF-8 and carries the mark as one byte, so only an ASCII mark can be used;
// any other gives the default.
char ReadUserDecimalMark() {
  wchar_t buffer[kSeparatorBufferSize] = {};
  if (GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, buffer, kSeparatorBufferSize) <= 0 ||
      buffer[0] == L'\0' || buffer[0] >= 0x80) {
    return kDefaultDecimalMark;
  }
  return static_cast<char>(buffer[0]);
}

}  // namespace normcalc
