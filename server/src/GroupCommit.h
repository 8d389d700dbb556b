#pragma once
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SqlConnection.h"

namespace gwnet {

// The one writer of a store that admits one writer at a time (SQLite). Write works queued by
// many requests run one after another in a single transaction, each inside a savepoint of its
// own, and one commit (one fsync) makes all of them durable. `Run` returns only once the
// commit that holds its work has ended, so a request is acknowledged after its change is on
// disk. A work that throws is rolled back to its savepoint alone; the others commit.
class GroupCommit {
public:
  using Work = std::function<void(SqlConnection&)>;

  explicit GroupCommit(std::unique_ptr<SqlConnection> connection);
  // Runs what is queued, then stops.
  ~GroupCommit();

  // Throws what the work threw, or the store's error when its transaction failed.
  void Run(const Work& work);

private:
  struct Job {
    explicit Job(const Work* work) : work(work) {}
    const Work* work;
    std::exception_ptr error;
    bool done = false;
    std::condition_variable finished;
  };
  void Loop();
  void RunBatch(const std::vector<Job*>& batch);

  std::unique_ptr<SqlConnection> _connection;
  std::mutex _mutex;
  std::condition_variable _queued;
  std::vector<Job*> _queue;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace gwnet
