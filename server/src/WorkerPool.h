#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gwnet {

// Threads that run tasks in the order they were given.
class WorkerPool {
public:
  explicit WorkerPool(size_t threads);
  ~WorkerPool();

  // False once Stop has begun: the task was not taken.
  bool Submit(std::function<void()> task);
  // Runs every task already taken, then ends the threads. Safe to call twice.
  void Stop();

private:
  void Loop();

  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<std::function<void()>> _tasks;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

}  // namespace gwnet
