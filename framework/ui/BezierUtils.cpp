/*
 * Evaluates the curves as weighted sums of their points, and starts an object's flight by passing
 * it on to the BezierMove component it carries.
 */
#include "framework/ui/BezierUtils.h"

#include "engine/scene/SceneObject.h"
#include "framework/ui/BezierMove.h"

namespace NimboFramework {

engine::Vec3 BezierUtils::Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos, float t) {
  // The weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
  float s = 1 - t;
  return startPos * (s * s) + controlPos * (2 * t * s) + endPos * (t * t);
}

engine::Vec3 BezierUtils::Bezier3(engine::Vec3 startPos, engine::Vec3 controlPos1, engine::Vec3 controlPos2,
                                  engine::Vec3 endPos, float t) {
  // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
  float s = 1 - t;
  return startPos * (s * s * s) + controlPos1 * (3 * t * s * s) + controlPos2 * (3 * t * t * s) +
         endPos * (t * t * t);
}

engine::TweenHandle BezierUtils::DoBezier(engine::SceneObject* target, engine::Vec3 controlPos, engine::Vec3 endPos,
                                          float dt, float pointCount) {
  if (target == nullptr) return {};
  BezierMove* move = target->GetComponent<BezierMove>();
  // Added once and found again by later calls, so repeated flights do not pile up components.
  if (move == nullptr) move = target->AddComponent<BezierMove>();
  return move->DoBezier(controlPos, endPos, dt, pointCount);
}

}  // namespace NimboFramework
