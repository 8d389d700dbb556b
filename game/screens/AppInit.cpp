#include "game/screens/AppInit.h"

#include <cmath>

#include "backend/GwHttpRequest.h"
#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "framework/core/Utils.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformManager.h"
#include "framework/platform/TrackManager.h"
#include "framework/popup/PopupManager.h"
#include "game/board/Block.h"
#include "game/data/GameConfigManager.h"
#include "game/data/GameTrack.h"
#include "game/data/UserDataManager.h"
#include "game/play/LevelManager.h"
#include "game/rewards/GameAdHelper.h"
#include "game/screens/BeginPopup.h"
#include "game/screens/GameOverPopup.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/LevelCompletePopup.h"

namespace NimboBlocks {

using NimboFramework::PopupManager;

// ---- start-up ---------------------------------------------------------------------------------

void AppInit::Step(const char* name, const std::function<void()>& fn) {
  fn();
  startLog_.emplace_back(name);
}

void AppInit::InitApp() {
  if (started_) return;
  started_ = true;
  startLog_.clear();
  // 1.-2. The configuration and the player's record.
  Step("GameConfigManager.Init", [] { GameConfigManager::Instance().Init(); });
  Step("UserDataManager.Init", [] { UserDataManager::Instance().Init(); });
  // 3. 60 frames a second, the screen kept awake.
  Step("PlatformManager.Init", [] { NimboFramework::PlatformManager::Instance().Init(); });
  // 4. The game's advertising adapter (a video watched to its end counts on the backend).
  Step("AdManager.Init", [] { NimboFramework::AdManager::Instance().Init(std::make_unique<GameAdHelper>()); });
  // 5.-6.
  Step("TrackManager.Init", [] { NimboFramework::TrackManager::Instance().Init(); });
  Step("GameTrack.UpdateMaxLevel", [] { GameTrack::UpdateMaxLevel(); });
  // 7. The backend client: the login, the two custom-data requests and the configuration request.
  Step("GwHttpRequest.Init", [] { Gwnet::GwHttpRequest::Init(); });
  // 8.
  Step("AppInit.Init", [] { AppInit::Instance().Init(); });
}

void AppInit::Init() {
  _appStartTime = static_cast<float>(engine::Time::time());
  NimboFramework::Utils::DelayInvoke(this, kHideLoadingDelay, [] {
    NimboFramework::PlatformManager::Instance().HideLoadingView();
    startLog_.emplace_back("PlatformManager.HideLoadingView");
  });
}

void AppInit::ResetForTests() {
  started_ = false;
  startLog_.clear();
}

// ---- every frame, background and quit ----------------------------------------------------------

void AppInit::OnAwake() {
  // The back key, looked at once per frame right after the updates (a hook, so that a still
  // screen still lets the loop sleep).
  backHook_ = engine::Engine::Instance().AddHook(engine::FramePhase::AfterUpdate, [this] { CheckBackKey(); });
}

void AppInit::OnDestroy() {
  if (backHook_ != 0) engine::Engine::Instance().RemoveHook(backHook_);
  backHook_ = 0;
}

void AppInit::CheckBackKey() {
  if (engine::Input::Instance().BackPressed()) NimboFramework::PlatformManager::Instance().OnBackPressed();
}

void AppInit::OnApplicationPause(bool paused) {
  if (paused) {
    OnQuit();
  } else {
    _appStartTime = static_cast<float>(engine::Time::time());
  }
}

void AppInit::OnApplicationQuit() { OnQuit(); }

void AppInit::OnQuit() {
  // 1. The time in the foreground, whole seconds.
  GameTrack::AppEnd(std::trunc(engine::Time::time() - _appStartTime));
  // 2. A new best score in this game: the property, every time (the flag is not cleared here).
  if (LevelManager::newBest) {
    GameTrack::UpdateMaxScore();
    Gwnet::GwHttpRequest::RequestUploadData("maxlevel", engine::Json(UserDataManager::Instance().data.bestScore),
                                            false);
  }
}

}  // namespace NimboBlocks
