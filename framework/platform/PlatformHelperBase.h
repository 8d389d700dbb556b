#pragma once
// PlatformHelperBase: the adapter between PlatformManager and a platform (login, platform data,
// purchases, store and game-centre pages, the back key, native toasts, the launch screen).
// Every operation is the platform's to implement.
#include <string>

#include "engine/bridge/NativeBridge.h"

namespace NimboFramework {

class PlatformHelperBase {
 public:
  virtual ~PlatformHelperBase() = default;

  virtual std::string AndroidClass() const = 0;
  virtual void Login(int type) = 0;
  virtual void Logout(int type) = 0;
  virtual void DoBilling(const std::string& productId) = 0;
  // The JSON text of the whole platform data object; empty when there is none.
  virtual std::string GetData() = 0;
  // An integer or a text under `key` of the platform data object.
  virtual void SetData(const std::string& key, const engine::NativeArg& value) = 0;
  virtual void GoGameCenter() = 0;
  virtual void GoComment() = 0;
  virtual void ShowUserAgreement() = 0;
  virtual void ShowPrivacyPolicy() = 0;
  virtual void OnBackPressed() = 0;
  virtual void ShowToast(const std::string& text) = 0;
  virtual void HideLoadingView() = 0;
};

}  // namespace NimboFramework
