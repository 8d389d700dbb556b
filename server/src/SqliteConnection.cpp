#include "SqliteConnection.h"

#include <sqlite3.h>

#include <mutex>

#include "SqlSchema.h"

namespace gwnet {

SqliteConnection::SqliteConnection(const std::string& path, const std::string& synchronous) {
  // memory statistics take a process-wide mutex on every allocation: off, before first use
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int code = sqlite3_open_v2(path.c_str(), &_db, flags, nullptr);
  if (code != SQLITE_OK) {
    // A failed open normally still yields a handle, which carries the message and must be closed
    // here, because the destructor does not run when a constructor throws.
    std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    sqlite3_close(_db);
    _db = nullptr;
    throw SqlError(SqlError::Kind::Other, "cannot open SQLite database " + path + ": " + message);
  }
  // A locked database is waited for up to 5 seconds before SQLITE_BUSY comes back as Retryable.
  sqlite3_busy_timeout(_db, 5000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=" + (synchronous == "NORMAL" ? std::string("NORMAL") : "FULL"));
  // SQLite keeps this setting per connection; without it the REFERENCES clauses are not enforced.
  Exec("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a handle that still has some.
  for (auto& [sql, statement] : _statements) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(_db);
}

void SqliteConnection::Exec(const std::string& sql) {
  char* error = nullptr;
  int code = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error);
  if (code != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    SqlError::Kind kind = (code == SQLITE_BUSY || code == SQLITE_LOCKED) ? SqlError::Kind::Retryable
                                                                         : SqlError::Kind::Other;
    throw SqlError(kind, "SQLite: " + message + " in: " + sql.substr(0, 80));
  }
}

void SqliteConnection::Fail(int code, const std::string& context) {
  // The plain code says only that some constraint failed; the extended one tells a duplicate key
  // from the rest.
  int extended = sqlite3_extended_errcode(_db);
  SqlError::Kind kind = SqlError::Kind::Other;
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    kind = SqlError::Kind::Retryable;
  } else if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY) {
    kind = SqlError::Kind::UniqueViolation;
  }
  throw SqlError(kind, "SQLite: " + std::string(sqlite3_errmsg(_db)) + " in: " + context.substr(0, 80));
}

// The cache is keyed by the whole SQL text and drops nothing before the destructor, so changing
// values belong in parameters, not in the text.
sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql) {
  auto found = _statements.find(sql);
  if (found != _statements.end()) {
    return found->second;
  }
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) {
    Fail(code, sql);
  }
  _statements.emplace(sql, statement);
  return statement;
}

SqlRows SqliteConnection::Query(const std::string& sql, const SqlParams& params) {
  // 1. prepare (or reuse) and bind
  sqlite3_stmt* statement = Prepare(sql);
  sqlite3_reset(statement);
  // Without this, a parameter not given this time would keep its value from the last call.
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < params.size(); ++i) {
    int index = static_cast<int>(i) + 1;
    if (auto* number = std::get_if<int64_t>(&params[i])) {
      sqlite3_bind_int64(statement, index, *number);
    } else if (auto* text = std::get_if<std::string>(&params[i])) {
      sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(statement, index);
    }
  }
  // 2. step through the rows
  SqlRows rows;
  for (;;) {
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
      break;
    }
    if (code != SQLITE_ROW) {
      sqlite3_reset(statement);
      Fail(code, sql);
    }
    int columns = sqlite3_column_count(statement);
    std::vector<std::optional<std::string>> values;
    values.reserve(columns);
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        values.emplace_back(std::nullopt);
      } else {
        // Numbers are read as text too. The text call comes before the byte count because it may
        // convert the value and change its length.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        values.emplace_back(std::string(text, sqlite3_column_bytes(statement, c)));
      }
    }
    rows.emplace_back(std::move(values));
  }
  // 3. release the statement's read snapshot at once
  sqlite3_reset(statement);
  return rows;
}

// Prepared like any statement, so a transaction costs no parsing.
void SqliteConnection::Begin(TxKind kind) { Query(kind == TxKind::Write ? "BEGIN IMMEDIATE" : "BEGIN", {}); }

void SqliteConnection::Commit() { Query("COMMIT", {}); }

void SqliteConnection::Rollback() {
  // After some errors SQLite has already rolled back by itself, and a second ROLLBACK would fail.
  if (!sqlite3_get_autocommit(_db)) {
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void SqliteConnection::Migrate() {
  Begin(TxKind::Write);
  try {
    Exec(SqlSchema("INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER"));
    Commit();
  } catch (...) {
    Rollback();
    throw;
  }
}

bool SqliteConnection::Ping() {
  try {
    return !Query("SELECT 1", {}).empty();
  } catch (const SqlError&) {
    return false;
  }
}

}  // namespace gwnet
