#pragma once
// GwRankWithdrawConfig: one reward band of a leaderboard ("getWeekRankWithdrawConfig").
#include <string>

namespace Gwnet {

struct GwRankWithdrawConfig {
  int degree = 0;
  int startIndex = 0;
  int endIndex = 0;
  int cash = 0;  // fen
  std::string title;
};

}  // namespace Gwnet
