#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gwnet {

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

}  // namespace gwnet
