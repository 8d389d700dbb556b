#pragma once
// NumberSymbols: the suffixes of large numbers. Entry 0 is "", entries 1 to 4 are "K", "M", "B",
// "T", entries 5 to 680 the two-letter codes "AA", "AB", ... "AZ", "BA", ... "ZZ", the first
// letter running slowest: entry 5 + 26 x (first - 'A') + (second - 'A').
#include <string>
#include <vector>

namespace NimboFramework {

class NumberSymbols {
 public:
  static constexpr size_t kCount = 681;

  // The table, built on first use.
  static const std::vector<std::string>& numberSymbols();
  // Builds the table.
  static std::vector<std::string> GetCombineSymbols();
};

}  // namespace NimboFramework
