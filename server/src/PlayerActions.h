#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "ActionContext.h"

namespace gwnet {

// "login", "getPlayerData", "updatePlayerData", "bindWxOpenid".
class PlayerActions {
public:
  static void Login(ActionContext& context, nlohmann::ordered_json& answer);
  static void GetPlayerData(ActionContext& context, nlohmann::ordered_json& answer);
  static void UpdatePlayerData(ActionContext& context, nlohmann::ordered_json& answer);
  static void BindWxOpenid(ActionContext& context, nlohmann::ordered_json& answer);

  // Every field name "getPlayerData" serves.
  static bool IsPlayerField(const std::string& name);

private:
  // Sets the balance from an upload; with `base` (the balance the client's figure started
  // from) it applies only the difference. Returns the balance stored.
  static int64_t UpdateCash(ActionContext& context, int64_t uploaded, std::optional<int64_t> base);
  static void UpdateBestScore(ActionContext& context, int64_t value);
  static void UpdateText(ActionContext& context, const char* column, const std::string& value);
  static void CountVideo(ActionContext& context);
};

}  // namespace gwnet
