#pragma once
#include <string>
#include <unordered_map>

#include "SqlConnection.h"

struct pg_conn;

namespace gwnet {

// PostgreSQL through libpq. `?` placeholders become $1, $2, ...; statements are prepared once
// per connection. Write transactions lock the player row with SELECT ... FOR UPDATE.
class PostgresConnection : public SqlConnection {
public:
  // `conninfo` is a libpq connection string or URI; a password comes from it or from the
  // environment (PGPASSWORD, ~/.pgpass), never from the code.
  explicit PostgresConnection(const std::string& conninfo);
  ~PostgresConnection() override;

  SqlRows Query(const std::string& sql, const SqlParams& params) override;
  void Begin(TxKind kind) override;
  void Commit() override;
  void Rollback() override;
  const char* ForUpdate() const override { return " FOR UPDATE"; }
  void Migrate() override;
  bool Ping() override;
  bool Broken() const override;

  // `?` -> `$n`, outside quoted literals.
  static std::string NumberPlaceholders(const std::string& sql);

private:
  void Exec(const std::string& sql);

  pg_conn* _conn = nullptr;
  std::unordered_map<std::string, std::string> _prepared;  // sql -> statement name
};

}  // namespace gwnet
