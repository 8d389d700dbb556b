#pragma once
#include <string>

namespace gwnet {

// The tables and indexes, one text for every store, created when missing. Each store gives
// its words for an id column that numbers itself and for a 64-bit integer.
std::string SqlSchema(const std::string& idColumn, const std::string& integer);

}  // namespace gwnet
