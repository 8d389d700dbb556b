#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GroupCommit.h"
#include "SqlConnection.h"

namespace gwnet {

// The data store behind every action: a bounded pool of connections of one kind, chosen by
// the address ("sqlite:PATH" or "postgresql://..."). Actions run their statements inside
// `Transact`, which commits, or rolls back and rethrows, and runs the work again after a lost
// race. On a store that admits one writer at a time (SQLite), write transactions of all
// requests go to one writer that commits them in groups (GroupCommit).
class SqlDatabase {
public:
  struct Options {
    size_t poolSize = 16;
    std::string sqliteSynchronous = "FULL";
  };

  // Opens the first connection and creates the schema; throws SqlError when the store cannot
  // be reached.
  static std::unique_ptr<SqlDatabase> Open(const std::string& url, const Options& options);

  // Thrown by a write transaction begun on a thread that must not wait (an event loop),
  // before anything is changed: run the request again on a thread that may wait.
  struct WouldWait : std::exception {
    const char* what() const noexcept override { return "a write must not wait on this thread"; }
  };
  // While one lives, write transactions on this thread throw WouldWait.
  class NoWaiting {
  public:
    NoWaiting();
    ~NoWaiting();
    NoWaiting(const NoWaiting&) = delete;

  private:
    bool _before;
  };

  using Work = std::function<void(SqlConnection&)>;
  // On the writer, inside a handed-over work (HandToWriter), a transaction is a savepoint of
  // the writer's batch and is not tried again here: the whole work is.
  void Transact(TxKind kind, const Work& work);
  // One statement on its own (autocommit), for reads that need no snapshot across statements.
  void Run(const Work& work);

  // True when the store has one writer (SQLite), which takes handed-over works.
  bool HasWriter() const { return _groupCommit != nullptr; }
  // Runs `work` on the writer, inside its next batch, where its transactions may wait;
  // `done` follows the batch's commit, on the writer (GroupCommit::Hand). Needs HasWriter().
  void HandToWriter(Work work, GroupCommit::Done done) { _groupCommit->Hand(std::move(work), std::move(done)); }

  bool Ping();

  ~SqlDatabase();

private:
  using Factory = std::function<std::unique_ptr<SqlConnection>()>;
  SqlDatabase(Factory factory, size_t poolSize);

  class Lease;
  std::unique_ptr<SqlConnection> Acquire();
  void Release(std::unique_ptr<SqlConnection> connection);

  Factory _factory;
  size_t _poolSize;
  size_t _open = 0;
  size_t _waiting = 0;
  std::vector<std::unique_ptr<SqlConnection>> _idle;
  std::mutex _mutex;
  std::condition_variable _returned;
  std::unique_ptr<GroupCommit> _groupCommit;  // null where the store takes writers side by side
};

}  // namespace gwnet
