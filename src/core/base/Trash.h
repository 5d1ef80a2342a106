#pragma once
// The desktop's trash, where removed note files go.
#include <optional>
#include <string>

namespace kelp {

// Where deleted note files go. A note is never deleted for good: when it
// cannot go to the trash it stays where it is.
class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the file to the trash, where it is called `name` (its own name
  // when empty) as if it had stood under that name in its folder. On
  // failure the file is where it was and the result says why, in a
  // sentence for the user.
  virtual std::optional<std::string> MoveToTrash(const std::string& path, const std::string& name) = 0;
};

}  // namespace kelp
