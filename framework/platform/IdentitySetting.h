#pragma once
// IdentitySetting: the settings asset "IdentitySetting" (settings/IdentitySetting.json) for the
// national online-game real-name verification service: the application's ids, its secret key
// and the service's three addresses. Nothing in the game reads it yet.
//
// Instance() loads the asset once and keeps it; while there is none (the file is missing or
// unreadable) every call tries again and gives nullptr. The secret key is never written to the
// log: a refusal names the member, not its value.
#include <string>

namespace NimboFramework {

struct IdentitySetting {
  std::string appId;
  std::string bizId;
  std::string secretKey;  // secret: authored with the application, never logged
  std::string checkUrl = "https://api.wlc.nppa.gov.cn/idcard/authentication/check";
  std::string queryUrl = "http://api2.wlc.nppa.gov.cn/idcard/authentication/query";
  std::string behaviourUrl = "http://api2.wlc.nppa.gov.cn/behavior/collection/loginout";

  template <class V>
  void VisitFields(V& v) {
    v("appId", appId);
    v("bizId", bizId);
    v("secretKey", secretKey);
    v("checkUrl", checkUrl);
    v("queryUrl", queryUrl);
    v("behaviourUrl", behaviourUrl);
  }

  static constexpr const char* kAssetName = "IdentitySetting";
  static const IdentitySetting* Instance();
};

}  // namespace NimboFramework
