#pragma once
// SqliteDatabase: the one SQLite connection behind the save store and the preference store.
//
// The file is "<data folder>/save.db" (folder and file are made when missing), in WAL mode with synchronous=NORMAL (a crash loses at most
// the last commits, never leaves a half-written one) and a busy timeout of one second.
// Opening never fails outright:
//  - a file that is not a database, or is corrupted, is moved aside to "save.db.corrupt-N"
//    (kept for inspection, never deleted) with one error line in the log, and a new empty
//    database is made in its place;
//  - a file that cannot be opened at all (folder missing or not writable, ...) gives one error
//    line and an empty database in memory: the game runs, IsPersistent() is false, OpenError()
//    says why, and the first write logs that saves are kept for this run only.
#include <memory>
#include <string>

#include "engine/store/SqliteStatement.h"

namespace engine {

class SqliteDatabase {
 public:
  static constexpr const char* kFileName = "save.db";

  static std::shared_ptr<SqliteDatabase> Open(const std::string& directory);
  static std::shared_ptr<SqliteDatabase> OpenInMemory();
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  bool IsPersistent() const { return persistent_; }
  const std::string& Path() const { return path_; }         // the file, or ":memory:"
  const std::string& OpenError() const { return openError_; }  // empty when opened cleanly
  sqlite3* Handle() const { return db_; }
  std::string ErrorMessage() const;  // the connection's text for its last failure

  // Transaction statements, prepared once.
  bool Begin();
  bool Commit();
  void Rollback();

  // Called before each write: logs once that writes will not outlive the run when not persistent.
  void NoteWrite(std::string_view key);

 private:
  SqliteDatabase() = default;
  // Opens `path` and prepares it (pragmas, tables, statements); false with `error` and the
  // SQLite primary result code in `code` on failure.
  bool Connect(const std::string& path, std::string& error, int& code);
  void Disconnect();

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string openError_;
  bool persistent_ = false;
  bool warnedVolatile_ = false;
  SqliteStatement begin_, commit_, rollback_;
};

}  // namespace engine
