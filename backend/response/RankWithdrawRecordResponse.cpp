/*
 * Logs the answer, then gives its `data` array to the listeners of onRankWithdrawRecord; a missing
 * member or another type raises nothing.
 */
#include "backend/response/RankWithdrawRecordResponse.h"

#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"

namespace Gwnet {

void RankWithdrawRecordResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "data");
  if (member && member->is_array()) GwHttpResponseEvent::onRankWithdrawRecord.Raise(*member);
}

}  // namespace Gwnet
