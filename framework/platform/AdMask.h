#pragma once
// AdMask: the input-blocking overlay shown while an advertisement loads or covers the game.
//
//   Show       the visible mask ("广告加载中..." / "Ad is loading..." on black at 0.78); game
//              time stops (the time scale is saved and set to 0)
//   ShowEmpty  the same layer fully transparent: it still catches every press; time runs on
//   Hide       takes the layer away and puts the time scale back to the one saved by Show
//              (1 when Show never ran)
//
// The layer is built on first use: a canvas drawn above everything (sorting order 32765) with a
// full-screen child "Mask" and a child text "Tip". Nothing of the game calls Show; the advertising
// manager uses ShowEmpty for native ads and Hide when they go.
#include "framework/core/AutoSingleton.h"

namespace engine {
class CanvasGroup;
class SceneObject;
}  // namespace engine

namespace NimboFramework {

class AdMask : public AutoSingleton<AdMask> {
 public:
  static constexpr int kSortingOrder = 32765;
  static constexpr float kMaskAlpha = 0.78f;

  static inline bool isMasking = false;

  void Show();
  void ShowEmpty();
  void Hide();

  // The overlay, once built (tests and the driver's dump look at it).
  engine::SceneObject* MaskCanvas() const { return _maskCanvas; }
  engine::CanvasGroup* MaskGroup() const { return _canvasGroup; }
  float SavedTimeScale() const { return _timeScale; }

 protected:
  void OnDestroy() override;

 private:
  void CreateMask();

  engine::SceneObject* _maskCanvas = nullptr;
  engine::CanvasGroup* _canvasGroup = nullptr;
  float _timeScale = 1;
  // Show has set the time scale to 0 and Hide has not put it back yet: a second Show must not
  // save that 0 as the scale to return to.
  bool _timeStopped = false;
};

}  // namespace NimboFramework
