#pragma once
// The Worker on one thread of its own, started at the first job and joined
// when it goes.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "ports/Worker.h"

namespace kelp {

class WorkerThread : public Worker {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Lets the jobs given end first.
  ~WorkerThread() override;

  void Run(std::function<void()> job) override;
  void Wait() override;

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kelp
