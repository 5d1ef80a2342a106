#pragma once
// One program at a time writes a notebook: it holds a kernel lock (flock) on
// a file of this user's own, outside the notebook, named after the folder's
// device and inode. The kernel drops the lock when the process ends, however
// it ends, so a crash leaves no lock-out behind and two starts cannot both
// win; and nothing of it is in the notebook for a sync client to carry.
#include <string>
#include <sys/types.h>

namespace kelp {

class NotebookLock {
 public:
  enum class State {
    Ours,    // taken (or already held) by this lock
    Held,    // another window, in this process or another, holds it
    Failed,  // no lock could be had: nobody can be told apart
  };
  struct Outcome {
    State state = State::Failed;
    // Held: who holds it ("process 123"); Failed: why there is no lock.
    std::string detail;
  };

  NotebookLock() = default;
  NotebookLock(const NotebookLock&) = delete;
  NotebookLock& operator=(const NotebookLock&) = delete;
  ~NotebookLock() { Release(); }

  // Takes the lock of `folder`, giving up one held on another folder first.
  Outcome Take(const std::string& folder);
  void Release();
  bool Holds() const { return fd_ >= 0; }

  // The lock file `folder` is locked through (in the first usable lock
  // folder: $XDG_RUNTIME_DIR/kelpmark, then $XDG_CACHE_HOME/kelpmark/locks
  // or ~/.cache/kelpmark/locks, then /tmp/kelpmark-<uid>); empty when there
  // is none, with the reason in `why`.
  static std::string FileFor(const std::string& folder, std::string* why = nullptr);

 private:
  int fd_ = -1;     // the locked file
  int dirFd_ = -1;  // the folder it is in, to remove it on release
  std::string name_;
  dev_t dev_ = 0;  // the notebook folder the lock is for
  ino_t ino_ = 0;
};

}  // namespace kelp
