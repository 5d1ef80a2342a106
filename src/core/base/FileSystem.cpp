#include "base/FileSystem.h"
#include "base/PosixIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelp {

namespace {

std::string DirOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}


std::string SizeText(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 30) && bytes % (uint64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

mode_t DefaultFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a write must replace: a symlink's target (followed link by link,
// so a dangling link gets its target created), or the path itself.
std::string WriteTarget(const std::string& path) {
  std::string target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return target;
    link.resize(static_cast<size_t>(n));
    target = (link[0] == '/') ? link : DirOf(target) + "/" + link;
  }
  return target;
}

FileStamp StampOf(const struct stat& st) {
  return FileStamp{static_cast<uint64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<uint64_t>(st.st_ino)};
}

// Writes over the file itself, keeping its owner: for a file of another
// user that we may write but could not give back to them after a replace.
bool WriteInPlace(const std::string& path, std::string_view bytes, FileStamp* written = nullptr) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (ok && written && ::fstat(fd, &st) == 0) *written = StampOf(st);
  return (::close(fd) == 0) && ok;
}

// The checks every read makes of the file opened as `fd`: its size, or a
// throw (the descriptor closed). With `folder`, a folder is no error: it is
// closed and said there.
size_t CheckOpened(const std::string& path, int fd, uint64_t limit, bool* folder = nullptr) {
  if (fd < 0) {
    // A symlink where only a file may stand (O_NOFOLLOW) says ELOOP.
    if (errno == ELOOP) throw FileError::Because(FileError::Kind::Open, path, "a symbolic link stands at its name");
    throw FileError::FromErrno(FileError::Kind::Open, path, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    throw FileError::FromErrno(FileError::Kind::Open, path, error);
  }
  if (folder && S_ISDIR(st.st_mode)) {
    ::close(fd);
    *folder = true;
    return 0;
  }
  // A FIFO would wait for a writer for ever, a device never ends.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError::Because(FileError::Kind::Open, path, S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    ::close(fd);
    throw FileError::Because(FileError::Kind::Open, path, "larger than " + SizeText(limit));
  }
  return static_cast<size_t>(st.st_size);
}

// Reads the opened file straight into `buffer` from its start, growing it
// only when the file is larger than it; returns the bytes read. One byte
// more than the size is asked for, so a short read is the end and a file
// that grew is read on. Closes `fd`.
size_t ReadAllInto(const std::string& path, int fd, size_t size, uint64_t limit, std::string& buffer) {
  size_t have = 0;
  size_t want = size + 1;
  for (;;) {
    if (buffer.size() < want) buffer.resize(want);
    const size_t ask = want - have;
    const ssize_t n = ::read(fd, buffer.data() + have, ask);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw FileError::FromErrno(FileError::Kind::Open, path, error);
    }
    have += static_cast<size_t>(n);
    // A file that grows while it is read stops at the limit too.
    if (have > limit) {
      ::close(fd);
      throw FileError::Because(FileError::Kind::Open, path, "larger than " + SizeText(limit));
    }
    if (n == 0 || static_cast<size_t>(n) < ask) break;
    want = have + std::max<size_t>(have / 2, 1 << 16);
  }
  ::close(fd);
  return have;
}

std::string ReadOpened(const std::string& path, int fd, uint64_t limit) {
  const size_t size = CheckOpened(path, fd, limit);
  std::string out;
  out.resize(ReadAllInto(path, fd, size, limit, out));
  return out;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileError FileError::FromErrno(Kind kind, std::string path, int error) {
  char buf[256];
  // The GNU strerror_r gives its text back, maybe not in buf.
  const char* text = ::strerror_r(error, buf, sizeof buf);
  return Because(kind, std::move(path), text ? text : "");
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string PosixFileSystem::Read(const std::string& path, uint64_t limit) {
  return ReadOpened(path, ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY), limit);
}

std::string PosixFileSystem::ReadOwn(const std::string& path, uint64_t limit) {
  return ReadOpened(path, ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW), limit);
}

std::optional<std::string_view> PosixFileSystem::ReadInto(const std::string& path, std::string& buffer, uint64_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // Only a failed open can mean nothing is there: asked then, not per file.
  if (fd < 0 && !Exists(path)) return std::nullopt;
  bool folder = false;
  const size_t size = CheckOpened(path, fd, limit, &folder);
  if (folder) return std::nullopt;
  return std::string_view(buffer.data(), ReadAllInto(path, fd, size, limit, buffer));
}

NameKind PosixFileSystem::KindAt(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return NameKind::Missing;
  if (S_ISREG(st.st_mode)) return NameKind::File;
  if (S_ISLNK(st.st_mode)) return NameKind::Link;
  return NameKind::Other;
}

