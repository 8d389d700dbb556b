/*
 * Logs the whole answer, then forwards only its configuration object to listeners.
 */
#include "backend/response/GetGameConfigResponse.h"

#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"

namespace Gwnet {

void GetGameConfigResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "gameConfig");
  // The null test must come first, because is_object() is called through the pointer.
  if (member && member->is_object()) GwHttpResponseEvent::onGetGameConfig.Raise(*member);
}

}  // namespace Gwnet
