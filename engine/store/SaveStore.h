#pragma once
// SaveStore: the key-value save store, one JSON document (text) per text key, in one SQLite
// database (see SqliteDatabase for the file and what happens when it is unusable).
//
// Every write is one transaction: Save and Delete each run as a single statement, SaveMany runs
// all of its entries in one (the pause saves every data manager at once, all or nothing).
// Errors are values: an operation that fails returns false (Load: an empty optional), sets
// LastError() and logs one error line; a successful one clears LastError(). Texts are stored as
// given; reading them into records is the caller's business.
//
// A process-wide store: SaveStore::Open(folder) at start-up (tests open it on a temp folder),
// then SaveStore::Default(), which opens on DataDir::Current() if nothing was opened. Open replaces
// the process-wide store: references taken from Default() before it are no longer valid.
// Single-threaded, like the frame loop.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

class PrefStore;

class SaveStore {
 public:
  explicit SaveStore(std::shared_ptr<SqliteDatabase> database);

  static SaveStore& Open(const std::string& directory);
  static SaveStore& Default();
  static std::shared_ptr<SqliteDatabase> DefaultDatabase();  // the database under Default()
  // Closes the process-wide store and preference store (at quit, after the last save).
  static void CloseDefault();

  bool Exists(std::string_view key);
  // The text under `key`; empty when there is none (LastError() empty) or when the database
  // cannot be read (LastError() says why).
  std::optional<std::string> Load(std::string_view key);
  bool Save(std::string_view key, std::string_view text);
  bool SaveMany(const std::vector<std::pair<std::string, std::string>>& entries);
  bool Delete(std::string_view key);  // true also when there was nothing under `key`
  std::vector<std::string> Keys();    // in key order

  const std::string& LastError() const { return lastError_; }
  bool IsPersistent() const { return database_->IsPersistent(); }
  const std::string& Path() const { return database_->Path(); }
  SqliteDatabase& Database() const { return *database_; }

  // The preference store on the process-wide database; PrefStore::Default() is this.
  static PrefStore& DefaultPrefs();

 private:
  bool Fail(std::string what);                           // sets LastError, logs, returns false
  // One upsert, inside the caller's transaction; on failure the reason, not yet logged.
  bool Write(std::string_view key, std::string_view text, std::string& reason);

  std::shared_ptr<SqliteDatabase> database_;
  SqliteStatement exists_, load_, upsert_, delete_, keys_;
  std::string lastError_;
};

}  // namespace engine
