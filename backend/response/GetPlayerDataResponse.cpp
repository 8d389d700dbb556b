/*
 * Offers the answer's `data` member to the data manager and raises the event only once it was
 * taken, so listeners do not hear data the stored record turned down.
 */
#include "backend/response/GetPlayerDataResponse.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"
#include "framework/core/Debugger.h"

namespace Gwnet {

void GetPlayerDataResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "data");
  // Without the member the answer ends here, with only the base class's log line.
  if (!member) return;
  std::string reason;
  if (!GwDataManager::Instance().TakePlayerData(*member, reason)) {
    NimboFramework::Debugger::Log("GetPlayerDataResponse: the player data is refused (" + reason +
                                  "); the stored record is kept");
    return;
  }
  GwHttpResponseEvent::onGetPlayerData.Raise(*member);
}

}  // namespace Gwnet
