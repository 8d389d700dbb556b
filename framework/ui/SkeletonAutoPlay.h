#pragma once
// SkeletonAutoPlay: the common body of the two components that restart a skeletal animation
// (engine::SkeletonAnimation on the same object) whenever their object is shown.
//
//   1. On wake: find the animation (without one nothing more happens); remember the starting
//      animation and loop flag (where depends on the kind, StartingAnimation()); listen for its
//      completion.
//   2. When enabled: one frame later, with playStart, track 0 is cleared and the remembered
//      animation set on it, so it restarts from its beginning on every activation.
//   3. Each completion (each loop's end for a looping animation) raises onCompleteEvent.
//   4. SetAnimation(name): another animation than the remembered one replaces it at once.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class SkeletonAnimation;
}

namespace NimboFramework {

class SkeletonAutoPlay : public engine::Component {
 public:
  bool playStart = true;
  engine::Event<> onCompleteEvent;

  void SetAnimation(std::string_view animName);
  const std::string& AnimationName() const { return _animationName; }
  bool Loop() const { return _loop; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  // The animation and loop flag this kind starts with.
  virtual void StartingAnimation(const engine::SkeletonAnimation& animation, std::string& name, bool& loop) const = 0;

  engine::SkeletonAnimation* _animation = nullptr;
  std::string _animationName;
  bool _loop = false;

 private:
  engine::Routine PlayStart();
  void OnAnimationComplete(const std::string& name);
};

}  // namespace NimboFramework
