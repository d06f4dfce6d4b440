// normcalc-cli-completion SHELL FILE: writes normcalc-cli's completion for
// SHELL (bash, zsh or fish) into FILE. The build runs it; it is not installed.
#include <cstdio>
#include <exception>
#include <fstream>
#include <span>
#include <string>

#include "completion.h"
#include "normcalc/numtext.h"

int main(int argc, char** argv) {
  const std::span<char*> words(argv, static_cast<std::size_t>(argc));
  if (words.size() != 3) {
    std::fprintf(stderr, "usage: normcalc-cli-completion bash|zsh|fish FILE\n");
    return 2;
  }
  try {
    const std::string script = normcalc::cli::CompletionScript(normcalc::cli::ShellNamed(words[1]));
    std::ofstream file(words[2], std::ios::binary | std::ios::trunc);
    file << script;
    file.close();
    if (!file) throw normcalc::Exception(std::string("cannot write ") + words[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "normcalc-cli-completion: %s\n", error.what());
    return 1;
  }
  return 0;
}
