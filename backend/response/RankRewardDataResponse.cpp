/*
 * Logs the answer, then forwards its reward list to listeners without looking at the entries.
 */
#include "backend/response/RankRewardDataResponse.h"

#include "backend/GwHttpResponseEvent.h"
#include "backend/GwJsonRead.h"
#include "engine/json/Json.h"

namespace Gwnet {

void RankRewardDataResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  const engine::Json* member = GwJsonRead::Member(data, "data");
  // An empty array passes this test, so listeners can be called with no entries.
  if (member && member->is_array()) GwHttpResponseEvent::onGetRankRewardData.Raise(*member);
}

}  // namespace Gwnet
