/*
 * Logs the answer, then forwards its withdrawal tiers to listeners as one object.
 */
#include "backend/response/WithdrawConfigResponse.h"

#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"

namespace Gwnet {

void WithdrawConfigResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "withdrawConfig");
  // An object without members still passes, so a listener can receive an empty set of tiers.
  if (member && member->is_object()) GwHttpResponseEvent::onWithdrawConfig.Raise(*member);
}

}  // namespace Gwnet
