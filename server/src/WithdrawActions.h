/*
 * Declares the withdrawal actions as static functions without state of their own: each reads the
 * context and fills the caller's answer.
 */
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "ActionContext.h"

namespace gwnet {

// "getWithdrawConfig", "withdraw", "withdrawRecord".
class WithdrawActions {
public:
  static void GetWithdrawConfig(ActionContext& context, nlohmann::ordered_json& answer);
  static void Withdraw(ActionContext& context, nlohmann::ordered_json& answer);
  static void WithdrawRecord(ActionContext& context, nlohmann::ordered_json& answer);
};

}  // namespace gwnet
