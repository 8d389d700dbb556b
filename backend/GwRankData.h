#pragma once
// GwRankData: one leaderboard entry of the "rankGet" answer.
#include <string>

namespace Gwnet {

struct GwRankData {
  int playerId = 0;       // `playerid`
  std::string nickName;   // `nickname`; JSON null gives "游客" + the player id
  std::string avatarUrl;  // `avatarurl`
  int index = 0;          // `rankIndex`
  int value = 0;          // `value`
};

}  // namespace Gwnet
