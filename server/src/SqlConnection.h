#pragma once
// One connection to the data store, SQLite or PostgreSQL. Statements are written once, with
// `?` placeholders, and always run with bound parameters; every value comes back as text (or
// nothing for NULL) and is converted by the reader.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace gwnet {

using SqlParam = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlParams = std::vector<SqlParam>;

// One result row: a value per selected column, in select order.
class SqlRow {
public:
  explicit SqlRow(std::vector<std::optional<std::string>> values) : _values(std::move(values)) {}
  bool IsNull(size_t column) const { return !_values.at(column).has_value(); }
  int64_t Int(size_t column) const;            // NULL reads as 0
  std::string Text(size_t column) const;       // NULL reads as ""
  size_t Size() const { return _values.size(); }

private:
  std::vector<std::optional<std::string>> _values;
};

using SqlRows = std::vector<SqlRow>;

// A failure of the store. `retryable` marks a lost race (SQLite busy, PostgreSQL serialization
// failure or deadlock) after which the whole transaction may simply run again.
class SqlError : public std::runtime_error {
public:
  enum class Kind { Other, Retryable, UniqueViolation };
  SqlError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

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
