#pragma once
// AppInit: the application's start-up work, its frame-by-frame back key, and what happens when
// it goes to the background, comes back and quits.
//
// Start-up, in order (the host runs InitApp once, after the start scene's objects woke and
// before their first frame; the time service started before the first scene):
//   1. the game configuration (GameConfigManager.Init: creating it loads the record);
//   2. the user data (UserDataManager.Init);
//   3. the platform manager (60 frames a second, the screen kept awake);
//   4. the advertising manager's adapter;
//   5. analytics (TrackManager.Init);
//   6. the best level as the user property "max_level" (GameTrack.UpdateMaxLevel);
//   7. the backend client;
//   8. AppInit.Init: the foreground period begins, and 0.1 s of game time later the plugin is
//      asked to hide its loading view.
// Before step 1 the links between the game's parts are made (analytics facts, the play flow's
// calls into the display); they start no service.
//
// Background and quit: a pause runs the quit handling; a resume starts a new foreground period.
// Quit handling: "app_end" with the whole seconds of game time since the period began, and,
// once this game has set a new best score, the "max_score" property (and the backend upload).
#include <functional>
#include <string>
#include <vector>

#include "framework/core/AutoSingleton.h"

namespace NimboBlocks {

class AppInit : public NimboFramework::AutoSingleton<AppInit> {
 public:
  static constexpr float kHideLoadingDelay = 0.1f;

  // The start-up sequence above; runs once (a second call does nothing).
  static void InitApp();
  // Step 8.
  void Init() override;
  // The quit handling.
  void OnQuit();

  float _appStartTime = 0;  // game time when the current foreground period began

  // The steps as they ran, for tests ("GameConfigManager.Init", ...).
  static const std::vector<std::string>& StartLog() { return startLog_; }
  static bool Started() { return started_; }
  // Forgets that start-up ran (tests).
  static void ResetForTests();

 protected:
  void OnAwake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void Step(const char* name, const std::function<void()>& fn);
  void CheckBackKey();

  int backHook_ = 0;
  static inline std::vector<std::string> startLog_;
  static inline bool started_ = false;
};

}  // namespace NimboBlocks
