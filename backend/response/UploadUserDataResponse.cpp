/*
 * Reports both outcomes of an upload through one optional callback, after the base class has
 * logged them.
 */
#include "backend/response/UploadUserDataResponse.h"

namespace Gwnet {

void UploadUserDataResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  if (done_) done_(&data, *this);
}

void UploadUserDataResponse::OnFailed(const std::string& errMsg) {
  GwHttpResponse::OnFailed(errMsg);
  // The null answer is what marks a failure for the callback.
  if (done_) done_(nullptr, *this);
}

}  // namespace Gwnet
