/*
 * Gathers the request counters, the server address state and parts of the player record into one
 * JSON object, read afresh at each call.
 */
#include "backend/GwBackendStatus.h"

#include "backend/GwDataManager.h"
#include "backend/GwServerManager.h"
#include "engine/json/Json.h"

namespace Gwnet {

engine::Json GwBackendStatus::Dump() {
  const GwRequestStats& stats = GwServerManager::Stats();
  engine::Json j = engine::Json::object();
  const bool pending = GwServerManager::AddressPending();
  // While the address is pending it is shown as empty and AddressInUse is not asked.
  j["address"] = pending ? std::string() : GwServerManager::AddressInUse();
  j["embedded"] = GwServerManager::IsEmbedded();
  j["pending"] = pending;
  j["playerId"] = GwDataManager::Instance().data.playerId;
  j["sent"] = stats.sent;
  j["failed"] = stats.failed;
  j["inFlight"] = stats.inFlight;
  j["wechatBound"] = !GwDataManager::Instance().data.openId.empty();
  j["lastAction"] = stats.lastAction;
  j["lastResult"] = stats.lastResult;
  return j;
}

}  // namespace Gwnet
