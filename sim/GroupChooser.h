#pragma once
// GroupChooser: the player strategies of the balance simulator, each a choice of the next group
// to crush on a settled board.
//   LARGEST  the group with the most blocks; among equally large ones any, at random
//   RANDOM   any group, at random
//   GREEDY   one move of look-ahead: the group whose crush plus the best crush it leaves (or the
//            level-end bonus, when it leaves none) scores most; the first on a tie
//   HINT     the group the idle hint shows: the first of the largest in the row-by-row visit
#include <optional>
#include <string>
#include <vector>

#include "game/board/BoardRules.h"

namespace engine {
class Random;
}

namespace NimboBlocks::sim {

enum class Strategy { LARGEST, RANDOM, GREEDY, HINT };

const char* StrategyName(Strategy s);  // "largest", "random", "greedy", "hint"
std::optional<Strategy> StrategyFromName(const std::string& name);

struct LevelEndRule {
  int rewardMax = 1000, unitScore = 100, perfectReward = 2000;
};

// The index in `groups` of the group to crush; `groups` is FindGroups of `board` and not empty.
size_t ChooseGroup(Strategy s, const Board& board, const std::vector<std::vector<int>>& groups,
                   const LevelEndRule& end, engine::Random& rng);

}  // namespace NimboBlocks::sim
