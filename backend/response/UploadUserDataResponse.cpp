#include "backend/response/UploadUserDataResponse.h"

namespace Gwnet {

void UploadUserDataResponse::OnSuccess(const engine::Json& data) {
  GwHttpResponse::OnSuccess(data);
  if (done_) done_(true);
}

void UploadUserDataResponse::OnFailed(const std::string& errMsg) {
  GwHttpResponse::OnFailed(errMsg);
  if (done_) done_(false);
}

}  // namespace Gwnet
