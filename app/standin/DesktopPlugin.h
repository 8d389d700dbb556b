#pragma once
// DesktopPlugin: the desktop stand-in for the phone's native plugin. It answers the plugin
// classes and methods the game calls through the engine's bridge, and answers back with the
// messages a phone's plugin sends, so that every flow of the game runs on a desktop:
//
//   "com.nimbo.plugin.mgr.AdManager"        videos with a countdown, interstitials, native ads,
//                                           splash screens, the banner (see the panels)
//   "com.nimbo.plugin.mgr.PlatformManager"  WeChat login card, platform data object (file
//                                           backed), toasts, store page, agreement pages, the
//                                           back key's quit question, billing
//   "com.nimbo.plugin.mgr.TrackManager"     analytics log "analytics.jsonl" in the data folder
//
// Index: installation · the plugin interface · answers to the dialogs · state
//
// Decisions where a phone's plugin leaves a choice:
//  - A video sends its three messages when it has been watched to the end; closed early it sends
//    only OnAdClose. A second "showVideo" while one plays is ignored (the one video's end pays
//    the game's latest reward). With the setting videoFailsToLoad it sends OnAdLoadFailed.
//  - "login" with type 1 shows the WeChat card; refusing answers nothing. Other types are not
//    offered on this platform: a notice, no answer.
//  - "setData" stores the value and writes the file; it sends no OnUpdateData (the game does not
//    wait for one). The driver's updatePlatformData changes the data as the phone side would and
//    sends OnUpdateData with the whole object.
//  - "onBackPressed": with the quit question open it is withdrawn; over the login card it refuses;
//    over a closable page or ad it closes that; over a video it does nothing (ad players take no
//    back key); otherwise it asks "确定退出游戏吗？".
//  - "doBilling" succeeds at once: OnBillingSuccess with the product id, and a notice.
#include <memory>
#include <string>

#include "app/standin/AnalyticsLog.h"
#include "app/standin/PlatformDataStore.h"
#include "app/standin/StandInOptions.h"
#include "app/standin/StandInSetting.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/json/JsonFwd.h"

namespace standin {

class DesktopPlugin : public engine::NativePlugin {
 public:
  static constexpr const char* kAdClass = "com.nimbo.plugin.mgr.AdManager";
  static constexpr const char* kPlatformClass = "com.nimbo.plugin.mgr.PlatformManager";
  static constexpr const char* kTrackClass = "com.nimbo.plugin.mgr.TrackManager";

  // ---- installation ----
  // Makes the plugin (replacing one installed before), hands it to the bridge, and registers the
  // headless driver's commands and its dump section "standin".
  static DesktopPlugin& Install(const StandInOptions& options);
  // Takes the plugin off the bridge and its overlay off the screen.
  static void Uninstall();
  static DesktopPlugin* Current();

  ~DesktopPlugin() override;

  // ---- the plugin interface ----
  void Call(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override;
  bool CallBool(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override;
  std::string CallText(const std::string& cls, const std::string& method, const engine::NativeArgs& args) override;

  // ---- answers to the dialogs (the driver's commands); false with `error` when the dialog
  // they answer is not showing ----
  bool WatchVideo(std::string& error);
  bool CloseVideo(std::string& error);
  bool ConfirmLogin(std::string& error);
  bool RefuseLogin(std::string& error);
  bool CloseOverlay(std::string& error);  // the topmost closable ad, splash or page
  bool ConfirmQuit(std::string& error);
  bool CancelQuit(std::string& error);
  // The phone side changes its data: `members` (an object) are set, OnUpdateData follows.
  bool UpdatePlatformData(const engine::Json& members, std::string& error);

  // ---- state ----
  // The driver's dump section:
  //   overlays        the kinds on screen that can be closed, the topmost last ("video",
  //                   "login", ...)
  //   banner          whether the permanent banner shows
  //   toasts          toasts shown since the section was last read
  //   toastOnScreen   the toast on screen now, or null
  //   toastCount      toasts shown in the run; lastToast: the latest one, or null
  //   notices         the stand-in's own notices since the section was last read
  //   videoCountdown  real seconds left of the video on screen, or null; videoSituation: its situation
  //   away            the store page of goComment is showing (the game is in the background)
  //   platformData    the platform data object; analyticsLines: lines in the analytics log
  // A reading is a dump, or a waitUntil probe on a "standin." path (it takes the toasts and
  // notices too): a script that waits for a toast waits on toastCount or lastToast.
  engine::Json DumpSection();
  StandInSetting& Setting() { return setting_; }
  const PlatformDataStore& PlatformData() const { return data_; }
  const AnalyticsLog& Analytics() const { return analytics_; }
  // The WeChat open id: the same for every run on one data folder.
  const std::string& OpenId() const { return openId_; }
  static std::string OpenIdFor(const std::string& deviceId);
  bool Away() const;

 private:
  explicit DesktopPlugin(const StandInOptions& options);
  struct Answer {
    bool known = false;
    bool flag = false;
    std::string text;
  };
  Answer Dispatch(const std::string& cls, const std::string& method, const engine::NativeArgs& args);
  Answer Ad(const std::string& method, const engine::NativeArgs& args);
  Answer Platform(const std::string& method, const engine::NativeArgs& args);
  Answer Track(const std::string& method, const engine::NativeArgs& args);

  void ShowVideo(const std::string& situation);
  void ShowAd(const char* kind, const char* adType);
  void ShowPage(const char* kind);
  void Login(int64_t type);
  void GoComment();
  void BackPressed();
  void SetData(const engine::NativeArgs& args);

  StandInSetting setting_;
  PlatformDataStore data_;
  AnalyticsLog analytics_;
  std::string dataDir_;
  std::string openId_;
};

}  // namespace standin
