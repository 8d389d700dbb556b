#pragma once
// SdlEventReader: turns SDL events into the engine's input (used by the window device).
//
//  - Mouse and touch are one pointer. SDL makes mouse events out of touches and touches out of
//    mouse clicks; those synthetic copies are dropped, so a tap arrives once. While one finger
//    is down, other fingers are ignored.
//  - Positions are drawable pixels with (0, 0) at the bottom-left (window coordinates are scaled
//    by drawable size / window size for HiDPI; finger positions are 0..1 of the window).
//  - Escape and the phone's back key are the back key; minimising pauses, restoring resumes;
//    resizing and exposure mark a redraw; a quit request ends the loop.
// Included by the device and by tests only (it brings in SDL's header).
#include <SDL.h>

#include "engine/core/Math.h"

namespace engine {

class Input;

class SdlEventReader {
 public:
  // The window's size in window coordinates and its drawable size in pixels.
  void SetSizes(Vec2i windowSize, Vec2i drawableSize);
  // Returns false for a quit request.
  bool Handle(const SDL_Event& event, Input& input);

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromFinger(float x, float y) const;
  void HandleWindowEvent(const SDL_WindowEvent& e, Input& input);

  Vec2i window_{1, 1}, drawable_{1, 1};
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool minimised_ = false;
};

}  // namespace engine
