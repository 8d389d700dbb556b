/*
 * Groups the magnitude's digits in threes and adds the sign last.
 */
#include "game/data/NumberFormat.h"

namespace NimboBlocks {

std::string NumberFormat::FormatN0(long long value) {
  const bool negative = value < 0;
  // Unsigned negation, since negating the lowest long long would overflow.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Seven digits: commas before indexes 1 and 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace NimboBlocks
