// Windows opens the standard streams in text mode, which would turn each LF
// written into CR LF and each CR LF read into LF.
#include <fcntl.h>
#include <io.h>
#include <unistd.h>

#include <cerrno>

#include "normcalc/cli.h"
#include "wait_writable.h"

namespace normcalc::cli {

void UseBinaryStandardStreams() {
  _setmode(STDIN_FILENO, _O_BINARY);
  _setmode(STDOUT_FILENO, _O_BINARY);
  _setmode(STDERR_FILENO, _O_BINARY);
}

// The C run-time's files and pipes block until a write is taken whole, so a
// write never reports a full output there and there is nothing to wait on.
bool WaitUntilWritable(int) {
  errno = EIO;
  return false;
}

}  // namespace normcalc::cli
