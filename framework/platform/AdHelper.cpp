/*
 * Forwards advertising operations to static methods of one plugin class through AndroidHelper. The
 * two readiness queries return the plugin's answer as a bool; the show and hide calls return
 * nothing, so a caller cannot tell from them whether an advertisement appeared. Each call asks the
 * virtual AndroidClass() for its target, so a derived adapter can redirect them all by overriding
 * that one method.
 */
#include "framework/platform/AdHelper.h"

#include "framework/platform/AndroidHelper.h"

namespace NimboFramework {

std::string AdHelper::AndroidClass() const { return kAndroidClass; }

bool AdHelper::IsBannerReady() { return AndroidHelper::CallAndroidStatic<bool>(AndroidClass(), "isBannerReady"); }

bool AdHelper::IsVideoReady() { return AndroidHelper::CallAndroidStatic<bool>(AndroidClass(), "isVideoReady"); }

void AdHelper::ShowColdSplash() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showSplash"); }

void AdHelper::ShowHotSplash() { AndroidHelper::CallAndroidStatic(AndroidClass(), "showHotSplash"); }

void AdHelper::ShowBanner(int gravity) {
  // Widened to int64_t, the integer type this call passes; the brace form compiles only if no
  // value can be lost.
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showBanner", {int64_t{gravity}});
}

void AdHelper::HideBanner() { AndroidHelper::CallAndroidStatic(AndroidClass(), "hideBanner"); }

void AdHelper::ShowVideo(const std::string& situation) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showVideo", {situation});
}

void AdHelper::ShowOptimizedInter(const std::string& situation) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showOptimizedInter", {situation});
}

void AdHelper::ShowInterstitial(const std::string& situation) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showInterstitial", {situation});
}

void AdHelper::ShowVideoInterstitial(const std::string& /*situation*/) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showVideoInterstitial");
}

void AdHelper::ShowNative(const std::string& situation) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "showNative", {situation});
}

}  // namespace NimboFramework
