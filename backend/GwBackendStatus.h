#pragma once
// GwBackendStatus: the backend client as the headless driver's dump shows it (section "backend"):
//   address      the address requests go to ("" for none)
//   embedded     whether it is the built-in backend (the gwnet-server the game started)
//   pending      the built-in backend is still starting (requests wait for it)
//   playerId     GwUserData.playerId
//   sent, failed requests of this run, and those whose handler heard a failure
//   inFlight     requests not answered yet
//   wechatBound  whether the record holds a WeChat open id (the id itself is not shown)
//   lastAction   the last action sent ("login")
//   lastResult   "ec 0", "ec 4 status -5", or the failure text
#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwBackendStatus {
 public:
  static engine::Json Dump();
};

}  // namespace Gwnet
