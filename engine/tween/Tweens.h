#pragma once
// The tween factories. Each makes a tween, registers it with the TweenManager and returns its
// handle; the tween takes its first step in the next TweenManager::Advance. A null object gives
// an empty (inert) handle.
//
// Index: transform · colour · plain values · shake · path · sequences and delayed calls
//
//   DOMove(block, anchor, 0.3f).SetEase(Ease::InBack).OnComplete([=] { block->StopMove(); });
//   DOLocalMove(pop, {0, 50, 0}, 1.f).SetRelative();          // by an offset
//   DOFade(label, 0.f, 2.f).SetEase(Ease::InOutCirc);
//   DOShakePosition(camera, 0.3f, {0.3f, 0.2f, 0}, 50, 90);   // restarts a running shake
//   DOPath(particle, points, 1.3f, 10).SetEase(Ease::InQuart);
//
// The default target of a tween is what it animates: the SceneObject, the ColorTarget, or the
// float; TweenManager::KillAll(that) stops it. Every tween starts with Tween::DefaultEase().
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class ColorTarget;
class SceneObject;

// ---- transform (world position, local position, local scale, rotation about z) ----
TweenHandle DOMove(SceneObject* object, Vec3 to, float duration);
TweenHandle DOMoveX(SceneObject* object, float to, float duration);
TweenHandle DOMoveY(SceneObject* object, float to, float duration);
TweenHandle DOLocalMove(SceneObject* object, Vec3 to, float duration);
TweenHandle DOLocalMoveX(SceneObject* object, float to, float duration);
TweenHandle DOLocalMoveY(SceneObject* object, float to, float duration);
// Moves by `by`, adding to whatever else moves the object at the same time.
TweenHandle DOBlendableLocalMoveBy(SceneObject* object, Vec3 by, float duration);
TweenHandle DOScale(SceneObject* object, Vec3 to, float duration);
TweenHandle DOScale(SceneObject* object, float to, float duration);  // all three axes
TweenHandle DOLocalRotate(SceneObject* object, float degrees, float duration);
TweenHandle DORotate(SceneObject* object, float degrees, float duration);  // world

// ---- colour (linked to the object of the component, when the target is a component) ----
TweenHandle DOFade(ColorTarget* target, float alpha, float duration);
TweenHandle DOColor(ColorTarget* target, Color to, float duration);

// ---- plain values ----
TweenHandle DOValue(float* value, float to, float duration);
TweenHandle DOValue(std::function<float()> get, std::function<void(float)> set, float to, float duration);

// ---- shake of the local position (see ShakeTween.h) ----
// A shake started on an object that is still shaking first puts the object back where the
// running shake started, ends it, and starts again from there. Without a seed the manager's
// generator picks one (the same run gives the same shakes).
TweenHandle DOShakePosition(SceneObject* object, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true,
                            std::optional<uint32_t> seed = std::nullopt);
TweenHandle DOShakePosition(SceneObject* object, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true,
                            std::optional<uint32_t> seed = std::nullopt);

// ---- Catmull-Rom path of the world position through `points` (see PathTween.h) ----
TweenHandle DOPath(SceneObject* object, std::vector<Vec3> points, float duration, int stepsPerSegment = 10);

// ---- sequences and delayed calls ----
SequenceHandle DOSequence();
TweenHandle DODelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

}  // namespace engine
