#pragma once
// GwRankRewardData: last week's leaderboard reward of the player ("getWeekRankCanWithdrawData").
#include <string>

namespace Gwnet {

struct GwRankRewardData {
  std::string rankName;
  int rankIndex = 0;
  int rankValue = 0;
  int reward = 0;          // fen (`cash`)
  std::string recordDate;
  std::string validDate;   // `validDay`
  bool isValid = false;    // `isValid` is the integer 1
};

}  // namespace Gwnet
