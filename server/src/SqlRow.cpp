/*
 * Converts a row's stored text on demand: NULL becomes zero or an empty string, and a column index
 * outside the row throws std::out_of_range.
 */
#include "SqlRow.h"

#include "SqlError.h"

#include <charconv>

namespace gwnet {

int64_t SqlRow::Int(size_t column) const {
  const auto& value = _values.at(column);
  if (!value || value->empty()) {
    return 0;
  }
  int64_t result = 0;
  auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), result);
  // Parsing stops at the first unusable character, so "12a" fails the end check.
  if (error != std::errc() || end != value->data() + value->size()) {
    throw SqlError(SqlError::Kind::Other, "column " + std::to_string(column) +
                                              " is not an integer: " + *value);
  }
  return result;
}

std::string SqlRow::Text(size_t column) const {
  const auto& value = _values.at(column);
  return value ? *value : std::string();
}

}  // namespace gwnet
