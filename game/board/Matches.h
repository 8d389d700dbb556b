#pragma once
// Matches: one group found by the board's group search: at least two blocks, in the order in
// which the search reached them (the first one met in the row-by-row visit, then depth first).
#include <vector>

namespace NimboBlocks {

class Block;

struct Matches {
  std::vector<Block*> blocks;
};

}  // namespace NimboBlocks
