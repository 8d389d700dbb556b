#pragma once
// SqliteStatement: one prepared statement, kept for the life of its connection.
// Each use is Bind... -> Step (repeatedly for rows) -> Reset; Reset also frees the read snapshot.
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // Prepares `sql` on `db`; Valid() tells whether that worked (the reason is then in Error()).
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Valid() const { return statement_ != nullptr; }
  const std::string& Error() const { return error_; }

  bool Bind(int index, std::string_view text);  // 1-based, as in SQL "?1"
  int Step();                                    // SQLITE_ROW, SQLITE_DONE or an error code
  std::string ColumnText(int column) const;      // 0-based
  void Reset();

 private:
  sqlite3_stmt* statement_ = nullptr;
  std::string error_;
};

}  // namespace engine
