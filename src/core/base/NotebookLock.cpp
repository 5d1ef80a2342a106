/*
 * Claims a folder by creating a file that holds "pid host", and gives it up by deleting that file.
 * Take judges an existing file by whether its process still runs, deletes a stale one and tries
 * once more. path_ is set only after the whole line is written, so Release deletes only a lock
 * this object made.
 */
#include "base/NotebookLock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <sstream>

namespace kelp {

namespace {

std::string HostName() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
  return buf;
}

std::string ReadSmall(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[256];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string NotebookLock::Take(const std::string& folder) {
  const std::string path = folder + kLockName;
  // Taking the same folder again keeps the lock; going on would release it and let another program
  // in between.
  if (path == path_) return {};
  Release();
  const std::string host = HostName();
  const std::string mine = std::to_string(::getpid()) + " " + host + "\n";
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const bool ok = ::write(fd, mine.data(), mine.size()) == static_cast<ssize_t>(mine.size());
      ::close(fd);
      if (ok) path_ = path;
      else ::unlink(path.c_str());
      return {};
    }
    if (errno != EEXIST) return {};
    std::istringstream in(ReadSmall(path));
    long pid = 0;
    std::string holderHost;
    in >> pid >> holderHost;
    // Ended on this machine (or unreadable): stale, taken over. On another
    // machine we cannot tell, so it counts as held.
    const bool here = holderHost == host;
    // Signal 0 only probes. EPERM means the process exists under another user, so ESRCH alone
    // counts as ended. Text without a leading number leaves pid at 0.
    const bool ended = pid <= 0 || (here && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (!ended) return "process " + std::to_string(pid) + " on " + (holderHost.empty() ? host : holderHost);
    ::unlink(path.c_str());
  }
  return {};
}

void NotebookLock::Release() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace kelp
