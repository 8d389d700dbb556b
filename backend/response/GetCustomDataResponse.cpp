/*
 * Logs a successful answer through the base class, then passes it whole to listeners without
 * reading any member.
 */
#include "backend/response/GetCustomDataResponse.h"

#include "backend/GwHttpResponseEvent.h"

namespace Gwnet {

void GetCustomDataResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  GwHttpResponseEvent::onGetCustomData.Raise(data);
}

}  // namespace Gwnet
