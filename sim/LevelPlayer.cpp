#include "sim/LevelPlayer.h"

#include <algorithm>

#include "engine/util/Random.h"
#include "sim/BoardMoves.h"

namespace NimboBlocks::sim {

namespace {

// Seconds of the game's sequences (the start popup shows 1 s; each block enters 0.02 s after the
// one before and lands in 0.2 s; a crush takes 0.05 s a block, 0.1 s more, then the fall and the
// closing of columns, 0.3 s each; the level end waits 1 s, 0.2 s a counted block, 1 s, and the
// bonus flies for 1.3 s and 0.5 s more).
constexpr double kStartPopup = 1.3;
constexpr double kEntryPerBlock = 0.02;
constexpr double kLanding = 0.2;
constexpr double kCrushPerBlock = 0.05;
constexpr double kCrushTail = 0.1 + 0.6;
constexpr double kPropSeconds = 1.0;
constexpr double kClearAnimation = 1.5;
constexpr double kBonusFlight = 1.3 + 0.5;
constexpr int kPropsPerLevelCap = 32;  // a safety stop for configurations with huge limits

// True when the only group left would end the level below its target.
bool WouldEndShort(const Board& board, const std::vector<std::vector<int>>& groups, int score, const LevelRules& rules) {
  if (groups.size() != 1) return false;
  Board after = board;
  CrushCells(after, groups.front());
  if (HasGroup(after)) return false;
  const int bonus = LevelEndBonus(after.BlockCount(), rules.end.rewardMax, rules.end.unitScore, rules.end.perfectReward);
  return score + GroupScore(static_cast<int>(groups.front().size())) + bonus < rules.level.targetScore;
}

struct Choice {
  int cell = -1, color = -1, value = 0;
};

bool HasNeighbourOf(const Board& b, CellPos p, int color) {
  for (CellPos n : CrossVectors(b, p))
    if (n != kOutside && b.At(n) == color) return true;
  return false;
}

// The block and colour whose brush puts the most blocks into groups.
Choice BestBrush(const Board& board, int now, int maxColor) {
  Choice best{-1, -1, now};
  Board after = board;
  for (int i = 0; i < static_cast<int>(board.colors.size()); ++i) {
    const int own = board.colors[size_t(i)];
    if (own == kEmpty) continue;
    for (int c : GetColors(maxColor)) {
      if (c == own || !HasNeighbourOf(board, board.Pos(i), c)) continue;  // it could join nothing
      after.colors[size_t(i)] = c;
      const int value = BlocksInGroups(after);
      if (value > best.value) best = {i, c, value};
    }
    after.colors[size_t(i)] = own;
  }
  return best;
}

// The cell whose bomb leaves the most blocks in groups.
Choice BestBomb(const Board& board) {
  Choice best;
  Board after;
  for (int i = 0; i < static_cast<int>(board.colors.size()); ++i) {
    if (board.colors[size_t(i)] == kEmpty) continue;
    after = board;
    BombAt(after, board.Pos(i));
    const int value = BlocksInGroups(after);
    if (value > best.value) best = {i, -1, value};
  }
  return best;
}

// One prop that helps, taken from the wallet and applied; false when none can be.
bool UseProp(Board& board, const std::vector<std::vector<int>>& groups, const LevelRules& rules, PropWallet& wallet,
             engine::Random& rng, std::vector<Tap>* taps, LevelOutcome& out) {
  const int maxColor = rules.level.maxColor;
  // 1. The brush.
  const Choice brush = BestBrush(board, BlocksInGroups(groups), maxColor);
  if (brush.cell >= 0 && wallet.Take(Prop::BRUSH, rules.props)) {
    board.colors[size_t(brush.cell)] = brush.color;
    ++out.propsUsed[int(Prop::BRUSH)];
    if (taps) taps->push_back({Tap::BRUSH, board.Pos(brush.cell).x, board.Pos(brush.cell).y, brush.color});
    return true;
  }
  // 2. The bomb.
  const Choice bomb = BestBomb(board);
  if (bomb.cell >= 0 && wallet.Take(Prop::BOMB, rules.props)) {
    BombAt(board, board.Pos(bomb.cell));
    ++out.propsUsed[int(Prop::BOMB)];
    if (taps) taps->push_back({Tap::BOMB, board.Pos(bomb.cell).x, board.Pos(bomb.cell).y, -1});
    return true;
  }
  // 3. The refresh.
  if (wallet.Take(Prop::REFRESH, rules.props)) {
    board.colors = RefreshColors(board, maxColor, rules.level.difficulty, rng).colors;
    ++out.propsUsed[int(Prop::REFRESH)];
    if (taps) taps->push_back({Tap::REFRESH, 0, 0, -1});
    return true;
  }
  return false;
}

}  // namespace

double LevelPlayer::EntrySeconds(int blocks) { return kStartPopup + kEntryPerBlock * blocks + kLanding; }

double LevelPlayer::CrushSeconds(int blocks) { return kCrushPerBlock * blocks + kCrushTail; }

double LevelPlayer::LevelEndSeconds(int blocksLeft, int bonus, const LevelEndRule& end) {
  double s = 0;
  if (blocksLeft > 0) {
    const int counted = end.unitScore > 0 ? std::min(blocksLeft, end.rewardMax / end.unitScore) : blocksLeft;
    s += 1.0 + 0.2 * std::max(counted, 0) + 1.0;
  } else {
    s += kClearAnimation;
  }
  if (bonus > 0) s += kBonusFlight;
  return s;
}

LevelOutcome LevelPlayer::Play(Board board, const LevelRules& rules, int scoreBefore, Strategy strategy,
                               PropWallet& wallet, engine::Random& rng, std::vector<Tap>* taps) {
  LevelOutcome out;
  int score = scoreBefore;
  out.seconds = EntrySeconds(board.BlockCount());
  int propsLeft = kPropsPerLevelCap;
  for (;;) {
    // 1. The groups of the settled board; none ends the level.
    const std::vector<std::vector<int>> groups = FindGroups(board);
    if (groups.empty()) break;
    // 2. A prop, when the last crush would fall short of the target.
    if (rules.useProps && propsLeft > 0 && WouldEndShort(board, groups, score, rules) &&
        UseProp(board, groups, rules, wallet, rng, taps, out)) {
      --propsLeft;
      out.seconds += rules.thinkSeconds + kPropSeconds;
      continue;
    }
    // 3. The strategy's group, crushed; the blocks fall and the columns close.
    const std::vector<int>& group = groups[ChooseGroup(strategy, board, groups, rules.end, rng)];
    const int n = static_cast<int>(group.size());
    if (taps) taps->push_back({Tap::CELL, board.Pos(group.front()).x, board.Pos(group.front()).y, -1});
    score += GroupScore(n);
    out.crushScore += GroupScore(n);
    ++out.moves;
    out.seconds += rules.thinkSeconds + CrushSeconds(n);
    CrushCells(board, group);
  }
  // 4. The level end: the bonus for the blocks left, then passed or not.
  out.blocksLeft = board.BlockCount();
  out.bonus = LevelEndBonus(out.blocksLeft, rules.end.rewardMax, rules.end.unitScore, rules.end.perfectReward);
  out.passed = score + out.bonus >= rules.level.targetScore;
  out.seconds += LevelEndSeconds(out.blocksLeft, out.bonus, rules.end);
  out.lastBoard = std::move(board);
  return out;
}

}  // namespace NimboBlocks::sim
