#include "base/FileSystem.h"
#include "base/PosixIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

// Writes over the file itself, keeping its owner: for a file of another
// user that we may write but could not give back to them after a replace.
bool WriteInPlace(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

}  // namespace

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string PosixFileSystem::Read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(FileError::Kind::Open, path);
  std::string out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw FileError(FileError::Kind::Open, path);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void PosixFileSystem::Write(const std::string& path, std::string_view bytes) {
  // A symlinked note keeps its link: the target is what gets replaced.
  const std::string target = WriteTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // A file nobody may write is the user's way of keeping it as it is; root
  // is not stopped by the mode, so the mode itself is asked.
  if (exists && ((old.st_mode & 0222) == 0 || (::geteuid() != 0 && ::access(target.c_str(), W_OK) != 0)))
    throw FileError(FileError::Kind::Create, path);
  const std::string dir = DirOf(target);
  std::string tmpl = dir + "/" + std::string(kSaveTempPrefix) + "XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw FileError(FileError::Kind::Create, path);
  bool ok = ::fchmod(fd, exists ? (old.st_mode & 07777) : DefaultFileMode()) == 0;
  // The replacement keeps the old file's owner and group where we may set
  // them; where we may not (another user's file), the file is written in
  // place rather than taken over.
  if (ok && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    if (!WriteInPlace(target, bytes)) throw FileError(FileError::Kind::Create, path);
    return;
  }
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmpl.c_str(), target.c_str()) != 0) {
    ::unlink(tmpl.c_str());
    throw FileError(FileError::Kind::Create, path);
  }
  SyncDir(dir);
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(FileError::Kind::Create, to);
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
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError(FileError::Kind::Create, path);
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

std::optional<FileStamp> PosixFileSystem::Stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_size),
                   static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<uint64_t>(st.st_ino)};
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
