// POSIX systems, and the emscripten runtime, pass the bytes of the standard
// streams unchanged already.
#include "normcalc/cli.h"

namespace normcalc::cli {

void UseBinaryStandardStreams() {}

}  // namespace normcalc::cli
