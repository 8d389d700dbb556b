#pragma once
// The "something on screen changed" flag. Every setter of visible state marks it; the frame
// loop draws a frame only when it is set, so a still screen costs next to nothing.

namespace engine {

class Redraw {
 public:
  static void Mark() { needed_ = true; }
  static bool Needed() { return needed_; }
  static void Clear() { needed_ = false; }

 private:
  static inline bool needed_ = true;
};

}  // namespace engine
