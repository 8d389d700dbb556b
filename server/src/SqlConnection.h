#pragma once
// One connection to the data store, SQLite or PostgreSQL. Statements are written once, with
// `?` placeholders, and always run with bound parameters; every value comes back as text (or
// nothing for NULL) and is converted by the reader.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "SqlError.h"
#include "SqlRow.h"

namespace gwnet {

using SqlParam = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlParams = std::vector<SqlParam>;

enum class TxKind { Read, Write };

class SqlConnection {
public:
  virtual ~SqlConnection() = default;

  // Runs one statement with `?` placeholders bound to `params`; returns the selected rows.
  virtual SqlRows Query(const std::string& sql, const SqlParams& params = {}) = 0;

  // Write transactions take the write lock up front (SQLite: BEGIN IMMEDIATE), so two writers
  // never both read and then both write.
  virtual void Begin(TxKind kind) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;

  // Appended to a SELECT inside a write transaction to lock the selected rows (PostgreSQL);
  // empty where the transaction already holds the write lock (SQLite).
  virtual const char* ForUpdate() const = 0;

  // Creates the tables and indexes when they are missing.
  virtual void Migrate() = 0;

  // A cheap round trip, for the health check.
  virtual bool Ping() = 0;

  // True when the link to the store is lost; the pool then drops the connection.
  virtual bool Broken() const { return false; }

  // True when the store admits one writer at a time (SQLite): writers of this process then
  // queue on a mutex instead of polling the store's lock.
  virtual bool OneWriterAtATime() const { return false; }
};

}  // namespace gwnet
