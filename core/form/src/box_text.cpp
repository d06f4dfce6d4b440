#include <array>
#include <string>
#include <string_view>

#include "normcalc/form.h"

namespace normcalc {
namespace {

// A character that people type for one of the reader's own, as UTF-8.
struct TTypedForm {
  std::string_view utf8;
  char ascii;
};

// What an input method or a copied text brings instead of the ASCII the
// reader knows: the full-width forms of a Japanese input method, the minus
// sign of typeset text, and the no-break spaces of formatted numbers.
constexpr std::array<TTypedForm, 18> kTypedForms = {{
    {"\uFF10", '0'},
    {"\uFF11", '1'},
    {"\uFF12", '2'},
    {"\uFF13", '3'},
    {"\uFF14", '4'},
    {"\uFF15", '5'},
    {"\uFF16", '6'},
    {"\uFF17", '7'},
    {"\uFF18", '8'},
    {"\uFF19", '9'},
    {"\uFF0B", '+'},  // full-width plus sign
    {"\uFF0D", '-'},  // full-width hyphen-minus
    {"\uFF0E", '.'},  // full-width full stop
    {"\u3000", ' '},  // ideographic space
    {"\u2212", '-'},  // minus sign
    {"\u00A0", ' '},  // no-break space
    {"\u202F", ' '},  // narrow no-break space
    {"\u2007", ' '},  // figure space
}};

// Whether a window's decimal mark can stand for the point without changing
// what any other text means: a punctuation byte that number text never holds
// (the point itself needs nothing; a sign, digit, letter or blank would
// change the number).
constexpr bool IsReadableMark(char mark) {
  const bool punctuation = (mark >= '!' && mark <= '/') || (mark >= ':' && mark <= '@') ||
                           (mark >= '[' && mark <= '`') || (mark >= '{' && mark <= '~');
  return punctuation && mark != '.' && mark != '+' && mark != '-';
}

}  // namespace

std::string BoxTextForReading(std::string_view boxText, char decimalMark) {
  const bool markIsPoint = IsReadableMark(decimalMark);
  std::string text;
  text.reserve(boxText.size());
  while (!boxText.empty()) {
    const unsigned char lead = static_cast<unsigned char>(boxText.front());
    if (lead < 0x80) {
      text += markIsPoint && boxText.front() == decimalMark ? '.' : boxText.front();
      boxText.remove_prefix(1);
      continue;
    }
    bool replaced = false;
    for (const TTypedForm& form : kTypedForms) {
      if (boxText.starts_with(form.utf8)) {
        text += form.ascii;
        boxText.remove_prefix(form.utf8.size());
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      text += boxText.front();
      boxText.remove_prefix(1);
    }
  }
  return text;
}

}  // namespace normcalc
