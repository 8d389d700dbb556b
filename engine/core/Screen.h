#pragma once
// The screen the game is drawn on: its size in pixels and its safe area (the part not covered
// by notches or rounded corners; bottom-left origin). The frame loop keeps them current.
#include "engine/core/Math.h"

namespace engine {

class Screen {
 public:
  static int Width() { return size_.x; }
  static int Height() { return size_.y; }
  static Vec2i Size() { return size_; }
  static Rect SafeArea() { return safeArea_.w > 0 ? safeArea_ : Rect{0, 0, float(size_.x), float(size_.y)}; }
  static void SetSize(Vec2i s) { size_ = s; }
  static void SetSafeArea(Rect r) { safeArea_ = r; }  // w 0: the whole screen

 private:
  static inline Vec2i size_{720, 1280};
  static inline Rect safeArea_{};
};

}  // namespace engine
