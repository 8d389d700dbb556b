#pragma once
// GwRankWithdrawRecord: one leaderboard reward order ("weekRankWithdrawRecord").
#include <string>

namespace Gwnet {

struct GwRankWithdrawRecord {
  int orderId = 0;  // `orderid`
  int status = 0;
  std::string rankName;
  int rankIndex = 0;
  int cash = 0;  // fen
  std::string recordDate;
  std::string insertTime;
};

}  // namespace Gwnet
