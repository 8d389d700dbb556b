/*
 * Carries out the platform operations by calling static plugin methods by name through
 * AndroidHelper. The names are plain text that the compiler cannot check, so each must match the
 * plugin's own spelling. Apart from GetData nothing comes back here; login and billing results
 * arrive later as messages to PlatformManager.
 */
#include "framework/platform/PlatformHelper.h"

#include "framework/platform/AndroidHelper.h"

namespace NimboFramework {

// Each operation asks this virtual method for its target, so a subclass can redirect them all by
// overriding it alone.
std::string PlatformHelper::AndroidClass() const { return kAndroidClass; }

// The number is widened to 64 bits before it becomes a bridge argument; LoginType::ALIPAY goes out
// as 2.
void PlatformHelper::Login(int type) { AndroidHelper::CallAndroidStatic(AndroidClass(), "login", {int64_t{type}}); }

void PlatformHelper::Logout(int /*type*/) { AndroidHelper::CallAndroidStatic(AndroidClass(), "logout"); }

void PlatformHelper::DoBilling(const std::string& productId) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "doBilling", {productId});
}

// The result type must be spelled out, as the default form returns nothing. An empty text makes
// PlatformManager keep the data it already holds.
std::string PlatformHelper::GetData() { return AndroidHelper::CallAndroidStatic<std::string>(AndroidClass(), "getData"); }

// The plugin receives the key first, then the value as given. PlatformManager's cached copy is not
// touched, so a cached read can still show the old value.
void PlatformHelper::SetData(const std::string& key, const engine::NativeArg& value) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "setData", {key, value});
}

void PlatformHelper::GoGameCenter() { AndroidHelper::CallAndroidStatic(AndroidClass(), "goGameCenter"); }

void PlatformHelper::GoComment() { AndroidHelper::CallAndroidStatic(AndroidClass(), "goComment"); }

void PlatformHelper::ShowUserAgreement() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showUserAgreement"); }

void PlatformHelper::ShowPrivacyPolicy() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showPrivacyPolicy"); }

void PlatformHelper::OnBackPressed() { AndroidHelper::CallAndroidStatic(AndroidClass(), "onBackPressed"); }

void PlatformHelper::ShowToast(const std::string& text) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showToast", {text});
}

void PlatformHelper::HideLoadingView() { AndroidHelper::CallAndroidStatic(AndroidClass(), "hideLoadingView"); }

}  // namespace NimboFramework
