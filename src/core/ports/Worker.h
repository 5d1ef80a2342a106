#pragma once
// Work kept off the window's thread (the saves while typing), so the user
// never waits for a conversion, a write or an fsync.
#include <functional>

namespace kelp {

class Worker {
 public:
  virtual ~Worker() = default;
  // `job` runs on another thread; jobs run one at a time, in the order given.
  virtual void Run(std::function<void()> job) = 0;
  // Returns once every job given so far has ended.
  virtual void Wait() = 0;
};

}  // namespace kelp
