/*
 * Ends a WeChat binding: an old player id above 0 in the answer replaces the stored one, and
 * listeners are told last, after any new data has been asked for.
 */
#include "backend/response/BindWechatResponse.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"

namespace Gwnet {

void BindWechatResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* old = GwJsonRead::Member(data, "oldPlayerid");
  std::optional<int> oldPlayerId = old ? GwJsonRead::ToInt(*old) : std::nullopt;
  if (oldPlayerId && *oldPlayerId > 0) {
    // Another player holds this WeChat account: the client becomes that player.
    GwDataManager::Instance().data.playerId = *oldPlayerId;
    // The new id is stored before these calls, so an id read from the record while they run is
    // already the new player's.
    GwHttpRequest::RequestPlayerData();
    GwHttpRequest::RequestWithdrawConfig();
    GwHttpRequest::RequestRankWithdrawConfig();
  }
  GwHttpResponseEvent::onBindWechatSuccess.Raise();
}

}  // namespace Gwnet
