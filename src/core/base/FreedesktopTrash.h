#pragma once
// The desktop trash in the shared freedesktop.org layout (files/ and info/),
// with POSIX calls only. Qt 6.4's moveToTrash, when it cannot make the home
// trash, still reports success and moves the note into files/ and info/ of
// the current directory; this one fails instead.
#include <sys/types.h>

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/Trash.h"

namespace kelp {

// Which file system holds a path. A seam, so tests can pretend a folder is
// another mount without mounting anything.
class MountLookup {
 public:
  virtual ~MountLookup() = default;
  // Device of an existing path (symlinks followed); nullopt when it cannot be
  // looked at.
  virtual std::optional<dev_t> DeviceOf(const std::string& path) const = 0;
  // Top directory of the mount holding an existing absolute directory.
  virtual std::string TopDirOf(const std::string& dir) const = 0;
};

// stat(2): the top directory is the highest ancestor with the same st_dev.
class PosixMountLookup : public MountLookup {
 public:
  std::optional<dev_t> DeviceOf(const std::string& path) const override;
  std::string TopDirOf(const std::string& dir) const override;
};
const MountLookup& PosixMounts();

// What the trash takes from the environment, passed in so tests never touch
// the process environment.
struct TrashEnvironment {
  std::string dataHome;  // XDG_DATA_HOME; ignored unless absolute
  std::string home;      // HOME; unusable when empty or not absolute
  uid_t uid = 0;
  static TrashEnvironment FromProcess();
};

// Where a file went, or why it stayed where it was.
struct TrashResult {
  enum class Failure {
    None,
    NoHomeTrash,    // neither XDG_DATA_HOME nor HOME names an absolute folder
    NoSuchFile,     // the file cannot be found or named
    NoTrashFolder,  // no trash folder for the file's mount could be made or used
    NoInfoFile,     // the .trashinfo could not be reserved or written
    MoveFailed,     // rename(2) into files/ failed; the .trashinfo was removed
  };
  Failure failure = Failure::None;
  int error = 0;            // errno of the call that failed, 0 if none
  std::string trashDir;     // the trash folder used or last tried
  std::string trashedPath;  // the file now, inside trashDir/files/; empty on failure
  std::string infoPath;     // its .trashinfo; empty on failure
  std::string message;      // on failure, a sentence for the user
  bool ok() const { return failure == Failure::None; }
};

// Path= value: every byte but RFC 2396 unreserved characters and '/' becomes
// %XX.
std::string EncodeTrashPath(std::string_view bytes);

class FreedesktopTrash : public Trash {
 public:
  // Local wall-clock time of the deletion.
  using LocalClock = std::function<std::tm()>;
  static std::tm LocalNow();

  // The names this program gives the files it trashes (before the ".2",
  // ".3", ... of a name already taken). A process killed between writing a
  // .trashinfo and moving its file leaves an info without a file; one of
  // these names is removed at the first use of its trash in a process.
  // Unset, no info file is ever removed.
  using OwnNames = std::function<bool(std::string_view name)>;

  explicit FreedesktopTrash(TrashEnvironment env, LocalClock clock = LocalNow,
                            const MountLookup& mounts = PosixMounts(), OwnNames ownNames = {});
  // Reads XDG_DATA_HOME, HOME and the real uid of this process.
  static FreedesktopTrash ForThisProcess(OwnNames ownNames = {});

  std::optional<std::string> MoveToTrash(const std::string& path, const std::string& name) override;
  // As MoveToTrash, saying where the file went or why it did not.
  TrashResult Put(const std::string& path, const std::string& name = {});

  // $XDG_DATA_HOME/Trash or $HOME/.local/share/Trash; empty when neither is
  // usable.
  std::string HomeTrashDir() const;

  // Removes from trashDir/info the info files of own names whose file is
  // not in trashDir/files, leaving any that a running Put of ours holds.
  // Returns how many went.
  int RemoveLeftoverInfo(const std::string& trashDir);

  // Called just before each change Put makes to a trash or to the file it
  // moves, so a test can end the process there.
  void SetBeforeChange(std::function<void()> hook) { beforeChange_ = std::move(hook); }

 private:
  void BeforeChange() const {
    if (beforeChange_) beforeChange_();
  }

  TrashEnvironment env_;
  LocalClock clock_;
  const MountLookup* mounts_;
  OwnNames ownNames_;
  std::function<void()> beforeChange_;
  std::set<std::string> tidied_;  // trash folders whose leftovers have been removed
};

}  // namespace kelp
