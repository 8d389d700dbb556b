#pragma once
// PlatformManager: the game's entry to the phone platform's services that are not advertising or
// analytics: login, the platform data object the plugin keeps (channel, player code, nickname,
// switches), purchases, store and game-centre pages, the user agreement and privacy policy, the
// back key, a native toast and the launch screen. Its scene object is named "PlatformManager",
// so that the plugin's messages (OnLogin, OnUpdateData, ...) reach it through the bridge; the
// answers go out as PlatformEvent's events.
//
// Index: adapter · where we run · operations · platform data · plugin messages
//
// Every forwarding operation does nothing while there is no adapter (before Init).
#include <memory>
#include <string>

#include "engine/bridge/NativeBridge.h"
#include "engine/json/JsonFwd.h"
#include "framework/core/AutoSingleton.h"
#include "framework/platform/LoginType.h"
#include "framework/platform/PlatformHelperBase.h"

namespace NimboFramework {

class PlatformManager : public AutoSingleton<PlatformManager> {
 public:
  PlatformManager();
  ~PlatformManager() override;

  // ---- adapter ----
  // Creates a PlatformHelper and installs it with Init(helper).
  void Init() override;
  // 60 frames a second, the screen kept awake, `helper` stored.
  void Init(std::unique_ptr<PlatformHelperBase> helper);
  PlatformHelperBase* GetHelper() const { return _helper.get(); }

  // ---- where we run ----
  // The development editor: the command line's --editor. Videos count as watched at once and
  // purchases succeed at once there.
  static bool IsEditor() { return isEditor_; }
  static void SetEditor(bool editor) { isEditor_ = editor; }
  // A native plugin answers the bridge (the phone's, or the desktop stand-in).
  static bool IsMobile();
  // Running on the HTML5 games platform: true in the browser build, false elsewhere (tests may
  // set it to drive the Instant Games adapter against a recording plugin).
  static bool IsFbIg() { return isFbIg_; }
  static void SetFbIg(bool fbIg) { isFbIg_ = fbIg; }
  // The live instance, without making one (nullptr before the first Instance() and after the
  // end of the run).
  static PlatformManager* Existing();

  // ---- operations ----
  // Off a mobile device the login answers at once with the device's identifier (LoginType NONE).
  void Login(LoginType type);
  void Logout(LoginType type);
  // In the editor the purchase succeeds at once; otherwise the result arrives as
  // billingSuccessEvent or billingFailEvent.
  void DoBilling(const std::string& productId);
  void SetData(const std::string& key, const engine::NativeArg& value);
  void ShowUserAgreement();
  void ShowPrivacyPolicy();
  void GoGameCenter();
  void OnBackPressed();
  void HideLoadingView();
  void ShowToast(const std::string& text);
  // Leaves for the store's review page; coming back from it shows no splash.
  void GoGameComment();

  // ---- platform data ----
  // The member under `key` of the platform data object (null when there is no adapter, no
  // object or no such member). The object is asked of the plugin when none is cached or when
  // `reload` is set; an empty text, or one that is not a JSON object, keeps the cached one.
  // Callers include engine/json/Json.h.
  engine::Json GetData(const std::string& key, bool reload);
  bool HasData() const { return _data != nullptr; }

  // ---- plugin messages ----
  void OnLogin(const std::string& text);
  void OnUpdateData(const std::string& text);
  void OnLaunchFromGameCenter(const std::string& text);
  void OnWithdrawSuccess(const std::string& text);
  void OnBillingSuccess(const std::string& productId);
  void OnBillingFailed(const std::string& productId);

  bool OnMessage(std::string_view method, const std::string& text) override;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  // The text as the new cached object; false (and the cache as it was) when it is not one.
  bool TakeData(const std::string& text, const char* from);

  static inline bool isEditor_ = false;
#ifdef __EMSCRIPTEN__
  static inline bool isFbIg_ = true;
#else
  static inline bool isFbIg_ = false;
#endif

  std::unique_ptr<PlatformHelperBase> _helper;
  std::unique_ptr<engine::Json> _data;  // the cached platform data object; none until first read
  bool _reading = false;                // asking the plugin for the object right now
};

}  // namespace NimboFramework
