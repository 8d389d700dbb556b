#pragma once
// UploadUserDataResponse: the answer to an upload ("updatePlayerData"). Failures are only logged;
// `done`, when given, hears whether the upload was taken.
#include <functional>
#include <string>
#include <utility>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class UploadUserDataResponse : public GwHttpResponse {
 public:
  using Done = std::function<void(bool ok)>;
  explicit UploadUserDataResponse(Done done = {}) : done_(std::move(done)) {}
  void OnSuccess(const engine::Json& data) override;
  void OnFailed(const std::string& errMsg) override;

 private:
  Done done_;
};

}  // namespace Gwnet
