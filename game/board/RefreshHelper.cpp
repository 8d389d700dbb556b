#include "game/board/RefreshHelper.h"

#include "engine/util/Random.h"
#include "game/board/Block.h"
#include "game/board/BoardRules.h"
#include "game/board/GameField.h"
#include "game/data/LevelConfig.h"

namespace NimboBlocks {

std::vector<int> RefreshHelper::GetRefreshColors() {
  // 1. The switch table from the board.
  const std::vector<Block*>& cells = GameField::blocks;
  std::vector<SwitchColor> table(cells.size());
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i] != nullptr) table[i].from = static_cast<int>(cells[i]->color);
  // 2. The choice.
  RefreshColors(table);
  // 3. The targets in cell-index order.
  std::vector<int> colors;
  for (const SwitchColor& s : table) colors.push_back(s.to);
  return colors;
}

void RefreshHelper::RefreshColors(std::vector<SwitchColor>& switchColors) {
  const GameField* field = GameField::Instance();
  const int width = field != nullptr ? field->fieldSize.x : 8;
  RefreshColors(switchColors, width, GameField::CurrentLevelConfig());
}

void RefreshHelper::RefreshColors(std::vector<SwitchColor>& switchColors, int width, const LevelConfig& level) {
  if (width <= 0 || switchColors.empty()) return;
  const int height = static_cast<int>((switchColors.size() + size_t(width) - 1) / size_t(width));
  Board board(width, height);
  for (size_t i = 0; i < switchColors.size(); ++i) board.colors[i] = switchColors[i].from < 0 ? kEmpty : switchColors[i].from;
  const RefreshResult result = NimboBlocks::RefreshColors(board, level.maxColor, level.difficulty, engine::Random::Global());
  for (size_t i = 0; i < switchColors.size(); ++i) switchColors[i].to = switchColors[i].from < 0 ? -1 : result.colors[i];
}

void RefreshHelper::CheckMatches(const std::vector<int>& blockColors, int width, std::vector<std::vector<int>>& matches,
                                 std::vector<int>& matchedIndexList, std::vector<int>& tempMatchedIndexList) {
  if (width <= 0) return;
  const int height = static_cast<int>((blockColors.size() + size_t(width) - 1) / size_t(width));
  Board board(width, height);
  for (size_t i = 0; i < blockColors.size(); ++i) board.colors[i] = blockColors[i] < 0 ? kEmpty : blockColors[i];
  for (std::vector<int>& group : FindGroups(board, false)) {
    matchedIndexList.insert(matchedIndexList.end(), group.begin(), group.end());
    tempMatchedIndexList = group;
    matches.push_back(std::move(group));
  }
}

}  // namespace NimboBlocks
