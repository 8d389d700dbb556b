#pragma once
// NumberFormat: how the game writes numbers for the player, the same on every screen.
#include <string>

namespace NimboBlocks {

class NumberFormat {
 public:
  // A whole number with thousands separators ("N0"): 1234567 -> "1,234,567".
  static std::string FormatN0(long long value);
};

}  // namespace NimboBlocks
