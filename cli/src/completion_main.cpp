// Writes normcalc-cli's completion script for one shell to standard output:
// the build runs it to make the scripts that the package installs.
//   normcalc-cli-completion bash|zsh|fish
#include <cstdio>
#include <string>

#include "completion.h"
#include "normcalc/numtext.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: normcalc-cli-completion bash|zsh|fish\n", stderr);
    return 2;
  }
  try {
    const std::string script = normcalc::cli::CompletionScript(argv[1]);
    return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
  } catch (const normcalc::Exception& error) {
    std::fprintf(stderr, "normcalc-cli-completion: %s\n", error.Message().c_str());
    return 2;
  }
}
