#pragma once
// AdHelper: the advertising adapter of the native plugin class "com.nimbo.plugin.mgr.AdManager".
// Each operation calls the plugin method of the same role, passing the situation unchanged;
// "showVideoInterstitial" takes no argument. The game derives GameAdHelper from it.
#include <string>

#include "framework/platform/AdHelperBase.h"

namespace NimboFramework {

class AdHelper : public AdHelperBase {
 public:
  static constexpr const char* kAndroidClass = "com.nimbo.plugin.mgr.AdManager";

  std::string AndroidClass() const override;
  bool IsBannerReady() override;
  bool IsVideoReady() override;
  void ShowColdSplash() override;
  void ShowHotSplash() override;
  void ShowBanner(int gravity) override;
  void HideBanner() override;
  void ShowVideo(const std::string& situation) override;
  void ShowOptimizedInter(const std::string& situation) override;
  void ShowInterstitial(const std::string& situation) override;
  void ShowVideoInterstitial(const std::string& situation) override;
  void ShowNative(const std::string& situation) override;
};

}  // namespace NimboFramework
