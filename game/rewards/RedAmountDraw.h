#pragma once
// RedAmountDraw: the weighted amount of a cash reward, drawn from an amount table.
//   1. total = the sum of the bands' weights;
//   2. r = a uniform whole number from 1 to total;
//   3. the first band, in list order, whose running weight range holds r is chosen;
//   4. the amount is a uniform whole number from the band's min to its max, both included.
// An empty table, or one whose weights add up to 0, gives 0. A band with weight 0 (or below,
// which counts as 0) is never chosen; a band whose max is below its min pays its min.
// Amounts are in fen.
#include <cstdint>
#include <vector>

#include "game/data/RedAmountConfig.h"

namespace engine {
class Random;
}

namespace NimboBlocks {

int32_t RedAmountDraw(const std::vector<RedAmountConfig>& bands, engine::Random& rng);

// The most a table can pay: the largest max among its bands (its min for a band whose max is
// below it); 0 for an empty table.
int32_t RedAmountMax(const std::vector<RedAmountConfig>& bands);

}  // namespace NimboBlocks
