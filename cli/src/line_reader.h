// Standard input one line at a time, in constant memory whatever the length of
// a line: of a line longer than the buffer only a bounded prefix is kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace normcalc::cli {

// The part of a line that decides a conversion: the line with leading
// whitespace dropped (when the conversion skips it anyway), cut after `keep`
// bytes. A line that fits the reader's buffer is handed out whole.
struct LinePrefix {
  std::size_t keep;
  bool dropLeadingWhitespace;
};

class LineReader {
 public:
  // Reads of this size keep the system calls rare.
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  // beforeWait runs before each read from fd, so that output already made
  // reaches an interactive user before the tool waits for the next line.
  // A line that does not fit the buffer is long. The buffer is made at least
  // twice the prefix kept, so that a long line always leaves room to read
  // more; a test or a fuzzer asks for a small one to reach long lines cheaply.
  LineReader(int fd, LinePrefix prefix, std::function<void()> beforeWait,
             std::size_t bufferSize = kDefaultBufferSize);

  // Starts over on another input exactly as a reader newly made with these
  // arguments would, but reusing the buffer where it can: a fuzzer reading a
  // million short inputs then allocates it once, not once per input.
  void Reset(int fd, LinePrefix prefix, std::function<void()> beforeWait,
             std::size_t bufferSize = kDefaultBufferSize);

  std::size_t BufferSize() const { return size_; }

  // The next line without its end, or nothing at the end of input. A line
  // ends at LF, at CR LF or at a lone CR, so that files from any system read
  // line by line; NUL bytes are part of the line. A last line without an end
  // is still a line. The view stays valid until the next call. Raises
  // Exception when reading fails. Inline for a line already in the buffer,
  // the case of nearly every line.
  std::optional<std::string_view> Next() {
    char* const data = buffer_.get();
    const std::size_t end = FindLineEnd(data, begin_, end_);
    if (end == kNoLineEnd || IsUndecidedCr(data, end)) return NextAfterRead();
    return TakeLine(data, end);
  }

  // How the line Next handed out last ended: "\n", "\r\n", "\r", or "" for a
  // last line without an end.
  std::string_view LineEnd() const { return lineEnd_; }

 private:
  static constexpr std::size_t kNoLineEnd = static_cast<std::size_t>(-1);

  // The first LF or CR in data[from, to), or kNoLineEnd.
  static std::size_t FindLineEnd(const char* data, std::size_t from, std::size_t to) {
    // LF is looked for a stretch at a time, so that a file whose lines end in
    // CR alone is not searched to its end for an LF at every line.
    constexpr std::size_t kStretch = 256;
    while (from < to) {
      const std::size_t stop = std::min(to, from + kStretch);
      const auto* lf = static_cast<const char*>(std::memchr(data + from, '\n', stop - from));
      const std::size_t lfAt = lf != nullptr ? static_cast<std::size_t>(lf - data) : stop;
      if (const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', lfAt - from))) {
        return static_cast<std::size_t>(cr - data);
      }
      if (lf != nullptr) return lfAt;
      from = stop;
    }
    return kNoLineEnd;
  }

  // A CR as the last byte read may be the first half of a CR LF: the next
  // byte decides, so more is read first.
  bool IsUndecidedCr(const char* data, std::size_t end) const {
    return end + 1 == end_ && data[end] == '\r' && !endOfInput_;
  }

  // The line from begin_ to its end at data[end], which is decided.
  std::string_view TakeLine(const char* data, std::size_t end) {
    const std::string_view line(data + begin_, end - begin_);
    PassLineEnd(data, end);
    return line;
  }

  // Notes how the line ends at data[end] and moves begin_ past the end.
  void PassLineEnd(const char* data, std::size_t end) {
    const bool crLf = data[end] == '\r' && end + 1 < end_ && data[end + 1] == '\n';
    lineEnd_ = crLf ? "\r\n" : data[end] == '\r' ? "\r" : "\n";
    begin_ = end + lineEnd_.size();
  }

  std::optional<std::string_view> NextAfterRead();
  std::string_view LongLine();
  void Fill();

  int fd_;
  LinePrefix prefix_;
  std::function<void()> beforeWait_;
  std::size_t size_;
  // Left uninitialised: only the bytes between begin_ and end_ are ever read,
  // and clearing 256 KiB would be most of the work of a short input.
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // end of the bytes read
  bool endOfInput_ = false;
  std::string_view lineEnd_;
};

}  // namespace normcalc::cli
