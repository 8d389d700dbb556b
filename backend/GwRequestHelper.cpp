/*
 * Builds the envelope afresh at each call from the player record, the device information and the
 * platform channel. Nothing is cached, so a request made after the player id changes carries the
 * new one.
 */
#include "backend/GwRequestHelper.h"

#include "backend/GwDataManager.h"
#include "backend/GwServerManager.h"
#include "engine/json/Json.h"
#include "engine/util/DeviceInfo.h"
#include "framework/platform/PlatformDataHelper.h"

namespace Gwnet {

engine::Json GwRequestHelper::MakeBasePostData(const std::string& action) {
  engine::Json data = engine::Json::object();
  data["action"] = action;
  data["playerid"] = GwDataManager::Instance().data.playerId;
  data["packagename"] = engine::DeviceInfo::AppIdentifier();
  data["version"] = GwServerManager::VersionNumber(engine::DeviceInfo::Version());
  data["channel"] = NimboFramework::PlatformDataHelper::GetChannel();
  return data;
}

engine::Json GwRequestHelper::MakeUserRequestDatas() {
  // These are field names, not values; RequestPlayerData sends the array as text in `info`.
  return engine::Json::array({"nickname", "avatarurl", "totalcash", "videonum", "loginday",
                              "continuousloginday", "totalpay", "withdrawalrecord", "maxlevel",
                              "openid"});
}

}  // namespace Gwnet
