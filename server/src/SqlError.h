#pragma once
#include <stdexcept>
#include <string>

namespace gwnet {

// A failure of the store. `Retryable` marks a lost race (SQLite busy, PostgreSQL serialization
// failure or deadlock) after which the whole transaction may simply run again;
// `UniqueViolation` a row that another request inserted first.
class SqlError : public std::runtime_error {
public:
  enum class Kind { Other, Retryable, UniqueViolation };
  SqlError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

}  // namespace gwnet
