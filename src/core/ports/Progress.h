#pragma once
// Feedback for a long task that runs inside a command: the window shows how
// far it has got and lets the user stop it. The task stays on the caller's
// thread; the window keeps itself alive from Step.
#include <string>

namespace kelp {

class Progress {
 public:
  virtual ~Progress() = default;
  // A task of `total` steps begins. Nothing need be shown yet: a short task
  // should finish without a box flashing up.
  virtual void Begin(const std::string& title, const std::string& label, int total) = 0;
  // One step is done; false once the user has asked to stop.
  virtual bool Step() = 0;
  // The task is over (finished, stopped or failed); whatever was shown goes.
  virtual void End() = 0;
};

}  // namespace kelp
