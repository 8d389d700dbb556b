/*
 * Turns a signed fen amount into yuan text by integer division alone, without trailing zeros.
 */
#include "game/rewards/RedFormat.h"

namespace NimboBlocks {

std::string RedFormat::Yuan(int64_t fen) {
  const bool negative = fen < 0;
  // Negating in unsigned arithmetic keeps the smallest int64_t defined, where a plain minus would
  // overflow.
  const uint64_t magnitude = negative ? 0ULL - static_cast<uint64_t>(fen) : static_cast<uint64_t>(fen);
  std::string text = std::to_string(magnitude / 100);
  const unsigned cents = static_cast<unsigned>(magnitude % 100);
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return negative ? "-" + text : text;
}

}  // namespace NimboBlocks
