#pragma once
// BestScoresManager: owns the best-scores table (BestScores, stored as "BestScores"). A finished
// game (game over, or a restart of a game with points) is added and the table written at once.
#include <cstdint>
#include <string>

#include "framework/data/DataSingleton.h"
#include "game/data/BestScores.h"

namespace NimboBlocks {

class BestScoresManager : public NimboFramework::DataSingleton<BestScoresManager, BestScores> {
 public:
  BestScores Default() override { return BestScores{}; }
  // A game that ended at `level` with `score`, dated today by the time service.
  void AddGame(int32_t level, int32_t score);
  // "2026-12-24" for the time service's today.
  static std::string Today();
};

}  // namespace NimboBlocks
