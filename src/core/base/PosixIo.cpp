/*
 * Wraps raw descriptor calls: WriteAll loops until all bytes are taken, while SyncDir is best
 * effort and reports nothing.
 */
#include "base/PosixIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kelp {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may be partial: 4 of 10 bytes taken leaves 6.
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void SyncDir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace kelp
