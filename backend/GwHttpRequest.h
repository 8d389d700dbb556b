#pragma once
// GwHttpRequest: one call per backend action. Each builds the envelope (GwRequestHelper), adds
// the action's members, and posts it with its response handler (GwServerManager::Request).
// Until Init has installed the helper, every call returns at once and sends nothing.
//
//   call                        action                       members after the envelope
//   RequestLogin                "login"                      -
//   RequestCustomData(api)      api ("getLate", "getAdId")   -
//   RequestGameConfig           "getGameConfig"              -
//   RequestPlayerData           "getPlayerData"              info: JSON text of the field names
//   RequestWithdrawConfig       "getWithdrawConfig"          -
//   RequestRankWithdrawConfig   "getWeekRankWithdrawConfig"  -
//   RequestMyRankReward         "getWeekRankCanWithdrawData" -
//   RequestBindWx               "bindWxOpenid"               openid
//   RequestWithdraw(id)         "withdraw"                   openid, degree, type "cash"
//   RequestWithdrawRecord       "withdrawRecord"             -
//   RequestUploadData(k, v, r)  "updatePlayerData"           info (rankInfo when r): JSON text {k: v}
//   RequestUploadCash(t, base)  "updatePlayerData"           info {"totalcash": t}, basecash
//   RequestUploadVideoEvent     "updatePlayerData"           event "videonum"
//   RequestRankData(name, me)   "rankGet"                    rankName, info, [beginIndex 1, length 50]
//   RequestRankWithdrawRecord   "weekRankWithdrawRecord"     -
#include <functional>
#include <memory>
#include <string>

#include "backend/GwRequestHelper.h"
#include "backend/response/UploadUserDataResponse.h"
#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwHttpRequest {
 public:
  static inline std::unique_ptr<GwRequestHelper> helper;

  // A plain helper, then Init(helper).
  static void Init();
  // Stores the helper and starts the data store, which sends the start-up requests.
  static void Init(std::unique_ptr<GwRequestHelper> h);

  static void RequestLogin();
  static void RequestCustomData(const std::string& api);
  static void RequestGameConfig();
  static void RequestPlayerData();
  static void RequestWithdrawConfig();
  static void RequestRankWithdrawConfig();
  static void RequestMyRankReward();
  static void RequestBindWx();
  static void RequestWithdraw(int id);
  static void RequestWithdrawRecord();
  static void RequestUploadData(const std::string& key, const engine::Json& value, bool isRank);
  // The balance upload: "totalcash" as RequestUploadData gives it, with `basecash`, the balance
  // the backend last gave and `totalCash` was computed from (left out when `baseCash` < 0), so
  // that the backend applies only the change; `done` hears the answer (UploadUserDataResponse).
  static void RequestUploadCash(int totalCash, int baseCash, UploadUserDataResponse::Done done);
  static void RequestUploadVideoEvent();
  static void RequestRankData(const std::string& rankName, bool onlyMe);
  static void RequestRankWithdrawRecord();
};

}  // namespace Gwnet
