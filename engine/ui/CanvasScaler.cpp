/*
 * Turns the scaling settings and the screen size into a canvas scale factor, computed afresh on
 * each request; the setters only store values and mark a redraw.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/core/Screen.h"

namespace engine {

void CanvasScaler::SetUiScaleMode(CanvasScaleMode m) {
  mode_ = m;
  Redraw::Mark();
}

void CanvasScaler::SetReferenceResolution(Vec2 r) {
  reference_ = r;
  Redraw::Mark();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode m) {
  match_ = m;
  Redraw::Mark();
}

void CanvasScaler::SetMatchWidthOrHeight(float v) {
  matchValue_ = Clamp01(v);
  Redraw::Mark();
}

void CanvasScaler::SetScaleFactor(float f) {
  constantFactor_ = f > 0 ? f : 1;
  Redraw::Mark();
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorFor(Screen::Size()); }

float CanvasScaler::ScaleFactorFor(Vec2i screen) const {
  if (mode_ == CanvasScaleMode::ConstantPixelSize) return constantFactor_;
  // An empty screen or reference would break the divisions and logarithms below.
  if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float sx = screen.x / reference_.x, sy = screen.y / reference_.y;
  switch (match_) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at
      // match 0.5 give 1, where a plain average would give 1.25.
      return std::exp2(Lerp(std::log2(sx), std::log2(sy), matchValue_));
  }
  return 1;
}

}  // namespace engine
