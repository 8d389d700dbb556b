#pragma once
// AdaptationManager: tracks the screen's shape against the portrait design area (720 x 1280
// pixels, 7.2 x 12.8 world units) and tells the registered adapters when it changes.
//
//   actualRatio = screen width / screen height; wideMode = actualRatio > 1 (landscape).
//   Refresh: measure, then call every handler of onScreenResize in the order they were added.
// With the default OnScreenChange the screen is read at the start of every frame (a frame-loop
// hook, so a still screen still lets the loop sleep); the first frame always refreshes, later
// ones only when the size changed. A screen without area (a minimised window) is not measured:
// the last shape stays.
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/adaptation/ResizeType.h"
#include "framework/core/AutoSingleton.h"

namespace NimboFramework {

class AdaptationManager : public AutoSingleton<AdaptationManager> {
 public:
  int defaultWidth = 720;
  int defaultHeight = 1280;
  ResizeType resizeType = ResizeType::OnScreenChange;
  float defaultRatio = 720.0f / 1280.0f;
  float actualRatio = 720.0f / 1280.0f;
  bool wideMode = false;
  engine::Vec2 screenSize{0, 0};  // the size last seen by the per-frame check
  engine::Event<> onScreenResize;

  // Measures the screen and calls every adapter.
  void Refresh();

 protected:
  void OnCreate() override;
  void OnAwake() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Measure();
  void CheckScreen();  // once per frame

  engine::Vec2 _tempSize;  // the size read most recently
  int frameHook_ = 0;
};

}  // namespace NimboFramework
