#pragma once
// AdManager: the game's one entry to advertisements. Its scene object is named "AdManager", so
// that the native plugin's messages (OnAdShow, OnAdShowEnd, ...) reach it through the bridge.
//
// Index: adapter · show calls · plugin notifications · return from the background
//
// Rewarded video: ShowVideo(situation, reward) keeps the reward and asks the adapter for the
// video; the reward runs when the plugin reports the video watched to the end (OnAdShowEnd
// "Video"), once: a second end report for the same request pays nothing. A video closed early
// reaches only OnAdClose and pays nothing; its `closedEarly` call (may be empty) lets the caller
// say why nothing was granted. In the development editor the video counts as watched
// at once.
//
// Return from the background: a pause stores the device's local time under the preference
// "pauseTime"; a resume at least 10 s later shows the hot splash, unless an ad was shown, clicked
// or completed (or the store page was opened) since the last resume.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "framework/core/AutoSingleton.h"
#include "framework/platform/AdHelperBase.h"

namespace NimboFramework {

class AdManager : public AutoSingleton<AdManager> {
 public:
  static constexpr const char* kPauseTime = "pauseTime";
  static constexpr double kHotSplashAwaySeconds = 10;

  // Raised when a rewarded video starts and when it closes (also after a completed video).
  // Each starts holding one listener that does nothing.
  static engine::Event<> videoStartEvent;
  static engine::Event<> videoCloseEvent;

  // The next return from the background may show a splash.
  bool isHotSplashValid = false;

  ~AdManager() override;

  // ---- adapter ----
  // Installs a plain AdHelper.
  void Init() override;
  // Installs `helper` (start-up installs the game's GameAdHelper here).
  void Init(std::unique_ptr<AdHelperBase> helper);
  AdHelperBase* GetAdHelper() const { return _adHelper.get(); }

  // ---- show calls ----
  bool IsVideoReady();   // true when there is no adapter
  bool IsBannerReady();  // true when there is no adapter
  void ShowSplash();
  void ShowHotSplash();
  void ShowVideo(const std::string& situation, std::function<void()> callback,
                 std::function<void()> closedEarly = {});
  // Shows the banner once; the position argument is not passed on (the plugin takes gravity 0).
  void ShowBanner(bool isTop);
  void HideBanner();
  void ShowOptimizedInter(const std::string& situation);
  void ShowInterstitial(const std::string& situation);
  void ShowVideoInterstitial(const std::string& situation);
  void ShowNative(const std::string& situation);
  // The same after `seconds` of game time (dropped if the manager's object goes first).
  void ShowInterstitial(float seconds, const std::string& situation);
  void ShowNative(float seconds, const std::string& situation);

  bool IsBannerShowing() const { return _isBannerShowing; }
  bool HasVideoPending() const { return _videoPending; }

  // ---- plugin notifications (each given the ad type text) ----
  void OnAdLoadStart(const std::string& adType);
  void OnAdLoadSuccess(const std::string& adType);
  void OnAdLoadFailed(const std::string& adType);
  void OnAdShow(const std::string& adType);
  void OnAdShowEnd(const std::string& adType);
  void OnAdClose(const std::string& adType);
  void OnAdClick(const std::string& adType);

  // ---- engine side ----
  bool OnMessage(std::string_view method, const std::string& text) override;
  void OnApplicationPause(bool paused) override;

 protected:
  void OnStart() override;

 private:
  void OnPause();
  void OnResume();

  std::unique_ptr<AdHelperBase> _adHelper;
  std::function<void()> _videoCallback;
  std::function<void()> _videoClosedEarly;
  bool _videoPending = false;  // a ShowVideo whose end has not been reported yet
  bool _isBannerShowing = false;
};

}  // namespace NimboFramework
