/*
 * Stores the player id from a login answer, then makes the requests that follow a login and tells
 * listeners last. Without a usable id it stops before all of that.
 */
#include "backend/response/LoginResponse.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"
#include "framework/core/Debugger.h"

namespace Gwnet {

void LoginResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "playerid");
  if (!member) return;
  std::optional<int> playerId = GwJsonRead::ToInt(*member);
  // 0 is refused too, since the record uses it for a player who has not logged in yet.
  if (!playerId || *playerId <= 0) {
    // At most 40 characters of the refused value go into the log.
    NimboFramework::Debugger::Log("LoginResponse: playerid " + engine::DumpJson(*member).substr(0, 40) +
                                  " is not a player id; the saved one is kept");
    return;
  }
  GwDataManager::Instance().data.playerId = *playerId;
  GwHttpRequest::RequestPlayerData();
  GwHttpRequest::RequestWithdrawConfig();
  GwHttpRequest::RequestRankWithdrawConfig();
  GwHttpRequest::RequestMyRankReward();
  GwHttpResponseEvent::onLoginSuccess.Raise(*playerId);
}

}  // namespace Gwnet
