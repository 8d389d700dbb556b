#pragma once
// GwWithdrawConfig: one withdrawal tier of the "getWithdrawConfig" answer.
#include <string>

namespace Gwnet {

struct GwWithdrawConfig {
  std::string id;         // the tier's member name; read as an integer it is the withdrawal's degree
  int cash = 0;           // fen (`cash`)
  int loginDayLimit = 0;  // `logindaylimit`
  int videoNumLimit = 0;  // `videonumlimit`
  int levelLimit = 0;     // `levellimit`: a best-score threshold
  bool operator==(const GwWithdrawConfig&) const = default;
};

}  // namespace Gwnet
