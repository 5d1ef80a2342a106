#include "base/NotebookLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace kelp {

namespace {

std::string Reason(int err) { return std::generic_category().message(err); }

std::string HostName() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
  return buf;
}

std::string Absolute(const char* value) { return value && value[0] == '/' ? std::string(value) : std::string(); }

struct LockFolder {
  std::string path;
  std::vector<std::string> parents;  // made first when missing
};

// Best first: the session's runtime folder (memory, this machine, gone at
// log-out), the user's cache, then a folder of our own in /tmp.
std::vector<LockFolder> LockFolders() {
  std::vector<LockFolder> out;
  if (const std::string run = Absolute(std::getenv("XDG_RUNTIME_DIR")); !run.empty()) out.push_back({run + "/kelpmark", {}});
  std::string cache = Absolute(std::getenv("XDG_CACHE_HOME"));
  if (cache.empty()) {
    if (const std::string home = Absolute(std::getenv("HOME")); !home.empty()) cache = home + "/.cache";
  }
  if (!cache.empty()) out.push_back({cache + "/kelpmark/locks", {cache, cache + "/kelpmark"}});
  out.push_back({"/tmp/kelpmark-" + std::to_string(::geteuid()), {}});
  return out;
}

// Opens a folder only this user can enter, making it when missing; -1 with
// the reason otherwise. Anyone else able to write there could take or fake
// our locks, and a link there is not followed.
int OpenPrivateFolder(const LockFolder& folder, std::string& why) {
  for (const std::string& parent : folder.parents) ::mkdir(parent.c_str(), 0700);
  const std::string& path = folder.path;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    why = path + ": " + Reason(errno);
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    why = path + (err == ELOOP || err == ENOTDIR ? std::string(" is not a folder") : ": " + Reason(err));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = path + ": " + Reason(errno);
  } else if (st.st_uid != ::geteuid()) {
    why = path + " belongs to another user";
  } else if ((st.st_mode & 077) != 0) {
    why = path + " is open to other users";
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

std::string NameFor(const struct stat& folder) {
  return std::to_string(folder.st_dev) + "-" + std::to_string(folder.st_ino) + ".lock";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// "process 123" from what the holder wrote; empty before it has written.
std::string HolderOf(int fd) {
  char buf[64];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  long pid = 0;
  ssize_t i = 0;
  for (; i < n && i < 10 && buf[i] >= '0' && buf[i] <= '9'; ++i) pid = pid * 10 + (buf[i] - '0');
  if (i == 0 || i >= n || buf[i] != '\n' || pid <= 0) return {};
  return "process " + std::to_string(pid);
}

}  // namespace

std::string NotebookLock::FileFor(const std::string& folder, std::string* why) {
  std::string reason;
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    reason = folder + ": " + Reason(errno);
  } else {
    for (const LockFolder& dir : LockFolders()) {
      const int fd = OpenPrivateFolder(dir, reason);
      if (fd < 0) continue;
      ::close(fd);
      return dir.path + "/" + NameFor(st);
    }
  }
  if (why) *why = reason;
  return {};
}

NotebookLock::Outcome NotebookLock::Take(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return {State::Failed, folder + ": " + Reason(errno)};
  if (fd_ >= 0 && st.st_dev == dev_ && st.st_ino == ino_) return {State::Ours, {}};
  Release();
  const std::string name = NameFor(st);
  const uid_t me = ::geteuid();
  std::string why = "there is no folder to keep locks in";
  for (const LockFolder& dir : LockFolders()) {
    const int dirFd = OpenPrivateFolder(dir, why);
    if (dirFd < 0) continue;
    const std::string path = dir.path + "/" + name;
    auto fail = [&](std::string reason, int fd) {
      if (fd >= 0) ::close(fd);
      ::close(dirFd);
      return Outcome{State::Failed, std::move(reason)};
    };
    bool nextFolder = false;
    // Each round loses only to a holder letting go at that very moment.
    for (int round = 0; round < 100 && !nextFolder; ++round) {
      const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
      if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) return fail(path + " is a symbolic link (not followed)", -1);
        if (err == EISDIR) return fail(path + " is a folder", -1);
        return fail(path + ": " + Reason(err), -1);
      }
      struct stat own {};
      if (::fstat(fd, &own) != 0) return fail(path + ": " + Reason(errno), fd);
      if (!S_ISREG(own.st_mode)) return fail(path + " is not a regular file", fd);
      if (own.st_uid != me) return fail(path + " belongs to another user", fd);
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
          const std::string holder = HolderOf(fd);
          ::close(fd);
          ::close(dirFd);
          return {State::Held, holder};
        }
        ::close(fd);
        if (err == EINTR) continue;
        // A file system without locks (ENOLCK): the next folder may have them.
        why = path + ": " + Reason(err);
        nextFolder = true;
        continue;
      }
      // A holder letting go removes its file: one opened just before that
      // locks nothing any more, and the name is made afresh.
      struct stat named {};
      if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, own)) {
        ::close(fd);
        continue;
      }
      // Only for people looking: who holds it, and which notebook.
      const std::string who = std::to_string(::getpid()) + "\n" + HostName() + "\n" + folder + "\n";
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, who.data(), who.size(), 0);
      }
      fd_ = fd;
      dirFd_ = dirFd;
      name_ = name;
      dev_ = st.st_dev;
      ino_ = st.st_ino;
      return {State::Ours, {}};
    }
    ::close(dirFd);
    if (!nextFolder) return {State::Failed, path + " kept being made and removed"};
  }
  return {State::Failed, why};
}

void NotebookLock::Release() {
  if (fd_ < 0) return;
  // Removed while still locked, so a taker that opened it meanwhile sees
  // that it is gone once it gets the lock.
  struct stat own {}, named {};
  if (::fstat(fd_, &own) == 0 && ::fstatat(dirFd_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(own, named))
    ::unlinkat(dirFd_, name_.c_str(), 0);
  ::close(fd_);
  ::close(dirFd_);
  fd_ = dirFd_ = -1;
  name_.clear();
}

}  // namespace kelp
