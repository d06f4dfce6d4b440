#include "output_buffer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "normcalc/numtext.h"
#include "platform/wait_writable.h"

namespace normcalc::cli {

namespace {

// Writes what it can of bytes to fd and returns how much, or -1 with errno
// set for a failure that waiting cannot mend. A descriptor set non-blocking by
// whoever shares it (a pipe whose reader is slow) reports that it is full; the
// tool waits until it takes more, since a slow reader is no reason to fail.
ssize_t WriteSome(int fd, std::string_view bytes) {
  for (;;) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) return written;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!WaitUntilWritable(fd)) return -1;
  }
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = WriteSome(fd, bytes);
    if (written < 0) throw Exception(std::string("cannot write output: ") + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void WriteMessage(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = WriteSome(fd, bytes);
    // Standard error is where a failure would be told; when it cannot be
    // written there is nowhere left to tell it, and the exit status still
    // says that something failed. The conversions go on.
    if (written < 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

OutputBuffer::OutputBuffer(int fd) : fd_(fd), buffer_(new char[kSize]) {}

void OutputBuffer::AppendAfterFlush(std::string_view bytes) {
  Flush();
  if (bytes.size() > kSize) return WriteAll(fd_, bytes);
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void OutputBuffer::Flush() {
  // Emptied first, so that a failed write is not repeated by a later flush.
  const std::size_t used = used_;
  used_ = 0;
  WriteAll(fd_, std::string_view(buffer_.get(), used));
}

}  // namespace normcalc::cli
