// The catalogue's meanings of the calculator's messages: every fault the
// calculator can raise has one in each language, found by the message the
// exception carries, and nothing else has one.
#include <gtest/gtest.h>

#include <string>

#include "normcalc/messages.h"
#include "normcalc/numtext.h"

namespace normcalc {
namespace {

TEST(MessageMeaning, EveryFaultHasItsMeaningInEachLanguage) {
  const struct {
    Exception fault;
    std::string english;
  } rows[] = {
      {EInvalidOp(), "invalid floating-point operation"},
      {EZeroDivide(), "floating-point division by zero"},
      {EOverflow(), "floating-point overflow"},
      {EUnderflow(), "floating-point underflow"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.english);
    EXPECT_EQ(MessageMeaning(row.fault.Message(), TLanguage::English), row.english);
    const std::string_view japanese = MessageMeaning(row.fault.Message(), TLanguage::Japanese);
    EXPECT_FALSE(japanese.empty());
    EXPECT_NE(japanese, row.english);
  }
}

TEST(MessageMeaning, OtherTextsHaveNone) {
  for (const std::string text : {"", "浮動小数点数のオーバーフロー.", "floating-point overflow"}) {
    EXPECT_EQ(MessageMeaning(text, TLanguage::English), "") << text;
    EXPECT_EQ(MessageMeaning(text, TLanguage::Japanese), "") << text;
  }
}

}  // namespace
}  // namespace normcalc
