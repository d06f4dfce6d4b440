#include "message_quote.h"

#include <cstdint>

#include "format_characters.h"

namespace normcalc::cli {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kEllipsis = "...";

void AppendHexEscape(std::string& quoted, unsigned char byte) {
  quoted += "\\x";
  quoted += kHexDigits[byte >> 4];
  quoted += kHexDigits[byte & 0xF];
}

// An invisible format character as \u{XXXX}: at least four upper-case
// hexadecimal digits, more only for a code point that needs them.
void AppendCodePointEscape(std::string& quoted, char32_t codePoint) {
  quoted += "\\u{";
  int shift = codePoint > 0xFFFF ? (codePoint > 0xFFFFF ? 20 : 16) : 12;
  for (; shift >= 0; shift -= 4) quoted += kHexDigits[(codePoint >> shift) & 0xF];
  quoted += '}';
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Utf8Character {
  std::size_t length = 0;  // 0 when the bytes do not start a character
  char32_t codePoint = 0;
};

// The well-formed UTF-8 character at the start of text, or a length of 0 when
// its first byte does not start one: no overlong forms, no surrogates,
// nothing past U+10FFFF.
Utf8Character Utf8CharacterAt(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return {};
    codePoint = codePoint << 6 | (byte & 0x3F);
  }
  constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallestOfLength[length]) return {};
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return {};
  if (codePoint > 0x10FFFF) return {};
  return {length, codePoint};
}

bool IsDigit(std::string_view text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

}  // namespace

// The text is taken a unit at a time: a well-formed UTF-8 character, or a
// single byte. Units are shown until the next would pass kQuotedTextLimit
// bytes of the text, so a cut never splits a character, and a text of stray
// bytes still shows its first ones.
std::string QuoteForMessage(std::string_view text) {
  std::string quoted = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const Utf8Character utf8 =
        byte < 0x80 ? Utf8Character{1, byte} : Utf8CharacterAt(text.substr(at));
    const std::size_t character = utf8.length;
    const std::size_t unit = character == 0 ? 1 : character;
    if (at + unit > kQuotedTextLimit) break;
    if (character > 1) {
      // U+0080 to U+009F are the C1 controls, which a terminal obeys as it
      // obeys ESC: their two bytes are shown as escapes.
      const bool c1Control = utf8.codePoint < 0xA0;
      if (c1Control) {
        AppendHexEscape(quoted, byte);
        AppendHexEscape(quoted, static_cast<unsigned char>(text[at + 1]));
      } else if (IsFormatCharacter(utf8.codePoint)) {
        AppendCodePointEscape(quoted, utf8.codePoint);
      } else {
        quoted.append(text.substr(at, character));
      }
    } else if (character == 0) {
      AppendHexEscape(quoted, byte);  // not UTF-8: the byte itself
    } else {
      switch (byte) {
        case '\t':
          quoted += "\\t";
          break;
        case '\r':
          quoted += "\\r";
          break;
        case '\n':
          quoted += "\\n";
          break;
        case '\0':
          // Before a digit "\0" would read as the start of an octal escape.
          if (IsDigit(text, at + 1)) {
            AppendHexEscape(quoted, byte);
          } else {
            quoted += "\\0";
          }
          break;
        case '"':
          quoted += "\\\"";
          break;
        case '\\':
          quoted += "\\\\";
          break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            AppendHexEscape(quoted, byte);
          } else {
            quoted += static_cast<char>(byte);
          }
      }
    }
    at += unit;
  }
  if (at < text.size()) quoted += kEllipsis;
  quoted += '"';
  return quoted;
}

}  // namespace normcalc::cli
