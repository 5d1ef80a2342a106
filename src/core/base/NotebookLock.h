#pragma once
// One program at a time writes a notebook: a lock file in the folder names
// the process holding it. A lock whose process has ended (a crash) is stale
// and taken over.
#include <string>

namespace kelp {

inline constexpr const char* kLockName = ".kelpmark-lock";

class NotebookLock {
 public:
  NotebookLock() = default;
  NotebookLock(const NotebookLock&) = delete;
  NotebookLock& operator=(const NotebookLock&) = delete;
  ~NotebookLock() { Release(); }

  // Takes the lock of `folder` (ending in "/"), giving up one held before.
  // Returns who holds it when another live program does ("process 123 on
  // host"); empty when it is ours, or when the folder cannot hold a lock at
  // all (a read-only folder, where nothing can be written anyway).
  std::string Take(const std::string& folder);
  void Release();

 private:
  std::string path_;  // the lock file we made; empty when none
};

}  // namespace kelp
