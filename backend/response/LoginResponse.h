#pragma once
// LoginResponse: the login answer. Its `playerid` (a positive integer) becomes GwUserData.playerId; then the
// player data, the withdrawal tiers, the leaderboard reward bands and last week's leaderboard
// reward are asked for, and onLoginSuccess is raised. An answer without a usable `playerid` changes
// nothing and sends nothing.
#include <string>

#include "backend/response/GwHttpResponse.h"

namespace Gwnet {

class LoginResponse : public GwHttpResponse {
 public:
  void OnSuccess(const engine::Json& data) override;
};

}  // namespace Gwnet
