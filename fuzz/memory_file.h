// Memory files standing in for the tool's standard streams in a fuzz target:
// made once, emptied and refilled for every input, read back whole.
#pragma once

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace normcalc::fuzz {

inline int MemoryFile(const char* name) {
  const int fd = memfd_create(name, 0);
  if (fd < 0) {
    std::perror("memfd_create");
    std::abort();
  }
  return fd;
}

// Makes the file hold exactly bytes, read from its start.
inline void Refill(int fd, std::string_view bytes) {
  if (ftruncate(fd, 0) != 0 ||
      (!bytes.empty() &&
       pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::perror("memfd");
    std::abort();
  }
}

inline std::string Contents(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) std::abort();
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  if (!bytes.empty() &&
      pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::perror("pread");
    std::abort();
  }
  return bytes;
}

}  // namespace normcalc::fuzz
