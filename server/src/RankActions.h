#pragma once
#include <nlohmann/json_fwd.hpp>

#include "ActionContext.h"

namespace gwnet {

// The weekly leaderboards: every board ranks the best score uploaded during the week (Monday
// to Sunday in the server's time zone); boards differ only in their reward bands.
class RankActions {
public:
  static void RankGet(ActionContext& context, nlohmann::ordered_json& answer);
  static void GetWeekRankWithdrawConfig(ActionContext& context, nlohmann::ordered_json& answer);
  static void GetWeekRankCanWithdrawData(ActionContext& context, nlohmann::ordered_json& answer);
  static void WeekRankWithdrawRecord(ActionContext& context, nlohmann::ordered_json& answer);

private:
  struct Standing {
    int64_t rankIndex = 0;  // 1 for the first; 0 when the player has no score that week
    int64_t value = 0;
  };
  static Standing StandingOf(SqlConnection& connection, const std::string& week, int64_t playerId);
};

}  // namespace gwnet
