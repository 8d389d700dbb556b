#pragma once
// UploadUserDataResponse: the answer to an upload ("updatePlayerData"). Failures are only logged;
// `done`, when given, hears the answer when the upload was taken, or none when it failed (then
// `refusedWith` tells a refusal by the backend from a failure on the way).
#include <functional>
#include <string>
#include <utility>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class UploadUserDataResponse : public GwHttpResponse {
 public:
  using Done = std::function<void(const engine::Json* answer, const UploadUserDataResponse& self)>;
  explicit UploadUserDataResponse(Done done = {}) : done_(std::move(done)) {}
  void OnSuccess(const engine::Json& data) override;
  void OnFailed(const std::string& errMsg) override;

 private:
  Done done_;
};

}  // namespace Gwnet
