/*
 * Takes the starting name and loop flag from the animation's configured start fields, not from its
 * current state.
 */
#include "framework/ui/SkeletonGraphicAutoPlay.h"

#include "engine/effects/SkeletonAnimation.h"

namespace NimboFramework {

void SkeletonGraphicAutoPlay::StartingAnimation(const engine::SkeletonAnimation& animation, std::string& name,
                                                bool& loop) const {
  name = animation.startingAnimation;
  loop = animation.startingLoop;
}

}  // namespace NimboFramework
