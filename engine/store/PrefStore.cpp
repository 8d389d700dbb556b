/*
 * Reads and writes text preferences through three statements that the constructor prepares once
 * and later calls reuse. Each read or write clears lastError_, checks that its statement was
 * prepared, binds, steps and resets it, then turns the SQLite result code into a return value.
 * Failures go through Fail, which records and logs them.
 */
#include "engine/store/PrefStore.h"

#include <sqlite3.h>

#include "engine/store/SaveStore.h"
#include "engine/util/Log.h"

namespace engine {

PrefStore::PrefStore(std::shared_ptr<SqliteDatabase> database) : database_(std::move(database)) {
  sqlite3* db = database_->Handle();
  get_ = SqliteStatement(db, "SELECT value FROM prefs WHERE key = ?1");
  set_ = SqliteStatement(db,
      "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  delete_ = SqliteStatement(db, "DELETE FROM prefs WHERE key = ?1");
}

PrefStore& PrefStore::Default() { return SaveStore::DefaultPrefs(); }

bool PrefStore::Fail(std::string what) {
  lastError_ = std::move(what);
  LogError("preference store: " + lastError_);
  return false;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) {
  lastError_.clear();
  if (!get_.Valid()) {
    Fail("cannot read '" + std::string(key) + "': " + get_.Error());
    return std::string(fallback);
  }
  get_.Bind(1, key);
  const int rc = get_.Step();
  // The text must be taken while the row is current; after Reset there is no row to read.
  std::string value = rc == SQLITE_ROW ? get_.ColumnText(0) : std::string(fallback);
  get_.Reset();
  // SQLITE_DONE means the key has no row: the fallback is returned and LastError() stays empty.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read '" + std::string(key) + "': " + database_->ErrorMessage());
  return value;
}

bool PrefStore::HasKey(std::string_view key) {
  lastError_.clear();
  if (!get_.Valid()) return Fail("cannot read '" + std::string(key) + "': " + get_.Error());
  get_.Bind(1, key);
  const int rc = get_.Step();
  // Resetting before the result is judged leaves the statement ready for the next call on every
  // path and ends its read.
  get_.Reset();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // False here also means a failed read; only LastError() tells it from a missing key.
  return Fail("cannot read '" + std::string(key) + "': " + database_->ErrorMessage());
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
  lastError_.clear();
  if (key.empty()) return Fail("cannot set a preference: the key is empty");
  if (!set_.Valid()) return Fail("cannot set '" + std::string(key) + "': " + set_.Error());
  // Warns, once per database, when the value will live in memory only.
  database_->NoteWrite(key);
  set_.Bind(1, key);
  set_.Bind(2, value);
  const int rc = set_.Step();
  set_.Reset();
  if (rc != SQLITE_DONE) return Fail("cannot set '" + std::string(key) + "': " + database_->ErrorMessage());
  return true;
}

bool PrefStore::DeleteKey(std::string_view key) {
  lastError_.clear();
  if (!delete_.Valid()) return Fail("cannot delete '" + std::string(key) + "': " + delete_.Error());
  delete_.Bind(1, key);
  const int rc = delete_.Step();
  delete_.Reset();
  if (rc != SQLITE_DONE) return Fail("cannot delete '" + std::string(key) + "': " + database_->ErrorMessage());
  return true;
}

}  // namespace engine
