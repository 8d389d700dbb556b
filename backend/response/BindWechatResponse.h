#pragma once
// BindWechatResponse: the WeChat binding answer. With `oldPlayerid` (another player already holds
// the open id) the client switches to that player and asks for its data, tiers and reward bands;
// in every case onBindWechatSuccess is raised.
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class BindWechatResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
