/*
 * Turns loop time into eased progress for Apply, mirroring odd yoyo loops before the ease.
 */
#include "engine/tween/Tweener.h"

namespace engine {

void Tweener::Render(double loopTime, int loop) {
  float t = duration_ > 0 ? static_cast<float>(loopTime / duration_) : 1.f;
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  Apply(EaseValue(ease_, t));
}

}  // namespace engine
