#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/util/Log.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, json TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

// Runs `sql`; the first column of the first row, if any, goes to `firstValue`.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  auto keepFirst = [](void* out, int columns, char** values, char**) -> int {
    auto* text = static_cast<std::string*>(out);
    if (text != nullptr && text->empty() && columns > 0 && values[0] != nullptr) *text = values[0];
    return 0;
  };
  return sqlite3_exec(db, sql, keepFirst, firstValue, nullptr);
}

// The damaged file (and its write-ahead log, which belongs to it) moves to "save.db.corrupt-N".
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    if (fs::exists(target, ec)) continue;
    fs::rename(path, target, ec);
    if (ec) return {};
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return target;
  }
  return {};
}

}  // namespace

std::shared_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& directory) {
  std::shared_ptr<SqliteDatabase> database(new SqliteDatabase());
  const std::string path = (std::filesystem::path(directory) / kFileName).string();
  std::string error;
  int code = SQLITE_OK;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);  // a failure shows in the open below

  // 1. The file as it is (made when missing).
  if (database->Connect(path, error, code)) {
    database->persistent_ = true;
    return database;
  }

  // 2. Not a database, or damaged: keep it aside and start a new one in its place.
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    const std::string aside = MoveAside(path);
    if (!aside.empty()) {
      database->openError_ = "save database '" + path + "' was unreadable (" + error + "); moved to '" +
                             aside + "' and started empty";
      LogError(database->openError_);
      if (database->Connect(path, error, code)) {
        database->persistent_ = true;
        return database;
      }
    }
  }

  // 3. Nothing on disk works: an empty database in memory, for this run only.
  database->openError_ = "save database '" + path + "' cannot be used (" + error +
                         "); saves are kept in memory for this run only";
  LogError(database->openError_);
  std::string memoryError;
  database->Connect(":memory:", memoryError, code);
  database->persistent_ = false;
  return database;
}

std::shared_ptr<SqliteDatabase> SqliteDatabase::OpenInMemory() {
  std::shared_ptr<SqliteDatabase> database(new SqliteDatabase());
  std::string error;
  int code = SQLITE_OK;
  database->Connect(":memory:", error, code);
  database->warnedVolatile_ = true;  // asked for: nothing to warn about
  return database;
}

SqliteDatabase::~SqliteDatabase() { Disconnect(); }

bool SqliteDatabase::Connect(const std::string& path, std::string& error, int& code) {
  Disconnect();
  path_ = path;
  auto fail = [&]() {
    code = db_ != nullptr ? (sqlite3_extended_errcode(db_) & 0xff) : SQLITE_CANTOPEN;
    error = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Disconnect();
    return false;
  };
  // 1. Open (creating the file when missing).
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    return fail();
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);
  // 2. Journal and durability; the first read of the file shows whether it is a database at all.
  // The browser's file system has no shared memory for a write-ahead log: there the rollback
  // journal keeps a write whole, and the folder reaches the browser's storage after the commit.
#ifdef __EMSCRIPTEN__
  constexpr const char* kJournal = "delete";
#else
  constexpr const char* kJournal = "wal";
#endif
  std::string mode;
  if (Exec(db_, (std::string("PRAGMA journal_mode=") + kJournal).c_str(), &mode) != SQLITE_OK) return fail();
  if (path != ":memory:" && mode != kJournal) LogWarn("save database '" + path + "' runs without " + kJournal + " journal (mode " + mode + ")");
  if (Exec(db_, "PRAGMA synchronous=NORMAL") != SQLITE_OK) return fail();
  // 3. Damage inside an otherwise valid file.
  std::string check;
  if (Exec(db_, "PRAGMA quick_check", &check) != SQLITE_OK) return fail();
  if (check != "ok") {
    code = SQLITE_CORRUPT;
    error = "integrity check: " + check;
    Disconnect();
    return false;
  }
  // 4. Tables and the transaction statements.
  if (Exec(db_, kSchema) != SQLITE_OK) return fail();
  begin_ = SqliteStatement(db_, "BEGIN IMMEDIATE");
  commit_ = SqliteStatement(db_, "COMMIT");
  rollback_ = SqliteStatement(db_, "ROLLBACK");
  if (!begin_.Valid() || !commit_.Valid() || !rollback_.Valid()) return fail();
  return true;
}

void SqliteDatabase::Disconnect() {
  begin_ = SqliteStatement();
  commit_ = SqliteStatement();
  rollback_ = SqliteStatement();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string SqliteDatabase::ErrorMessage() const {
  return db_ != nullptr ? sqlite3_errmsg(db_) : "the database is not open";
}

bool SqliteDatabase::Begin() {
  if (!begin_.Valid()) return false;
  const int rc = begin_.Step();
  begin_.Reset();
  return rc == SQLITE_DONE;
}

bool SqliteDatabase::Commit() {
  if (!commit_.Valid()) return false;
  const int rc = commit_.Step();
  commit_.Reset();
  return rc == SQLITE_DONE;
}

void SqliteDatabase::Rollback() {
  if (!rollback_.Valid() || sqlite3_get_autocommit(db_)) return;  // nothing open
  rollback_.Step();
  rollback_.Reset();
}

void SqliteDatabase::NoteWrite(std::string_view key) {
  if (persistent_ || warnedVolatile_) return;
  warnedVolatile_ = true;
  LogWarn("save store: '" + std::string(key) + "' and later saves are kept in memory only: " + openError_);
}

}  // namespace engine
