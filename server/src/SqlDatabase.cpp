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
  database->Release(std::move(first));
  return database;
}

SqlDatabase::SqlDatabase(Factory factory, size_t poolSize)
    : _factory(std::move(factory)), _poolSize(poolSize == 0 ? 1 : poolSize) {}

std::unique_ptr<SqlConnection> SqlDatabase::Acquire() {
  std::unique_lock lock(_mutex);
  if (_idle.empty() && _open >= _poolSize) {
    ++_waiting;
    _returned.wait(lock, [this] { return !_idle.empty() || _open < _poolSize; });
    --_waiting;
  }
  if (!_idle.empty()) {
    auto connection = std::move(_idle.back());
    _idle.pop_back();
    return connection;
  }
  ++_open;
  lock.unlock();
  try {
    return _factory();
  } catch (...) {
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

void SqlDatabase::Transact(TxKind kind, const Work& work) {
  constexpr int kAttempts = 5;
  thread_local std::minstd_rand jitter(std::random_device{}());
  Lease lease(*this);
  SqlConnection& connection = *lease;
  std::unique_lock<std::mutex> writer(_writer, std::defer_lock);
  if (kind == TxKind::Write && connection.OneWriterAtATime()) {
    writer.lock();
  }
  for (int attempt = 1;; ++attempt) {
    try {
      connection.Begin(kind);
      work(connection);
      connection.Commit();
      return;
    } catch (const SqlError& error) {
      connection.Rollback();
      if (error.kind != SqlError::Kind::Retryable || attempt == kAttempts) {
        throw;
      }
    } catch (...) {
      connection.Rollback();
      throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + jitter() % (5 * attempt)));
  }
}

void SqlDatabase::Run(const Work& work) {
  Lease lease(*this);
  work(*lease);
}

bool SqlDatabase::Ping() {
  Lease lease(*this);
  return (*lease).Ping();
}

}  // namespace gwnet
