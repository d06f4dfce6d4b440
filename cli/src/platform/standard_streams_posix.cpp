// POSIX systems, and the emscripten runtime, pass the bytes of the standard
// streams unchanged already.
#include <poll.h>

#include <cerrno>

#include "normcalc/cli.h"
#include "wait_writable.h"

namespace normcalc::cli {

void UseBinaryStandardStreams() {}

bool WaitUntilWritable(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  // A signal that cuts the wait short is no failure: the caller writes again.
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

}  // namespace normcalc::cli
