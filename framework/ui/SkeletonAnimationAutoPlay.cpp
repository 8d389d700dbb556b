/*
 * Takes the starting name and loop flag from the animation's current state, for the base class's
 * Awake() to remember.
 */
#include "framework/ui/SkeletonAnimationAutoPlay.h"

#include "engine/effects/SkeletonAnimation.h"

namespace NimboFramework {

void SkeletonAnimationAutoPlay::StartingAnimation(const engine::SkeletonAnimation& animation, std::string& name,
                                                  bool& loop) const {
  name = animation.AnimationName();
  loop = animation.Loop();
}

}  // namespace NimboFramework
