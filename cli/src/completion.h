// The shell completion of normcalc-cli for bash, zsh and fish, made from the
// command declarations and the options the parser declares for each, so that
// a new command or option completes without a hand-written list.
#pragma once

#include <string>
#include <string_view>

namespace normcalc::cli {

// The completion script for shell ("bash", "zsh" or "fish"); raises
// Exception for another.
std::string CompletionScript(std::string_view shell);

}  // namespace normcalc::cli
