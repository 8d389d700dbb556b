#pragma once
// SkeletonAnimationAutoPlay: restarts a world-space skeletal animation whenever its object is
// shown (see SkeletonAutoPlay.h). It starts with the animation that is current on wake, with
// its loop flag.
#include "framework/ui/SkeletonAutoPlay.h"

namespace NimboFramework {

class SkeletonAnimationAutoPlay : public SkeletonAutoPlay {
 protected:
  void StartingAnimation(const engine::SkeletonAnimation& animation, std::string& name, bool& loop) const override;
};

}  // namespace NimboFramework