namespace {

// A file written whole beside the one it replaces, ready to be renamed
// over it.
struct Prepared {
  std::string temp;  // empty: written in place already, nothing to rename
  FileStamp stamp;   // of the file as written: a rename keeps it
};

// Writes `bytes` into a new temporary file next to `target`, with the old
// file's mode and owner. `path` is the name the user knows, for messages.
Prepared PrepareReplacement(const std::string& path, const std::string& target, std::string_view bytes,
                            bool followLink = true) {
  struct stat old {};
  // A link at an own file's name is no file of ours: it is replaced as if
  // nothing stood there.
  const bool exists = (followLink ? ::stat(target.c_str(), &old) : ::lstat(target.c_str(), &old)) == 0 &&
                      !S_ISLNK(old.st_mode);
  // A file nobody may write is the user's way of keeping it as it is; root
  // is not stopped by the mode, so the mode itself is asked.
  if (exists && S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0)
    throw FileError::FromErrno(FileError::Kind::Create, path, EACCES);
  if (exists && S_ISREG(old.st_mode) && ::geteuid() != 0 && ::access(target.c_str(), W_OK) != 0)
    throw FileError::FromErrno(FileError::Kind::Create, path, errno);
  if (exists && S_ISDIR(old.st_mode)) throw FileError::Because(FileError::Kind::Create, path, "a folder stands at its name");
  const std::string dir = DirOf(target);
  std::string tmpl = dir + "/" + std::string(kSaveTempPrefix) + "XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw FileError::FromErrno(FileError::Kind::Create, path, errno);
  const bool regular = exists && S_ISREG(old.st_mode);
  int error = 0;
  if (::fchmod(fd, regular ? (old.st_mode & 07777) : DefaultFileMode()) != 0) error = errno;
  // The replacement keeps the old file's owner and group where we may set
  // them; where we may not (another user's file), the file is written in
  // place rather than taken over.
  if (!error && regular && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    Prepared inPlace;
    if (!WriteInPlace(target, bytes, &inPlace.stamp)) throw FileError::FromErrno(FileError::Kind::Create, path, errno);
    return inPlace;
  }
  if (!error && !WriteAll(fd, bytes)) error = errno;
  if (!error && ::fsync(fd) != 0) error = errno;
  struct stat written {};
  if (!error && ::fstat(fd, &written) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) {
    ::unlink(tmpl.c_str());
    throw FileError::FromErrno(FileError::Kind::Create, path, error);
  }
  return {tmpl, StampOf(written)};
}

std::optional<FileStamp> StampAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return StampOf(st);
}

int RenameAt2(const std::string& from, const std::string& to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

// Renames without ever replacing a file: 0, or -1 with errno set (EEXIST
// when the target is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (RenameAt2(from, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return -1;
  // The file system does not know the flag: a hard link never replaces
  // either.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return -1;
  }
  return 0;
}

// Moves `from` to the first free name otherName gives in `dir`; the name's
// path, or nullopt with errno set.
std::optional<std::string> MoveToFreeName(const std::string& from, const std::string& dir,
                                          const std::function<std::string(int)>& otherName) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string to = dir + "/" + otherName(n);
    if (RenameNoReplace(from, to) == 0) return to;
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

// Copies a regular file to a name that must be free; false with errno set.
bool CopyToNewFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    errno = EINVAL;
    return false;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    errno = error;
    return false;
  }
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, std::string_view(buf, static_cast<size_t>(n)))) {
      ok = false;
      break;
    }
  }
  int error = ok ? 0 : errno;
  if (ok && ::fsync(out) != 0) error = errno, ok = false;
  ::close(in);
  if (::close(out) != 0 && ok) error = errno, ok = false;
  if (!ok) {
    ::unlink(to.c_str());
    errno = error;
  }
  return ok;
}

// Renames a prepared file over `target` and makes that last.
void Commit(const Prepared& p, const std::string& target, const std::string& path) {
  if (p.temp.empty()) return;
  if (::rename(p.temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(p.temp.c_str());
    throw FileError::FromErrno(FileError::Kind::Create, path, error);
  }
  SyncDir(DirOf(target));
}

}  // namespace

void PosixFileSystem::Write(const std::string& path, std::string_view bytes) {
  // A symlinked note keeps its link: the target is what gets replaced.
  const std::string target = WriteTarget(path);
  Commit(PrepareReplacement(path, target, bytes), target, path);
}

