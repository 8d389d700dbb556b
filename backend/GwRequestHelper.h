#pragma once
// GwRequestHelper: builds the request objects. MakeBasePostData gives the envelope every action
// starts from, members in this order:
//   action       the action name ("login")
//   playerid     GwUserData.playerId (0 until a login answer set it)
//   packagename  the application identifier
//   version      the version with its dots removed, as a number (1.0.10 -> 1010)
//   channel      the platform channel kChannel ("default" without one)
// MakeUserRequestDatas gives the field names asked for by "getPlayerData".
#include <string>

#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwRequestHelper {
 public:
  virtual ~GwRequestHelper() = default;
  virtual engine::Json MakeBasePostData(const std::string& action);
  virtual engine::Json MakeUserRequestDatas();
};

}  // namespace Gwnet
