#pragma once
// The desktop's trash, where removed note files go.
#include <string>

namespace kelp {

// Where deleted note files go, when the desktop has a trash.
class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the file to the trash. False when no trash can be had or the move
  // failed; the file is then where it was and the caller deletes it.
  virtual bool MoveToTrash(const std::string& path) = 0;
};

}  // namespace kelp
