/*
 * Logs the answer, then forwards its reward configuration to listeners of the leaderboard event.
 */
#include "backend/response/RankWithdrawConfigResponse.h"

#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"

namespace Gwnet {

void RankWithdrawConfigResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "withdrawConfig");
  // WithdrawConfigResponse reads a member of the same name; only the event raised keeps the two
  // configurations apart.
  if (member && member->is_object()) GwHttpResponseEvent::onRankWithdrawConfig.Raise(*member);
}

}  // namespace Gwnet
