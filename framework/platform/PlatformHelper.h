#pragma once
// PlatformHelper: the platform adapter of the native plugin class
// "com.nimbo.plugin.mgr.PlatformManager"; each operation calls the plugin method of the same role
// ("login", "logout", "doBilling", "getData", "setData", ...). "logout" takes no argument.
#include <string>

#include "framework/platform/PlatformHelperBase.h"

namespace NimboFramework {

class PlatformHelper : public PlatformHelperBase {
 public:
  static constexpr const char* kAndroidClass = "com.nimbo.plugin.mgr.PlatformManager";

  std::string AndroidClass() const override;
  void Login(int type) override;
  void Logout(int type) override;
  void DoBilling(const std::string& productId) override;
  std::string GetData() override;
  void SetData(const std::string& key, const engine::NativeArg& value) override;
  void GoGameCenter() override;
  void GoComment() override;
  void ShowUserAgreement() override;
  void ShowPrivacyPolicy() override;
  void OnBackPressed() override;
  void ShowToast(const std::string& text) override;
  void HideLoadingView() override;
};

}  // namespace NimboFramework
