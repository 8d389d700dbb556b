/*
 * Opens the store named by a URL and runs work on pooled connections, repeating transactions that
 * fail in a retryable way. Open migrates the tables on the first connection before it returns the
 * database. If the store admits one writer at a time, write transactions go through a GroupCommit;
 * other work leases a connection from the pool. `_open` counts pooled connections, idle, lent or
 * being opened, and is guarded by `_mutex` together with `_idle` and `_waiting`.
 */
#include "SqlDatabase.h"

#include <chrono>
#include <random>
#include <thread>

#include "PostgresConnection.h"
#include "SqliteConnection.h"

namespace gwnet {

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& url, const Options& options) {
  Factory factory;
  if (url.rfind("sqlite:", 0) == 0) {
    std::string path = url.substr(7);
    std::string synchronous = options.sqliteSynchronous;
    factory = [path, synchronous] { return std::make_unique<SqliteConnection>(path, synchronous); };
  } else if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
    factory = [url] { return std::make_unique<PostgresConnection>(url); };
  } else {
    throw SqlError(SqlError::Kind::Other,
                   "unknown database address '" + url + "': use sqlite:PATH or postgresql://...");
  }
  std::unique_ptr<SqlDatabase> database(new SqlDatabase(factory, options.poolSize));
  auto first = database->Acquire();
  first->Migrate();
  bool oneWriter = first->OneWriterAtATime();
  database->Release(std::move(first));
  if (oneWriter) {
    // This connection comes straight from the factory and is not counted in the pool: with
    // poolSize 4, five may be open.
    database->_groupCommit = std::make_unique<GroupCommit>(factory());
  }
  return database;
}

// A pool size of 0 becomes 1, since Acquire would otherwise wait forever.
SqlDatabase::SqlDatabase(Factory factory, size_t poolSize)
    : _factory(std::move(factory)), _poolSize(poolSize == 0 ? 1 : poolSize) {}

SqlDatabase::~SqlDatabase() = default;

std::unique_ptr<SqlConnection> SqlDatabase::Acquire() {
  std::unique_lock lock(_mutex);
  if (_idle.empty() && _open >= _poolSize) {
    ++_waiting;
    // The condition is tested again after each wake-up, because another thread may have taken the
    // connection or slot first.
    _returned.wait(lock, [this] { return !_idle.empty() || _open < _poolSize; });
    --_waiting;
  }
  if (!_idle.empty()) {
    auto connection = std::move(_idle.back());
    _idle.pop_back();
    return connection;
  }
  // The slot is claimed before unlocking, so connecting can be slow without blocking the pool or
  // letting others exceed its size.
  ++_open;
  lock.unlock();
  try {
    return _factory();
  } catch (...) {
    // A failed connect gives its slot back and wakes a waiter, which can then try to open its own.
    lock.lock();
    --_open;
    if (_waiting > 0) {
      _returned.notify_one();
    }
    throw;
  }
}

void SqlDatabase::Release(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(_mutex);
  if (connection && !connection->Broken()) {
    _idle.push_back(std::move(connection));
  } else {
    // Dropping a broken connection frees its slot, so a later Acquire can open a fresh one.
    --_open;
  }
  if (_waiting > 0) {  // a wake-up costs a system call: only when someone waits
    _returned.notify_one();
  }
}

// Hands a connection back to the pool however the work ends.
class SqlDatabase::Lease {
public:
  explicit Lease(SqlDatabase& database) : _database(database), _connection(database.Acquire()) {}
  ~Lease() { _database.Release(std::move(_connection)); }
  SqlConnection& operator*() { return *_connection; }

private:
  SqlDatabase& _database;
  std::unique_ptr<SqlConnection> _connection;
};

namespace {
thread_local bool noWaiting = false;
}

// The earlier value is kept so that guards can nest: when an inner one ends, the outer still
// holds.
SqlDatabase::NoWaiting::NoWaiting() : _before(noWaiting) { noWaiting = true; }

SqlDatabase::NoWaiting::~NoWaiting() { noWaiting = _before; }

void SqlDatabase::Transact(TxKind kind, const Work& work) {
  // Work started inside a batch joins it, without a Begin, Commit or retry of its own. This test
  // comes before the no-waiting test, so such work is not refused.
  if (_groupCommit && _groupCommit->Current()) {
    _groupCommit->Nested(work);
    return;
  }
  if (kind == TxKind::Write && noWaiting) {
    throw WouldWait();
  }
  constexpr int kAttempts = 5;
  thread_local std::minstd_rand jitter(std::random_device{}());
  for (int attempt = 1;; ++attempt) {
    try {
      if (kind == TxKind::Write && _groupCommit) {
        _groupCommit->Run(work);
      } else {
        Lease lease(*this);
        SqlConnection& connection = *lease;
        try {
          connection.Begin(kind);
          work(connection);
          connection.Commit();
        } catch (...) {
          // Reached when Begin, the work or Commit throws. The lease ends as the error leaves this
          // block, so the connection is back in the pool before the pause below.
          connection.Rollback();
          throw;
        }
      }
      return;
    } catch (const SqlError& error) {
      // Work can run up to five times, so it must set its results afresh on each run. Errors other
      // than SqlError pass straight through.
      if (error.kind != SqlError::Kind::Retryable || attempt == kAttempts) {
        throw;
      }
    }
    // A random pause keeps colliding threads from meeting again in step; it grows from 1 to 5 ms
    // after the first attempt to 1 to 20 ms after the fourth.
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + jitter() % (5 * attempt)));
  }
}

// Opens no transaction and never retries; inside a batch the work uses the batch's connection and
// so its transaction.
void SqlDatabase::Run(const Work& work) {
  if (SqlConnection* batch = _groupCommit ? _groupCommit->Current() : nullptr) {
    work(*batch);
    return;
  }
  Lease lease(*this);
  work(*lease);
}

bool SqlDatabase::Ping() {
  Lease lease(*this);
  return (*lease).Ping();
}

}  // namespace gwnet