SaveOutcome PosixFileSystem::WriteUnlessChanged(const std::string& path, std::string_view bytes,
                                                               const std::optional<FileStamp>& expected,
                                                               const std::function<std::string(int)>& otherName) {
  const std::string target = WriteTarget(path);
  const std::string dir = DirOf(target);
  const Prepared p = PrepareReplacement(path, target, bytes);
  if (p.temp.empty()) return {p.stamp, std::nullopt};
  auto fail = [&](int error) {
    ::unlink(p.temp.c_str());
    throw FileError::FromErrno(FileError::Kind::Create, path, error);
  };
  std::optional<std::string> kept;
  if (!exchangeRefused) {
    // The new file and the old one swap names in one step; what was swapped
    // out is then looked at: nothing can land between the check and the
    // replace.
    for (int attempt = 0;; ++attempt) {
      if (RenameAt2(p.temp, target, RENAME_EXCHANGE) == 0) {
        const auto out = StampAt(p.temp);
        if (out && expected && *out == *expected) {
          ::unlink(p.temp.c_str());
        } else if (!(kept = MoveToFreeName(p.temp, dir, otherName))) {
          // Theirs could not be kept aside: put it back, ours is not written.
          const int error = errno;
          RenameAt2(p.temp, target, RENAME_EXCHANGE);
          fail(error);
        }
        SyncDir(dir);
        return {p.stamp, kept};
      }
      if (errno == ENOENT) {
        // No file to swap with: the new one takes the free name, unless one
        // was made meanwhile, which the next round swaps out.
        if (RenameAt2(p.temp, target, RENAME_NOREPLACE) == 0) {
          // Either it never was, or it was there when loaded and is gone
          // now: nothing of theirs to keep.
          SyncDir(dir);
          return {p.stamp, std::nullopt};
        }
        if (errno == EEXIST && attempt < 8) continue;
      }
      if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail(errno);
      break;  // the file system cannot swap
    }
  }
  // The check as close to the rename as it can be.
  const auto now = StampAt(target);
  if (now && now != expected) {
    for (int n = 1; n <= 1000 && !kept; ++n) {
      const std::string to = dir + "/" + otherName(n);
      if (::link(target.c_str(), to.c_str()) == 0) {
        kept = to;
      } else if (errno != EEXIST) {
        // No hard links here: theirs is copied to a name nobody has.
        if (!CopyToNewFile(target, to)) {
          if (errno == EEXIST) continue;
          fail(errno);
        }
        kept = to;
      }
    }
    if (!kept) fail(EEXIST);
  }
  if (::rename(p.temp.c_str(), target.c_str()) != 0) fail(errno);
  SyncDir(dir);
  return {p.stamp, kept};
}

void PosixFileSystem::WriteOwn(const std::string& path, std::string_view bytes) {
  if (KindAt(path) == NameKind::Other)
    throw FileError::Because(FileError::Kind::Create, path, "something other than a file stands at its name");
  // A link at the name is replaced, never written through.
  Commit(PrepareReplacement(path, path, bytes, false), path, path);
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (RenameNoReplace(from, to) != 0) {
    const int error = errno;
    throw FileError::FromErrno(FileError::Kind::Create, to, error);
  }
  const std::string dir = DirOf(to);
  if (batch_ == 0) SyncDir(dir);
  else if (std::find(unsyncedDirs_.begin(), unsyncedDirs_.end(), dir) == unsyncedDirs_.end()) unsyncedDirs_.push_back(dir);
}

void PosixFileSystem::EndBatch() {
  if (batch_ > 0 && --batch_ > 0) return;
  for (const auto& dir : unsyncedDirs_) SyncDir(dir);
  unsyncedDirs_.clear();
}

void PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError::FromErrno(FileError::Kind::Create, path, errno);
}

void PosixFileSystem::Copy(const std::string& from, const std::string& to) {
  Write(to, Read(from));
}

std::vector<std::string> PosixFileSystem::List(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(std::move(name));
  }
  ::closedir(d);
  return out;
}

bool PosixFileSystem::ChangeDir(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

std::string PosixFileSystem::CurrentDir() {
  char buf[PATH_MAX];
  // A deleted current directory reads as "(unreachable)/..." on some
  // systems; only an absolute path is a folder.
  if (::getcwd(buf, sizeof buf) && buf[0] == '/') return buf;
  return {};
}

std::optional<uint64_t> PosixFileSystem::FileId(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_ino);
}

std::optional<FileStamp> PosixFileSystem::Stamp(const std::string& path) { return StampAt(path); }

std::string PosixFileSystem::FolderIdentity(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  // The machine's identity where the system keeps one, else its name: a
  // copy of the folder elsewhere has another device and inode, or another
  // computer. Read once: every tab command writes it into its journal.
  if (machine_.empty()) {
    try {
      machine_ = Read("/etc/machine-id", 256);
    } catch (const FileError&) {
    }
    while (!machine_.empty() && (machine_.back() == '\n' || machine_.back() == ' ')) machine_.pop_back();
    if (machine_.empty()) {
      char host[256] = {};
      if (::gethostname(host, sizeof host - 1) == 0) machine_ = host;
    }
    for (char& c : machine_)
      if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) c = '_';
    if (machine_.empty()) machine_ = "?";
  }
  return std::to_string(static_cast<uint64_t>(st.st_dev)) + ":" + std::to_string(static_cast<uint64_t>(st.st_ino)) +
         "@" + machine_;
}

bool PosixFileSystem::MakeDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::CanWriteIn(const std::string& dir) {
  // Asked of the kernel, so root is told of a read-only mount too.
  return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace kelp
