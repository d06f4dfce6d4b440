// The shell completion of normcalc-cli for bash, zsh and fish, written from the
// parser's own declaration of the command line: its commands, each command's
// options, whether an option takes a value, and the values it takes where the
// declaration lists them. A command or option added to the parser completes
// with no second list to keep. The build runs this and installs what it writes.
#pragma once

#include <string>
#include <string_view>

namespace normcalc::cli {

enum class Shell { kBash, kZsh, kFish };

// The shell named "bash", "zsh" or "fish"; raises Exception for another name.
Shell ShellNamed(std::string_view name);

// The whole completion file for shell, as its shell loads it.
std::string CompletionScript(Shell shell);

}  // namespace normcalc::cli
