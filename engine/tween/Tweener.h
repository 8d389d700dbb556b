#pragma once
// Tweener: a tween of one value from its start to its end, shaped by the ease. Subclasses read
// the start in Startup and show a progress in Apply (0: start values, 1: end values; the back
// and elastic eases go beyond that range on the way).
#include "engine/tween/Tween.h"

namespace engine {

class Tweener : public Tween {
 protected:
  using Tween::Tween;
  virtual void Apply(float progress) = 0;
  void Render(double loopTime, int loop) override;
  void RestoreStart() override { Apply(0); }
};

}  // namespace engine
