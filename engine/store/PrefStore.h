#pragma once
// PrefStore: small preferences, text under a text key, in the save database's second table.
// Errors as in SaveStore: false or the fallback value, LastError(), one logged line.
// PrefStore::Default() works on the database of SaveStore::Default() and is replaced with it by
// SaveStore::Open (references taken before are then no longer valid).
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

class PrefStore {
 public:
  explicit PrefStore(std::shared_ptr<SqliteDatabase> database);

  static PrefStore& Default();

  std::string GetString(std::string_view key, std::string_view fallback = {});
  bool SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);  // true also when the key was not there

  const std::string& LastError() const { return lastError_; }

 private:
  bool Fail(std::string what);

  std::shared_ptr<SqliteDatabase> database_;
  SqliteStatement get_, set_, delete_;
  std::string lastError_;
};

}  // namespace engine
