#include "framework/platform/AdManager.h"

#include <optional>

#include "engine/store/PrefStore.h"
#include "framework/core/Debugger.h"
#include "framework/core/Utils.h"
#include "framework/platform/AdHelper.h"
#include "framework/platform/AdMask.h"
#include "framework/platform/PlatformManager.h"
#include "framework/time/DateTime.h"

namespace NimboFramework {

namespace {
engine::Event<> WithOneListenerThatDoesNothing() {
  engine::Event<> event;
  event.Add([] {});
  return event;
}

// The mask is gone for good once destroyed (at shutdown); then there is nothing to show or hide.
void HideMask() {
  if (AdMask* mask = AdMask::TryInstance()) mask->Hide();
}
void ShowEmptyMask() {
  if (AdMask* mask = AdMask::TryInstance()) mask->ShowEmpty();
}
}  // namespace

engine::Event<> AdManager::videoStartEvent = WithOneListenerThatDoesNothing();
engine::Event<> AdManager::videoCloseEvent = WithOneListenerThatDoesNothing();

AdManager::~AdManager() = default;

// ---- adapter --------------------------------------------------------------------------------

void AdManager::Init() { Init(std::make_unique<AdHelper>()); }

void AdManager::Init(std::unique_ptr<AdHelperBase> helper) { _adHelper = std::move(helper); }

// ---- show calls -----------------------------------------------------------------------------

bool AdManager::IsVideoReady() { return _adHelper ? _adHelper->IsVideoReady() : true; }

bool AdManager::IsBannerReady() { return _adHelper ? _adHelper->IsBannerReady() : true; }

void AdManager::ShowSplash() {
  if (_adHelper) _adHelper->ShowColdSplash();
}

void AdManager::ShowHotSplash() {
  if (_adHelper) _adHelper->ShowHotSplash();
}

void AdManager::ShowVideo(const std::string& situation, std::function<void()> callback,
                          std::function<void()> closedEarly) {
  // 1. This request's reward replaces any earlier one that was never paid.
  _videoCallback = std::move(callback);
  _videoClosedEarly = std::move(closedEarly);
  _videoPending = true;
  // 2. The development editor has no videos: the video counts as watched at once.
  if (PlatformManager::IsEditor()) {
    OnAdShowEnd("Video");
    return;
  }
  // 3. Otherwise the provider plays it and reports back.
  if (_adHelper) _adHelper->ShowVideo(situation);
}

void AdManager::ShowBanner(bool /*isTop*/) {
  if (_isBannerShowing || !_adHelper) return;
  _isBannerShowing = true;
  _adHelper->ShowBanner(0);
}

void AdManager::HideBanner() {
  _isBannerShowing = false;
  if (_adHelper) _adHelper->HideBanner();
}

void AdManager::ShowOptimizedInter(const std::string& situation) {
  if (_adHelper) _adHelper->ShowOptimizedInter(situation);
}

void AdManager::ShowInterstitial(const std::string& situation) {
  if (_adHelper) _adHelper->ShowInterstitial(situation);
}

void AdManager::ShowVideoInterstitial(const std::string& situation) {
  if (_adHelper) _adHelper->ShowVideoInterstitial(situation);
}

void AdManager::ShowNative(const std::string& situation) {
  if (_adHelper) _adHelper->ShowNative(situation);
}

void AdManager::ShowInterstitial(float seconds, const std::string& situation) {
  Utils::DelayInvoke(this, seconds, [this, situation] { ShowInterstitial(situation); });
}

void AdManager::ShowNative(float seconds, const std::string& situation) {
  Utils::DelayInvoke(this, seconds, [this, situation] { ShowNative(situation); });
}

// ---- plugin notifications -------------------------------------------------------------------

void AdManager::OnAdLoadStart(const std::string& adType) {
  if (_adHelper) _adHelper->OnAdLoadStart(adType);
}

void AdManager::OnAdLoadSuccess(const std::string& adType) {
  if (_adHelper) _adHelper->OnAdLoadSuccess(adType);
}

void AdManager::OnAdLoadFailed(const std::string& adType) {
  if (adType == "Video") HideMask();
  if (_adHelper) _adHelper->OnAdLoadFailed(adType);
}

void AdManager::OnAdShow(const std::string& adType) {
  if (adType == "Video" || adType == "Interstitial" || adType == "VideoInterstitial") isHotSplashValid = false;
  if (adType == "Video") videoStartEvent.Raise();
  if (adType == "Native") ShowEmptyMask();
  if (_adHelper) _adHelper->OnAdShow(adType);
}

void AdManager::OnAdShowEnd(const std::string& adType) {
  if (adType == "Video") {
    isHotSplashValid = false;
    // A second end report for one request (or one nobody asked for) pays nothing and is not
    // counted as a watched video.
    if (!_videoPending) {
      Debugger::Log("AdManager: a video end arrived with no video request open; nothing is paid");
      return;
    }
    // 1. Pay the reward once: it is taken out before it runs (it may ask for the next video).
    _videoPending = false;
    std::function<void()> reward = std::move(_videoCallback);
    _videoCallback = nullptr;
    _videoClosedEarly = nullptr;
    if (reward) reward();
    // 2. Tell the listeners that the video is over.
    videoCloseEvent.Raise();
  }
  // 3. The adapter last, after the reward (the game counts the watched video there).
  if (_adHelper) _adHelper->OnAdShowEnd(adType);
}

void AdManager::OnAdClose(const std::string& adType) {
  if (adType == "Video") {
    // A close before the end: the caller says why nothing was paid (once). The request stays
    // open, so that a provider reporting the end after the close still pays.
    if (_videoPending) {
      std::function<void()> closedEarly = std::move(_videoClosedEarly);
      _videoClosedEarly = nullptr;
      if (closedEarly) closedEarly();
    }
    videoCloseEvent.Raise();
  }
  if (adType == "Native") HideMask();
  if (_adHelper) _adHelper->OnAdClose(adType);
}

void AdManager::OnAdClick(const std::string& adType) {
  isHotSplashValid = false;
  if (adType == "Native" || adType == "Interstitial") HideMask();
  if (_adHelper) _adHelper->OnAdClick(adType);
}

bool AdManager::OnMessage(std::string_view method, const std::string& text) {
  using Notification = void (AdManager::*)(const std::string&);
  struct Route {
    std::string_view method;
    Notification handler;
  };
  static constexpr Route kRoutes[] = {
      {"OnAdLoadStart", &AdManager::OnAdLoadStart}, {"OnAdLoadSuccess", &AdManager::OnAdLoadSuccess},
      {"OnAdLoadFailed", &AdManager::OnAdLoadFailed}, {"OnAdShow", &AdManager::OnAdShow},
      {"OnAdShowEnd", &AdManager::OnAdShowEnd},     {"OnAdClose", &AdManager::OnAdClose},
      {"OnAdClick", &AdManager::OnAdClick},
  };
  for (const Route& route : kRoutes) {
    if (route.method != method) continue;
    (this->*route.handler)(text);
    return true;
  }
  return false;
}

// ---- return from the background -------------------------------------------------------------

void AdManager::OnStart() {
  // The phone's frame loop reports a resume right after launch and this one does not: the first
  // frame stands in for it. The flag is still clear, so it shows nothing; it arms the next return.
  OnResume();
}

void AdManager::OnApplicationPause(bool paused) {
  if (paused) OnPause();
  else OnResume();
}

void AdManager::OnPause() {
  // 1. The moment of the pause, as local date-time text.
  engine::PrefStore::Default().SetString(kPauseTime, DateTime::DeviceNow().ToString());
}

void AdManager::OnResume() {
  // 2. The moment back (now when missing or unreadable): a long enough absence shows the splash.
  const DateTime now = DateTime::DeviceNow();
  const std::string text = engine::PrefStore::Default().GetString(kPauseTime);
  const DateTime pausedAt = DateTime::Parse(text).value_or(now);
  if (isHotSplashValid && DateTime::SecondsBetween(pausedAt, now) >= kHotSplashAwaySeconds && _adHelper)
    _adHelper->ShowHotSplash();
  // 3. In every case the next return may show one.
  isHotSplashValid = true;
}

}  // namespace NimboFramework
