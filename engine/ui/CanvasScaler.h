#pragma once
// CanvasScaler: the scale factor of a root canvas (screen pixels per canvas unit).
//
//   ConstantPixelSize:  scaleFactor as set (1 by default).
//   ScaleWithScreenSize against referenceResolution (refW x refH) on a w x h screen:
//     Expand:             min(w / refW, h / refH) - the reference area always fits.
//     Shrink:             max(w / refW, h / refH) - the reference area always covers.
//     MatchWidthOrHeight: 2 ^ lerp(log2(w / refW), log2(h / refH), match); match 0 follows the
//                         width, 1 the height.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
 public:
  CanvasScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(CanvasScaleMode m);
  Vec2 ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 r);
  ScreenMatchMode GetScreenMatchMode() const { return match_; }
  void SetScreenMatchMode(ScreenMatchMode m);
  float MatchWidthOrHeight() const { return matchValue_; }
  void SetMatchWidthOrHeight(float v);  // clamped to 0..1
  void SetScaleFactor(float f);          // for ConstantPixelSize

  // The factor for the current screen.
  float ScaleFactor() const;
  // The factor for a given screen size (pure; what ScaleFactor uses).
  float ScaleFactorFor(Vec2i screen) const;

 private:
  CanvasScaleMode mode_ = CanvasScaleMode::ConstantPixelSize;
  ScreenMatchMode match_ = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 reference_{720, 1280};
  float matchValue_ = 0;
  float constantFactor_ = 1;
};

}  // namespace engine
