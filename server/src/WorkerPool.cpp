/*
 * Worker threads sleep until the shared queue holds a task or stopping begins; one mutex guards
 * both queue and flag.
 */
#include "WorkerPool.h"

namespace gwnet {

WorkerPool::WorkerPool(size_t threads) {
  for (size_t i = 0; i < (threads == 0 ? 1 : threads); ++i) {
    _threads.emplace_back([this] { Loop(); });
  }
}

WorkerPool::~WorkerPool() { Stop(); }

bool WorkerPool::Submit(std::function<void()> task) {
  {
    std::lock_guard lock(_mutex);
    if (_stopping) {
      return false;
    }
    _tasks.push_back(std::move(task));
  }
  _ready.notify_one();
  return true;
}

void WorkerPool::Stop() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _ready.notify_all();
  for (auto& thread : _threads) {
    if (thread.joinable()) thread.join();
  }
}

void WorkerPool::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _ready.wait(lock, [this] { return _stopping || !_tasks.empty(); });
    // Awake with an empty queue means stopping; tasks still queued are run first.
    if (_tasks.empty()) {
      return;
    }
    auto task = std::move(_tasks.front());
    _tasks.pop_front();
    // The lock is released so that other threads can submit and take tasks meanwhile.
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace gwnet
