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
// own, and one commit (one fsync) makes all of them durable. A work is reported done only once
// the commit that holds it has ended, so a request is acknowledged after its change is on
// disk. A work that throws is rolled back to its savepoint alone; the others commit.
class GroupCommit {
public:
  using Work = std::function<void(SqlConnection&)>;
  // Called once the batch of a handed-over work has ended: with no error when it committed,
  // else with what the work threw or why the batch's transaction failed.
  using Done = std::function<void(std::exception_ptr)>;

  explicit GroupCommit(std::unique_ptr<SqlConnection> connection);
  // Runs what is queued, then stops.
  ~GroupCommit();

  // Waits for the commit. Throws what the work threw, or the store's error when its
  // transaction failed.
  void Run(const Work& work);

  // Returns at once: `work` runs on the writer in the next batch, and `done` follows the
  // batch's end on the reporter, a thread that takes each ended batch in one go while the
  // writer runs the next; no thread waits for it. A work whose batch is lost (the store
  // ended the transaction, or the commit hit a busy store) runs again in a later batch, up
  // to kAttempts times in all.
  void Hand(Work work, Done done);

  // The batch's connection on the writer while it runs a handed-over work, else null: a
  // transaction begun there is a savepoint of the batch (Nested).
  SqlConnection* Current() const;
  // Runs `work` in a savepoint of the running batch; a refusal undoes it alone and is rethrown.
  void Nested(const Work& work);

  static constexpr int kAttempts = 5;

private:
  struct Job {
    const Work* waited = nullptr;  // a caller of Run waits for it
    Work handed;                   // else handed over, with `done`
    Done done;
    int attempts = 0;
    std::exception_ptr error;
    bool finished = false;
    std::condition_variable wake;
  };
  void Loop();
  // Runs the batch in one transaction; `failure` is set when nothing of it was stored.
  void RunBatch(const std::vector<Job*>& batch, std::exception_ptr& failure, bool& retryable);
  // One work in a savepoint of its own: its error, or nothing.
  std::exception_ptr Savepoint(SqlConnection& connection, const Work& work);
  void Finish(std::vector<Job*>& batch, std::exception_ptr failure, bool retryable);
  void Report();

  std::unique_ptr<SqlConnection> _connection;
  std::mutex _mutex;
  std::condition_variable _queued;
  std::vector<Job*> _queue;
  std::vector<Job*> _retry;  // the writer's own: handed-over works of a lost batch
  bool _stopping = false;
  bool _lost = false;  // the writer's own: the running batch's transaction is gone
  std::mutex _reportMutex;
  std::condition_variable _reportQueued;
  std::vector<Job*> _reports;  // handed-over works done, for the reporter
  bool _reporterStopping = false;
  std::thread _reporter;
  std::thread _thread;
};

}  // namespace gwnet
