#pragma once
// GwHttpResponseEvent: what the backend's answers tell the rest of the game, as static events.
// Each starts holding one listener that does nothing; listeners add themselves when their object
// is enabled and remove themselves when it is disabled.
//
//   onLoginSuccess        (player id)                     LoginResponse
//   onBindWechatSuccess   ()                              BindWechatResponse
//   onGetPlayerData       (answer's `data`)               GetPlayerDataResponse, after the record took it
//   onWithdrawSuccess     (tier id)                       WithdrawResponse
//   onWithdrawConfig      (answer's `withdrawConfig`)     WithdrawConfigResponse
//   onWithdrawRecord      (answer's `data` array)         WithdrawRecordResponse
//   onGetRankData         (whole answer, rank, only me)   RankDataResponse
//   onRankWithdrawConfig  (answer's `withdrawConfig`)     RankWithdrawConfigResponse
//   onRankWithdrawRecord  (answer's `data` array)         RankWithdrawRecordResponse
//   onGetRankRewardData   (answer's `data` array)         RankRewardDataResponse
//   onRankWithdrawSuccess ()                              never raised
//   onGetCustomData       (whole answer)                  GetCustomDataResponse
//   onGetGameConfig       (answer's `gameConfig`)         GetGameConfigResponse
#include <string>

#include "engine/core/Event.h"
#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwHttpResponseEvent {
 public:
  static engine::Event<int> onLoginSuccess;
  static engine::Event<> onBindWechatSuccess;
  static engine::Event<const engine::Json&> onGetPlayerData;
  static engine::Event<int> onWithdrawSuccess;
  static engine::Event<const engine::Json&> onWithdrawConfig;
  static engine::Event<const engine::Json&> onWithdrawRecord;
  static engine::Event<const engine::Json&, const std::string&, bool> onGetRankData;
  static engine::Event<const engine::Json&> onRankWithdrawConfig;
  static engine::Event<const engine::Json&> onRankWithdrawRecord;
  static engine::Event<const engine::Json&> onGetRankRewardData;
  static engine::Event<> onRankWithdrawSuccess;
  static engine::Event<const engine::Json&> onGetCustomData;
  static engine::Event<const engine::Json&> onGetGameConfig;
};

}  // namespace Gwnet
