#pragma once
// SkeletonGraphicAutoPlay: restarts a skeletal animation drawn in the interface whenever its
// object is shown (see SkeletonAutoPlay.h). It starts with the animation's configured starting
// animation and starting loop flag.
#include "framework/ui/SkeletonAutoPlay.h"

namespace NimboFramework {

class SkeletonGraphicAutoPlay : public SkeletonAutoPlay {
 protected:
  void StartingAnimation(const engine::SkeletonAnimation& animation, std::string& name, bool& loop) const override;
};

}  // namespace NimboFramework
