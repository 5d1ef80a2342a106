#include "base/FreedesktopTrash.h"
#include "base/PosixIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

namespace kelp {

namespace {

using Failure = TrashResult::Failure;

// Enough for any real trash; stops a loop over a folder that answers oddly.
constexpr int kMaxNameTries = 100000;

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string StripTrailingSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string DirOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string ErrorText(int e) { return std::generic_category().message(e); }

// mkdir -p; every folder it makes is private, as the XDG base directories ask.
int MakeDirs(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = DirOf(dir);
  if (parent != dir) {
    if (int e = MakeDirs(parent)) return e;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  if (::stat(dir.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// A trash folder on a shared mount: anyone could have put a symlink or a
// folder of theirs there to catch our files.
int MakeOwnDir(const std::string& dir, uid_t uid) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (st.st_uid != uid) return EPERM;
  return 0;
}

int MakeOwnTrash(const std::string& trashDir, uid_t uid) {
  if (int e = MakeOwnDir(trashDir, uid)) return e;
  if (int e = MakeOwnDir(trashDir + "/files", uid)) return e;
  return MakeOwnDir(trashDir + "/info", uid);
}

// The administrator's shared $topdir/.Trash counts only as a real, sticky
// folder.
bool SharedTrashUsable(const std::string& shared) {
  struct stat st {};
  return ::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
}

// The closest ancestor (or the path itself) that can be stat'ed, so a trash
// not made yet can be placed on its mount.
std::string NearestExisting(std::string path) {
  struct stat st {};
  while (::stat(path.c_str(), &st) != 0 && path != "/") path = DirOf(path);
  return path;
}


constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr std::string_view kInfoHead = "[Trash Info]\n";
// Ours are a line or two; a bigger one is not ours and is not read.
constexpr off_t kMaxInfoBytes = 64 * 1024;

bool IsMissing(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Whether the path still names the open file.
bool StillAt(int fd, const std::string& path) {
  struct stat open {}, at {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &at) == 0 && open.st_dev == at.st_dev &&
         open.st_ino == at.st_ino;
}

// Keeps the info file of a Put in progress from RemoveLeftoverInfo while it
// is open. False when a leftover sweep took the fresh, still empty file
// before the lock.
bool HoldInfo(int fd, const std::string& path) {
  int rc;
  while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  // Without locks on this file system nothing is ever swept, so there is
  // nothing to hold it against.
  return rc != 0 || StillAt(fd, path);
}

// What Put writes for a file shown as `shown`, or a beginning of it: a
// process can be killed before the write, or in the middle of it.
bool IsOwnInfoText(std::string_view text, std::string_view shown) {
  if (text.size() <= kInfoHead.size()) return kInfoHead.starts_with(text);
  if (!text.starts_with(kInfoHead)) return false;
  text.remove_prefix(kInfoHead.size());
  constexpr std::string_view kPath = "Path=";
  if (text.size() <= kPath.size()) return kPath.starts_with(text);
  if (!text.starts_with(kPath)) return false;
  text.remove_prefix(kPath.size());
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return true;  // cut inside the path
  const std::string_view path = text.substr(0, end);
  const std::string name = EncodeTrashPath(shown);
  // Absolute in the home trash, relative to the mount's top elsewhere.
  return path == name || (path.size() > name.size() && path.ends_with(name) && path[path.size() - name.size() - 1] == '/');
}

std::optional<std::string> ReadSmall(int fd) {
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return out;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > static_cast<size_t>(kMaxInfoBytes)) return std::nullopt;
  }
}

std::string FormatDate(const std::tm& t) {
  char buf[64];
  size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &t);
  return std::string(buf, n);
}

}  // namespace

std::optional<dev_t> PosixMountLookup::DeviceOf(const std::string& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_dev;
}

std::string PosixMountLookup::TopDirOf(const std::string& dir) const {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return dir;
  std::string top = dir;
  while (top != "/") {
    const std::string up = DirOf(top);
    struct stat upSt {};
    if (::stat(up.c_str(), &upSt) != 0 || upSt.st_dev != st.st_dev) break;
    top = up;
  }
  return top;
}

const MountLookup& PosixMounts() {
  static const PosixMountLookup mounts;
  return mounts;
}

TrashEnvironment TrashEnvironment::FromProcess() {
  TrashEnvironment env;
  if (const char* v = std::getenv("XDG_DATA_HOME")) env.dataHome = v;
  if (const char* v = std::getenv("HOME")) env.home = v;
  env.uid = ::getuid();
  return env;
}

std::string EncodeTrashPath(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("-_.!~*'()/").find(static_cast<char>(c)) != std::string_view::npos;
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::tm FreedesktopTrash::LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm t {};
  ::localtime_r(&now, &t);
  return t;
}

FreedesktopTrash::FreedesktopTrash(TrashEnvironment env, LocalClock clock, const MountLookup& mounts,
                                   OwnNames ownNames)
    : env_(std::move(env)), clock_(std::move(clock)), mounts_(&mounts), ownNames_(std::move(ownNames)) {}

FreedesktopTrash FreedesktopTrash::ForThisProcess(OwnNames ownNames) {
  return FreedesktopTrash(TrashEnvironment::FromProcess(), LocalNow, PosixMounts(), std::move(ownNames));
}

int FreedesktopTrash::RemoveLeftoverInfo(const std::string& trashDir) {
  if (!ownNames_) return 0;
  const std::string infoDir = trashDir + "/info";
  const std::string filesDir = trashDir + "/files";
  std::vector<std::string> infos;
  if (DIR* d = ::opendir(infoDir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string_view n = e->d_name;
      if (n.size() > kInfoSuffix.size() && n.ends_with(kInfoSuffix)) infos.emplace_back(n);
    }
    ::closedir(d);
  }
  int removed = 0;
  for (const auto& info : infos) {
    const std::string entry = info.substr(0, info.size() - kInfoSuffix.size());
    // The names Put could have shown it as: the entry itself, or the entry
    // without the number a taken name got.
    std::vector<std::string> shown;
    if (ownNames_(entry)) shown.push_back(entry);
    if (const auto dot = entry.rfind('.'); dot != std::string::npos && dot + 1 < entry.size() &&
                                           entry[dot + 1] != '0' &&
                                           entry.find_first_not_of("0123456789", dot + 1) == std::string::npos) {
      if (std::string stem = entry.substr(0, dot); ownNames_(stem)) shown.push_back(std::move(stem));
    }
    const std::string target = filesDir + "/" + entry;
    const std::string infoPath = infoDir + "/" + info;
    if (shown.empty() || !IsMissing(target)) continue;
    // Read and write: over NFS an exclusive lock needs a writable file.
    const int fd = ::open(infoPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    bool leftover = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == env_.uid &&
                    st.st_size <= kMaxInfoBytes &&
                    // A Put of ours holds the info it is writing until its file is moved.
                    ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, infoPath);
    if (leftover) {
      const auto text = ReadSmall(fd);
      leftover = text && std::any_of(shown.begin(), shown.end(),
                                     [&](const std::string& name) { return IsOwnInfoText(*text, name); });
    }
    // Under the lock no Put of ours can move a file to the target; look once
    // more in case another program did.
    if (leftover && IsMissing(target)) {
      BeforeChange();
      if (::unlink(infoPath.c_str()) == 0) ++removed;
    }
    ::close(fd);
  }
  if (removed > 0) SyncDir(infoDir);
  return removed;
}

std::optional<std::string> FreedesktopTrash::MoveToTrash(const std::string& path, const std::string& name) {
  TrashResult r = Put(path, name);
  if (r.ok()) return std::nullopt;
  return r.message;
}

std::string FreedesktopTrash::HomeTrashDir() const {
  if (IsAbsolute(env_.dataHome)) return Join(StripTrailingSlashes(env_.dataHome), "Trash");
  // A relative HOME would put the trash under the current directory.
  if (IsAbsolute(env_.home)) return Join(StripTrailingSlashes(env_.home), ".local/share/Trash");
  return {};
}

TrashResult FreedesktopTrash::Put(const std::string& path, const std::string& asName) {
  TrashResult r;
  auto fail = [&r](Failure f, int error, std::string message) {
    r.failure = f;
    r.error = error;
    r.message = std::move(message);
    r.trashedPath.clear();
    r.infoPath.clear();
    return r;
  };

  const std::string given = StripTrailingSlashes(path);
  const std::string name = NameOf(given);
  if (name.empty() || name == "." || name == "..")
    return fail(Failure::NoSuchFile, EINVAL, "Cannot move " + path + " to the trash: it does not name a file.");
  struct stat st {};
  if (::lstat(given.c_str(), &st) != 0) {
    const int e = errno;
    return fail(Failure::NoSuchFile, e, "Cannot move " + path + " to the trash: " + ErrorText(e) + ".");
  }
  // The folder with symlinks and ".." resolved, so the recorded path and the
  // mount's top directory agree; the file itself stays unresolved, so a
  // symlink is trashed as the link.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(DirOf(given).c_str(), nullptr), &std::free);
  if (!resolved) {
    const int e = errno;
    return fail(Failure::NoSuchFile, e, "Cannot move " + path + " to the trash: " + ErrorText(e) + ".");
  }
  const std::string dir = resolved.get();
  const std::string source = Join(dir, name);
  // A file kept aside under another name is trashed under the name it had.
  const std::string shownName = asName.empty() ? name : NameOf(asName);
  const std::string shown = Join(dir, shownName);

  const std::string homeTrash = HomeTrashDir();
  if (homeTrash.empty())
    return fail(Failure::NoHomeTrash, 0,
                "Cannot move " + path + " to the trash: neither XDG_DATA_HOME nor HOME names an absolute folder.");
  const auto fileDevice = mounts_->DeviceOf(dir);
  const auto homeDevice = mounts_->DeviceOf(NearestExisting(homeTrash));
  if (!fileDevice || !homeDevice)
    return fail(Failure::NoTrashFolder, ENOENT, "Cannot move " + path + " to the trash: its file system is unknown.");

  std::string recordedPath;
  if (*fileDevice == *homeDevice) {
    r.trashDir = homeTrash;
    int e = MakeDirs(homeTrash);
    if (!e) e = MakeDirs(homeTrash + "/files");
    if (!e) e = MakeDirs(homeTrash + "/info");
    if (e)
      return fail(Failure::NoTrashFolder, e, "Cannot make the trash folder " + homeTrash + ": " + ErrorText(e) + ".");
    recordedPath = shown;
  } else {
    // Never the home trash from here: that would need a copy across devices.
    const std::string top = StripTrailingSlashes(mounts_->TopDirOf(dir));
    // A relative top would put the trash under the current directory.
    if (!IsAbsolute(top))
      return fail(Failure::NoTrashFolder, EINVAL,
                  "Cannot move " + path + " to the trash: its mount has no absolute top folder.");
    const std::string uid = std::to_string(env_.uid);
    int e = ENOENT;
    if (const std::string shared = Join(top, ".Trash"); SharedTrashUsable(shared)) {
      r.trashDir = Join(shared, uid);
      e = MakeOwnTrash(r.trashDir, env_.uid);
    }
    if (e) {
      r.trashDir = Join(top, ".Trash-" + uid);
      e = MakeOwnTrash(r.trashDir, env_.uid);
    }
    if (e)
      return fail(Failure::NoTrashFolder, e, "Cannot make the trash folder " + r.trashDir + ": " + ErrorText(e) + ".");
    const std::string prefix = top == "/" ? "/" : top + "/";
    recordedPath = shown.compare(0, prefix.size(), prefix) == 0 ? shown.substr(prefix.size()) : shown;
  }
  const std::string filesDir = r.trashDir + "/files";
  const std::string infoDir = r.trashDir + "/info";
  // Before a name is chosen, so the name a leftover held is free again.
  if (tidied_.insert(r.trashDir).second) RemoveLeftoverInfo(r.trashDir);
  const std::string info = "[Trash Info]\nPath=" + EncodeTrashPath(recordedPath) +
                           "\nDeletionDate=" + FormatDate(clock_()) + "\n";
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const std::string entry = n == 1 ? shownName : shownName + "." + std::to_string(n);
    const std::string target = filesDir + "/" + entry;
    const std::string infoPath = infoDir + "/" + entry + ".trashinfo";
    struct stat taken {};
    if (::lstat(target.c_str(), &taken) == 0) continue;
    if (errno != ENOENT) {
      const int e = errno;
      return fail(Failure::NoInfoFile, e, "Cannot look at " + target + ": " + ErrorText(e) + ".");
    }
    // O_EXCL reserves the name against every other trasher at once.
    BeforeChange();
    int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      const int e = errno;
      return fail(Failure::NoInfoFile, e, "Cannot create " + infoPath + ": " + ErrorText(e) + ".");
    }
    // Open (and so held) until the file is moved: a kill in between leaves
    // the info unheld, for RemoveLeftoverInfo.
    if (!HoldInfo(fd, infoPath)) {
      ::close(fd);
      continue;
    }
    auto giveUp = [&](Failure f, int e, std::string message) {
      BeforeChange();
      ::unlink(infoPath.c_str());
      SyncDir(infoDir);
      ::close(fd);
      return fail(f, e, std::move(message));
    };
    BeforeChange();
    if (!WriteAll(fd, info) || ::fsync(fd) != 0) {
      const int e = errno;
      return giveUp(Failure::NoInfoFile, e, "Cannot write " + infoPath + ": " + ErrorText(e) + ".");
    }
    // A crash after the rename must not leave a trashed file without its info.
    SyncDir(infoDir);
    BeforeChange();
    if (::rename(source.c_str(), target.c_str()) != 0) {
      const int e = errno;
      return giveUp(Failure::MoveFailed, e, "Cannot move " + path + " to " + target + ": " + ErrorText(e) + ".");
    }
    // Its bytes are on disk (fsync above): a late error on close changes nothing.
    ::close(fd);
    r.trashedPath = target;
    r.infoPath = infoPath;
    return r;
  }
  return fail(Failure::NoInfoFile, EEXIST, "No free name for " + shownName + " in " + filesDir + ".");
}

}  // namespace kelp
