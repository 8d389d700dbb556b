#pragma once
// AdHelperBase: the adapter between AdManager and an advertising provider.
//
// The first twelve operations are the provider's to implement; the seven notifications are
// handed the ad type text ("Video", "Interstitial", "VideoInterstitial" or "Native") after
// AdManager has done its own steps, and do nothing here.
#include <string>

namespace NimboFramework {

class AdHelperBase {
 public:
  virtual ~AdHelperBase() = default;

  // ---- provider operations ----
  virtual std::string AndroidClass() const = 0;
  virtual bool IsBannerReady() = 0;
  virtual bool IsVideoReady() = 0;
  virtual void ShowColdSplash() = 0;
  virtual void ShowHotSplash() = 0;
  virtual void ShowBanner(int gravity) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowVideo(const std::string& situation) = 0;
  virtual void ShowOptimizedInter(const std::string& situation) = 0;
  virtual void ShowInterstitial(const std::string& situation) = 0;
  virtual void ShowVideoInterstitial(const std::string& situation) = 0;
  virtual void ShowNative(const std::string& situation) = 0;

  // ---- notifications ----
  virtual void OnAdLoadStart(const std::string& /*adType*/) {}
  virtual void OnAdLoadSuccess(const std::string& /*adType*/) {}
  virtual void OnAdLoadFailed(const std::string& /*adType*/) {}
  virtual void OnAdShow(const std::string& /*adType*/) {}
  virtual void OnAdShowEnd(const std::string& /*adType*/) {}
  virtual void OnAdClose(const std::string& /*adType*/) {}
  virtual void OnAdClick(const std::string& /*adType*/) {}
};

}  // namespace NimboFramework
