#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gwnet {

// SQLite in WAL mode: readers never wait for the writer; writers queue on the write lock with
// a busy timeout. Statements are prepared once per connection and reused.
class SqliteConnection : public SqlConnection {
public:
  // `synchronous` is the SQLite pragma value ("FULL" survives a power cut, "NORMAL" a crash of
  // the process only).
  SqliteConnection(const std::string& path, const std::string& synchronous);
  ~SqliteConnection() override;

  SqlRows Query(const std::string& sql, const SqlParams& params) override;
  void Begin(TxKind kind) override;
  void Commit() override;
  void Rollback() override;
  const char* ForUpdate() const override { return ""; }
  void Migrate() override;
  bool Ping() override;
  bool OneWriterAtATime() const override { return true; }

private:
  void Exec(const std::string& sql);
  [[noreturn]] void Fail(int code, const std::string& context);
  sqlite3_stmt* Prepare(const std::string& sql);

  sqlite3* _db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

}  // namespace gwnet
