/*
 * Logs the answer, then forwards it with the two values kept since construction, so listeners can
 * tell requests apart.
 */
#include "backend/response/RankDataResponse.h"

#include "backend/GwHttpResponseEvent.h"

namespace Gwnet {

void RankDataResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  GwHttpResponseEvent::onGetRankData.Raise(data, _rankName, _isOnlyMe);
}

}  // namespace Gwnet
