#pragma once
// GetGameConfigResponse: raises onGetGameConfig with the answer's `gameConfig` object (nothing when it
// is missing or no object).
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class GetGameConfigResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
