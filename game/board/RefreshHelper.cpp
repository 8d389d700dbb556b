/*
 * Hands the level's colour limit and difficulty to the board rules and returns only the chosen
 * colours.
 */
#include "game/board/RefreshHelper.h"

#include "engine/util/Random.h"
#include "game/data/LevelConfig.h"

namespace NimboBlocks {

std::vector<int> RefreshHelper::GetRefreshColors(const Board& board, const LevelConfig& level) {
  return RefreshColors(board, level.maxColor, level.difficulty, engine::Random::Global()).colors;
}

}  // namespace NimboBlocks
