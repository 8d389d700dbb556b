/*
 * Turns a strategy into the index of one group to crush. The largest and hint choices read only
 * the group sizes, while the greedy one tries every group on a copy of the board. Random draws
 * come from the caller's generator, so the choices made also shift what later draws from it
 * return.
 */
#include "sim/GroupChooser.h"

#include "engine/util/Random.h"
#include "sim/BoardMoves.h"

namespace NimboBlocks::sim {

const char* StrategyName(Strategy s) {
  switch (s) {
    case Strategy::LARGEST: return "largest";
    case Strategy::RANDOM: return "random";
    case Strategy::GREEDY: return "greedy";
    case Strategy::HINT: return "hint";
  }
  return "?";
}

std::optional<Strategy> StrategyFromName(const std::string& name) {
  // Compares with StrategyName, so each spelling is kept in one place; a new strategy must also
  // join this list to be found.
  for (Strategy s : {Strategy::LARGEST, Strategy::RANDOM, Strategy::GREEDY, Strategy::HINT})
    if (name == StrategyName(s)) return s;
  return std::nullopt;
}

namespace {

size_t Largest(const std::vector<std::vector<int>>& groups, engine::Random& rng) {
  size_t most = 0;
  for (const auto& g : groups) most = std::max(most, g.size());
  std::vector<size_t> ties;
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].size() == most) ties.push_back(i);
  // Draws only on a real tie; a single largest group uses no random number.
  return ties.size() == 1 ? ties.front() : rng.Choice(ties);
}

size_t FirstLargest(const std::vector<std::vector<int>>& groups) {
  size_t best = 0;
  // The strict comparison keeps the earliest: sizes 3, 5, 5 give index 1.
  for (size_t i = 1; i < groups.size(); ++i)
    if (groups[i].size() > groups[best].size()) best = i;
  return best;
}

// The crush and the best it leaves: the next largest crush, or the level-end bonus.
size_t LookAhead(const Board& board, const std::vector<std::vector<int>>& groups, const LevelEndRule& end) {
  size_t best = 0;
  long bestValue = -1;
  Board after;
  for (size_t i = 0; i < groups.size(); ++i) {
    after = board;
    CrushCells(after, groups[i]);
    const auto next = FindGroups(after);
    // At 5 x n^2 points, crushing 3 and leaving a 5 is worth 45 + 125 = 170, and beats crushing 4
    // and leaving a 3, 80 + 45 = 125.
    long value = GroupScore(static_cast<int>(groups[i].size()));
    if (next.empty()) {
      value += LevelEndBonus(after.BlockCount(), end.rewardMax, end.unitScore, end.perfectReward);
    } else {
      size_t most = 0;
      for (const auto& g : next) most = std::max(most, g.size());
      value += GroupScore(static_cast<int>(most));
    }
    if (value > bestValue) {
      bestValue = value;
      best = i;
    }
  }
  return best;
}

}  // namespace

size_t ChooseGroup(Strategy s, const Board& board, const std::vector<std::vector<int>>& groups,
                   const LevelEndRule& end, engine::Random& rng) {
  switch (s) {
    case Strategy::LARGEST: return Largest(groups, rng);
    case Strategy::RANDOM: return rng.Index(groups.size());
    case Strategy::GREEDY: return LookAhead(board, groups, end);
    case Strategy::HINT: return FirstLargest(groups);
  }
  return 0;
}

}  // namespace NimboBlocks::sim
