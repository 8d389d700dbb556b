#pragma once
// GetCustomDataResponse: raises onGetCustomData with the whole answer.
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class GetCustomDataResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
