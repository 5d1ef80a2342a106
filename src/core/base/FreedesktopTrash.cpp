#include "base/FreedesktopTrash.h"
#include "base/PosixIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <system_error>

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

FreedesktopTrash::FreedesktopTrash(TrashEnvironment env, LocalClock clock, const MountLookup& mounts)
    : env_(std::move(env)), clock_(std::move(clock)), mounts_(&mounts) {}

FreedesktopTrash FreedesktopTrash::ForThisProcess() { return FreedesktopTrash(TrashEnvironment::FromProcess()); }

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
    int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      const int e = errno;
      return fail(Failure::NoInfoFile, e, "Cannot create " + infoPath + ": " + ErrorText(e) + ".");
    }
    int e = 0;
    if (!WriteAll(fd, info) || ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && !e) e = errno;
    if (e) {
      ::unlink(infoPath.c_str());
      return fail(Failure::NoInfoFile, e, "Cannot write " + infoPath + ": " + ErrorText(e) + ".");
    }
    // A crash after the rename must not leave a trashed file without its info.
    SyncDir(infoDir);
    if (::rename(source.c_str(), target.c_str()) != 0) {
      e = errno;
      ::unlink(infoPath.c_str());
      SyncDir(infoDir);
      return fail(Failure::MoveFailed, e, "Cannot move " + path + " to " + target + ": " + ErrorText(e) + ".");
    }
    r.trashedPath = target;
    r.infoPath = infoPath;
    return r;
  }
  return fail(Failure::NoInfoFile, EEXIST, "No free name for " + shownName + " in " + filesDir + ".");
}

}  // namespace kelp
