#include "base/FileSystem.h"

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

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void SyncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

mode_t NewFileMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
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
  const std::string dir = DirOf(path);
  std::string tmpl = dir + "/" + std::string(kSaveTempPrefix) + "XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw FileError(FileError::Kind::Create, path);
  bool ok = ::fchmod(fd, NewFileMode(path)) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmpl.c_str(), path.c_str()) != 0) {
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

bool PosixFileSystem::MakeDir(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) return true;
  struct stat st {};
  return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kelp
