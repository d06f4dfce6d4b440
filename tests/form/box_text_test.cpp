// How a window's box text is read: the forms people type for the reader's
// ASCII, and the window's own decimal mark, become what the reader knows;
// nothing else changes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "normcalc/form.h"
#include "normcalc/numtext.h"

namespace normcalc {
namespace {

struct BoxTextCase {
  std::string typed;
  char mark;
  std::string read;
};

TEST(BoxTextForReading, MapsTypedFormsAndTheWindowsMarkAndNothingElse) {
  const BoxTextCase cases[] = {
      // A Japanese input method's full-width forms.
      {"１．９６", '.', "1.96"},
      {"０１２３４５６７８９", '.', "0123456789"},
      {"＋１", '.', "+1"},
      {"－０．５", '.', "-0.5"},
      {"\u3000１．９６\u3000", '.', " 1.96 "},
      // The minus sign of typeset text, and no-break spaces.
      {"\u22121.96", '.', "-1.96"},
      {"\u00A01.96", '.', " 1.96"},
      {"\u202F1.96\u2007", '.', " 1.96 "},
      // The mark the window writes reads as the point, the point as ever.
      {"1,96", ',', "1.96"},
      {"0,475001646084327", ',', "0.475001646084327"},
      {"3,98892280401339E-7", ',', "3.98892280401339E-7"},
      {"1.96", ',', "1.96"},
      {"１，９６", ',', "1，96"},  // a full-width comma is no mark a window writes
      // Where the window writes ".", a comma stays and the reader stops there.
      {"1,96", '.', "1,96"},
      // A mark that number text holds would change the number: not taken.
      {"1-5", '-', "1-5"},
      {"1+5", '+', "1+5"},
      {"1e5", 'e', "1e5"},
      {"105", '0', "105"},
      {"1 5", ' ', "1 5"},
      // Texts with none of these come back as they were, byte for byte.
      {"", ',', ""},
      {"1.96abc", ',', "1.96abc"},
      {"+NAN", ',', "+NAN"},
      {"標準正規分布", ',', "標準正規分布"},
      {"\xEF\xBC", '.', "\xEF\xBC"},            // the start of a full-width form, cut off
      {"1\xED\xB0\x80", '.', "1\xED\xB0\x80"},  // a lone surrogate as the page passes it
      {std::string("1\0002", 3), ',', std::string("1\0002", 3)},
      // Characters next to the mapped ones stay what they are.
      {"\uFF0F\uFF1A\uFF0C", '.', "\uFF0F\uFF1A\uFF0C"},
      {"\u2211\u2213", '.', "\u2211\u2213"},
      {"\u2006\u2008", '.', "\u2006\u2008"},
  };
  for (const BoxTextCase& c : cases) {
    EXPECT_EQ(BoxTextForReading(c.typed, c.mark), c.read) << c.typed << " with mark " << c.mark;
  }
}

// Every answer a window writes with a comma reads back as the number that the
// same answer written with a point reads as.
TEST(BoxTextForReading, AnswersWrittenWithACommaReadBackAsWithThePoint) {
  std::mt19937_64 bits(20261213);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::bit_cast<double>(bits());
    const std::string withPoint = WriteNumber(value, '.');
    const std::string withComma = WriteNumber(value, ',');
    const double read = ReadNumber(BoxTextForReading(withComma, ','));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read),
              std::bit_cast<std::uint64_t>(ReadNumber(withPoint)))
        << withComma;
  }
}

}  // namespace
}  // namespace normcalc
