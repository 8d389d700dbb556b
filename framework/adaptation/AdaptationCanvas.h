#pragma once
// AdaptationCanvas: sets the canvas scaler on its object to scale with the screen against the
// design resolution (720 x 1280), matching the width on screens narrower than the design and the
// height on wider portrait screens (a match of 0 gives the factor screen width / 720, 1 gives
// screen height / 1280). Landscape screens keep the match they had. Without a scaler on its
// object it has nothing to set.
#include "framework/adaptation/AdaptationBase.h"

namespace engine {
class CanvasScaler;
}

namespace NimboFramework {

class AdaptationCanvas : public AdaptationBase {
 public:
  // Takes the scaler of this object and sets scale-with-screen-size, the reference resolution,
  // match-width-or-height and a match of 0.
  void Init();
  void OnScreenResize() override;

  void Awake() override;

 private:
  engine::CanvasScaler* _canvasScaler = nullptr;
};

}  // namespace NimboFramework
