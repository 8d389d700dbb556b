#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SqlConnection.h"

namespace gwnet {

// The data store behind every action: a bounded pool of connections of one kind, chosen by
// the address ("sqlite:PATH" or "postgresql://..."). Actions run their statements inside
// `Transact`, which commits, or rolls back and rethrows, and runs the work again after a lost
// race.
class SqlDatabase {
public:
  struct Options {
    size_t poolSize = 16;
    std::string sqliteSynchronous = "FULL";
  };

  // Opens the first connection and creates the schema; throws SqlError when the store cannot
  // be reached.
  static std::unique_ptr<SqlDatabase> Open(const std::string& url, const Options& options);

  using Work = std::function<void(SqlConnection&)>;
  void Transact(TxKind kind, const Work& work);
  // One statement on its own (autocommit), for reads that need no snapshot across statements.
  void Run(const Work& work);

  bool Ping();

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
  std::mutex _writer;
  std::condition_variable _returned;
};

}  // namespace gwnet
