/*
 * Runs queued jobs one after another, in the order given, on a single thread; one mutex guards the
 * queue and both flags. Stopping does not drop work: the loop returns only once the queue is
 * empty, so the destructor's join waits for what is left.
 */
#include "base/WorkerThread.h"

namespace kelp {

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WorkerThread::Run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  }
  wake_.notify_one();
}

void WorkerThread::Wait() {
  std::unique_lock lock(mutex_);
  // A running job has already left the queue, so an empty queue alone would not mean the work is
  // done.
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WorkerThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    // The job's captures go before anyone is told it ended.
    job = nullptr;
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace kelp
