#pragma once
// LevelPlayer: one level played on the board rules, from its new board to its end, as the game
// plays it: a tap crushes a group for 5 x n^2 points, the blocks fall and the columns close; when
// no group is left the blocks that remain are counted against the bonus, and the level is passed
// when the game's score has reached the level's cumulative target.
//
// Props: when the next crush would end the level below its target, the player reaches for a
// prop, within the wallet's limits: the brush on the block and colour that put the most blocks
// into groups, else the bomb on the cell that leaves the most blocks in groups, else the refresh.
//
// Time: each step adds the seconds the game's sequences take plus the player's thinking time,
// so that the economy can place rewards on a clock.
#include <cstdint>
#include <vector>

#include "game/board/BoardRules.h"
#include "game/data/LevelConfig.h"
#include "game/data/PropConfig.h"
#include "sim/GroupChooser.h"
#include "sim/PropWallet.h"

namespace engine {
class Random;
}

namespace NimboBlocks::sim {

// One action of the player, as the headless driver would send it.
struct Tap {
  enum Kind { CELL, REFRESH, BOMB, BRUSH } kind = CELL;
  int x = 0, y = 0;   // the cell (CELL, BOMB, BRUSH)
  int color = -1;     // the colour picked (BRUSH)
};

struct LevelRules {
  LevelConfig level;      // with its target filled in
  LevelEndRule end;
  PropConfig props;
  bool useProps = true;
  double thinkSeconds = 2.0;
};

struct LevelOutcome {
  int crushScore = 0;   // points of the crushes
  int bonus = 0;        // the level-end bonus
  int blocksLeft = 0;
  int moves = 0;
  int propsUsed[3] = {0, 0, 0};
  bool passed = false;
  double seconds = 0;   // the level's time on the clock, from its start popup to its end
  Board lastBoard;      // the board when no group was left, before the level end
};

class LevelPlayer {
 public:
  // Plays `board` with the score so far `scoreBefore`; `taps`, when given, receives every action.
  static LevelOutcome Play(Board board, const LevelRules& rules, int scoreBefore, Strategy strategy,
                           PropWallet& wallet, engine::Random& rng, std::vector<Tap>* taps = nullptr);

  // The seconds of the game's own sequences (start popup and entry, a crush, a prop, the level
  // end), without the player's thinking.
  static double EntrySeconds(int blocks);
  static double CrushSeconds(int blocks);
  static double LevelEndSeconds(int blocksLeft, int bonus, const LevelEndRule& end);
};

}  // namespace NimboBlocks::sim
