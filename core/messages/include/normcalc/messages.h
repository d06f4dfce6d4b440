// normcalc messages: what a user reads beyond the window's own form, in each
// language a front end speaks, from the one catalogue core/messages/catalogue.json.
//
// The core's side of the catalogue is the meanings of the calculator's fixed
// messages (numtext.h), which normcalc-cli writes after each message and the
// web page's panel shows; the page takes the rest of the catalogue, its own
// texts, from the same file when it is built.
#pragma once

#include <span>
#include <string_view>

#include "normcalc/numtext.h"

namespace normcalc {

enum class TLanguage { English, Japanese };
inline constexpr int kLanguageCount = 2;

// One of the calculator's messages and its meaning in each language, by
// TLanguage's order.
struct TMessageMeaning {
  std::string_view message;
  std::string_view meaning[kLanguageCount];
};

// Every row of the catalogue's meanings (made from it at build time).
extern const std::span<const TMessageMeaning> kMessageMeanings;

// The meaning of one of the calculator's messages in a language; empty for
// any other text.
std::string_view MessageMeaning(std::string_view message, TLanguage language);

}  // namespace normcalc
