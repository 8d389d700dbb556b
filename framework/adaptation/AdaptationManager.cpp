#include "framework/adaptation/AdaptationManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Screen.h"

namespace NimboFramework {

namespace {
engine::Vec2 ScreenNow() {
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}
}  // namespace

void AdaptationManager::Measure() {
  engine::Vec2 size = ScreenNow();
  if (size.x <= 0 || size.y <= 0) return;  // no area: keep the last shape
  defaultRatio = static_cast<float>(defaultWidth) / static_cast<float>(defaultHeight);
  actualRatio = size.x / size.y;
  wideMode = actualRatio > 1;
}

void AdaptationManager::OnAwake() {
  // A manager placed in a scene is never made by Instance(); measure here too, so that adapters
  // waking next to it never see an unmeasured screen.
  Measure();
  _tempSize = ScreenNow();
}

void AdaptationManager::OnCreate() {
  // 1. The design ratio and the screen as it is now.
  Measure();
  _tempSize = ScreenNow();
}

void AdaptationManager::OnEnable() {
  // 2. Measured on enabling, for OnEnable.
  if (resizeType == ResizeType::OnEnable) Refresh();
  if (frameHook_ == 0)
    frameHook_ = engine::Engine::Instance().AddHook(engine::FramePhase::Input, [this] { CheckScreen(); });
}

void AdaptationManager::OnStart() {
  // 3. Measured on the first frame, for OnStart.
  if (resizeType == ResizeType::OnStart) Refresh();
}

void AdaptationManager::OnDisable() {
  engine::Engine::Instance().RemoveHook(frameHook_);
  frameHook_ = 0;
}

void AdaptationManager::OnDestroy() {
  engine::Engine::Instance().RemoveHook(frameHook_);
  frameHook_ = 0;
}

void AdaptationManager::CheckScreen() {
  // 4. Every frame, for OnScreenChange: refresh when the size changed.
  if (resizeType != ResizeType::OnScreenChange) return;
  _tempSize = ScreenNow();
  engine::Vec2 d = _tempSize - screenSize;
  if (d.x * d.x + d.y * d.y < 1e-10f) return;
  screenSize = _tempSize;
  Refresh();
}

void AdaptationManager::Refresh() {
  // 5. Measure, then every adapter in the order of adding.
  Measure();
  onScreenResize.Raise();
}

}  // namespace NimboFramework
