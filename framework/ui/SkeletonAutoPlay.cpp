/*
 * Remembers an animation name and loop flag on wake, as supplied by the subclass, and replays them
 * through a routine started on each activation. Completions are passed on as onCompleteEvent until
 * the component is destroyed.
 */
#include "framework/ui/SkeletonAutoPlay.h"

#include "engine/effects/SkeletonAnimation.h"
#include "engine/scene/SceneObject.h"

namespace NimboFramework {

void SkeletonAutoPlay::Awake() {
  // 1.
  _animation = Object()->GetComponent<engine::SkeletonAnimation>();
  if (_animation == nullptr) return;
  StartingAnimation(*_animation, _animationName, _loop);
  _animation->Complete.Add(this, &SkeletonAutoPlay::OnAnimationComplete);
}

void SkeletonAutoPlay::OnEnable() {
  // 2.
  StartRoutine(PlayStart());
}

void SkeletonAutoPlay::OnDestroy() {
  if (_animation != nullptr) _animation->Complete.Remove(this, &SkeletonAutoPlay::OnAnimationComplete);
}

engine::Routine SkeletonAutoPlay::PlayStart() {
  co_await engine::NextFrame();
  if (!playStart || _animation == nullptr) co_return;
  _animation->ClearTrack();
  _animation->SetAnimation(_animationName, _loop);
}

void SkeletonAutoPlay::OnAnimationComplete(const std::string&) {
  // 3.
  onCompleteEvent.Raise();
}

// Asking for the remembered name does nothing, so it can't serve as a restart. A new name is kept
// for later activations, with the loop flag unchanged.
void SkeletonAutoPlay::SetAnimation(std::string_view animName) {
  // 4.
  if (_animation == nullptr || animName == _animationName) return;
  _animationName = std::string(animName);
  _animation->ClearTrack();
  _animation->SetAnimation(_animationName, _loop);
}

}  // namespace NimboFramework
