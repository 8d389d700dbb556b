/*
 * Keeps texts by key through prepared statements on a shared SQLite database, and owns the
 * process-wide set of database, save store and preference store. Open builds that set, Default
 * opens it on first use and CloseDefault drops it. Save and SaveMany share Write, which hands back
 * a reason instead of logging it, so a batch can be rolled back before Fail records and logs one
 * error.
 */
#include "engine/store/SaveStore.h"

#include <sqlite3.h>

#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// Members are destroyed in reverse order, so at exit the two stores go before the database
// reference, as in CloseDefault.
struct DefaultStore {
  std::shared_ptr<SqliteDatabase> database;
  std::unique_ptr<SaveStore> store;
  std::unique_ptr<PrefStore> prefs;
};
DefaultStore& TheDefault() {
  static DefaultStore value;
  return value;
}

// For messages only: SQL receives its keys through Bind, so quotes inside the key are not escaped
// here.
std::string Quoted(std::string_view key) {
  std::string quoted(1, '\'');
  quoted += key;
  quoted += '\'';
  return quoted;
}

}  // namespace

SaveStore::SaveStore(std::shared_ptr<SqliteDatabase> database) : database_(std::move(database)) {
  sqlite3* db = database_->Handle();
  exists_ = SqliteStatement(db, "SELECT 1 FROM records WHERE key = ?1");
  load_ = SqliteStatement(db, "SELECT json FROM records WHERE key = ?1");
  upsert_ = SqliteStatement(db,
      "INSERT INTO records (key, json) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET json = excluded.json");
  delete_ = SqliteStatement(db, "DELETE FROM records WHERE key = ?1");
  keys_ = SqliteStatement(db, "SELECT key FROM records ORDER BY key");
}

SaveStore& SaveStore::Open(const std::string& directory) {
  // Dropping the old set first releases its hold on the database file before the new one opens,
  // possibly on the same folder.
  CloseDefault();
  DefaultStore& d = TheDefault();
  d.database = SqliteDatabase::Open(directory);
  d.store = std::make_unique<SaveStore>(d.database);
  d.prefs = std::make_unique<PrefStore>(d.database);
  return *d.store;
}

void SaveStore::CloseDefault() {
  DefaultStore& d = TheDefault();
  d.prefs.reset();
  d.store.reset();
  // This gives up one reference only; the connection closes when the last holder, such as a caller
  // of DefaultDatabase, lets go.
  d.database.reset();
}

PrefStore& SaveStore::DefaultPrefs() {
  // Called for its side effect: Open fills prefs together with store, so the pointer below is set.
  Default();
  return *TheDefault().prefs;
}

SaveStore& SaveStore::Default() {
  // The store pointer stands for the whole set; after CloseDefault the next call opens it again.
  if (!TheDefault().store) Open(DataDir::Current());
  return *TheDefault().store;
}

std::shared_ptr<SqliteDatabase> SaveStore::DefaultDatabase() {
  Default();
  return TheDefault().database;
}

bool SaveStore::Fail(std::string what) {
  lastError_ = std::move(what);
  LogError("save store: " + lastError_);
  return false;
}

bool SaveStore::Exists(std::string_view key) {
  lastError_.clear();
  if (!exists_.Valid()) return Fail("cannot look up " + Quoted(key) + ": " + exists_.Error());
  exists_.Bind(1, key);
  const int rc = exists_.Step();
  exists_.Reset();
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return Fail("cannot look up " + Quoted(key) + ": " + database_->ErrorMessage());
}

std::optional<std::string> SaveStore::Load(std::string_view key) {
  lastError_.clear();
  if (!load_.Valid()) {
    Fail("cannot load " + Quoted(key) + ": " + load_.Error());
    return std::nullopt;
  }
  load_.Bind(1, key);
  const int rc = load_.Step();
  std::optional<std::string> text;
  // A stored empty text gives an optional holding "", while a missing key leaves the optional
  // empty.
  if (rc == SQLITE_ROW) text = load_.ColumnText(0);
  load_.Reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot load " + Quoted(key) + ": " + database_->ErrorMessage());
  return text;
}

bool SaveStore::Write(std::string_view key, std::string_view text, std::string& reason) {
  if (key.empty()) {
    reason = "cannot save: the key is empty";
    return false;
  }
  if (!upsert_.Valid()) {
    reason = "cannot save " + Quoted(key) + ": " + upsert_.Error();
    return false;
  }
  database_->NoteWrite(key);
  upsert_.Bind(1, key);
  upsert_.Bind(2, text);
  const int rc = upsert_.Step();
  upsert_.Reset();
  if (rc != SQLITE_DONE) {
    // The message is read right after the failed step, because a later statement such as
    // SaveMany's rollback can replace it.
    reason = "cannot save " + Quoted(key) + ": " + database_->ErrorMessage();
    return false;
  }
  return true;
}

bool SaveStore::Save(std::string_view key, std::string_view text) {
  lastError_.clear();
  std::string reason;
  if (!Write(key, text, reason)) return Fail(reason);  // a single statement is its own transaction
  return true;
}

bool SaveStore::SaveMany(const std::vector<std::pair<std::string, std::string>>& entries) {
  lastError_.clear();
  // 1. Refuse the whole batch up front when a key is unusable.
  for (const auto& entry : entries) {
    if (entry.first.empty()) return Fail("cannot save the batch: a key is empty; nothing was written");
  }
  if (entries.empty()) return true;
  // 2. One transaction for all of them.
  if (!database_->Begin()) return Fail("cannot start the batch: " + database_->ErrorMessage());
  std::string reason;
  // Entries are written in order, so with a repeated key the last text wins. If the second of
  // three fails, the first is undone too and the error names a batch of 3.
  for (const auto& [key, text] : entries) {
    if (!Write(key, text, reason)) {
      // 3. Any failure undoes the batch; the stored values stay as they were.
      database_->Rollback();
      return Fail(reason + "; the batch of " + std::to_string(entries.size()) + " was not written");
    }
  }
  // 4. Commit.
  if (!database_->Commit()) {
    // Copied before Rollback, which runs another statement and could change the message.
    reason = database_->ErrorMessage();
    // A failed commit can leave the transaction open, and the next Begin would then fail. Rollback
    // does nothing if SQLite has already ended it.
    database_->Rollback();
    return Fail("cannot commit the batch: " + reason + "; it was not written");
  }
  return true;
}

bool SaveStore::Delete(std::string_view key) {
  lastError_.clear();
  if (!delete_.Valid()) return Fail("cannot delete " + Quoted(key) + ": " + delete_.Error());
  delete_.Bind(1, key);
  const int rc = delete_.Step();
  delete_.Reset();
  if (rc != SQLITE_DONE) return Fail("cannot delete " + Quoted(key) + ": " + database_->ErrorMessage());
  return true;
}

std::vector<std::string> SaveStore::Keys() {
  lastError_.clear();
  std::vector<std::string> keys;
  if (!keys_.Valid()) {
    Fail("cannot list the keys: " + keys_.Error());
    return keys;
  }
  // Declared outside the loop because the last code matters: SQLITE_DONE means the list is
  // complete, anything else is logged and the keys read so far are still returned.
  int rc;
  while ((rc = keys_.Step()) == SQLITE_ROW) keys.push_back(keys_.ColumnText(0));
  keys_.Reset();
  if (rc != SQLITE_DONE) Fail("cannot list the keys: " + database_->ErrorMessage());
  return keys;
}

}  // namespace engine
