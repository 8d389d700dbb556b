/*
 * Turns a Bezier curve into a list of points and lets a path tween carry the object through them.
 * Both DoBezier forms store the point count, sample from the object's present position and pass
 * the points to Fly, which clears the object's old tweens before starting the new one.
 */
#include "framework/ui/BezierMove.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/ui/BezierUtils.h"

namespace NimboFramework {

namespace {
// Truncates, so 3.9 gives 3 and 0.5 gives 0. NaN fails the comparison and also gives 0, which
// keeps the cast and the reserve valid.
int PointsOf(float pointCount) { return pointCount >= 1 ? static_cast<int>(pointCount) : 0; }
}  // namespace

std::vector<engine::Vec3> BezierMove::SampleQuadratic(engine::Vec3 startPos, engine::Vec3 controlPos,
                                                      engine::Vec3 endPos, float pointCount) {
  int n = PointsOf(pointCount);
  std::vector<engine::Vec3> points;
  points.reserve(static_cast<size_t>(n));
  // With n = 3 the values of t are 1/3, 2/3 and 1. The last is exactly 1, so the final point is
  // endPos itself; with n = 0 nothing is divided.
  for (int k = 0; k < n; ++k)
    points.push_back(BezierUtils::Bezier2(startPos, controlPos, endPos, static_cast<float>(k + 1) / n));
  return points;
}

std::vector<engine::Vec3> BezierMove::SampleCubic(engine::Vec3 startPos, engine::Vec3 controlPos1,
                                                  engine::Vec3 controlPos2, engine::Vec3 endPos, float pointCount) {
  int n = PointsOf(pointCount);
  std::vector<engine::Vec3> points;
  points.reserve(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    points.push_back(BezierUtils::Bezier3(startPos, controlPos1, controlPos2, endPos, static_cast<float>(k + 1) / n));
  return points;
}

engine::TweenHandle BezierMove::DoBezier(engine::Vec3 controlPos, engine::Vec3 endPos, float dt, float pointCount) {
  // 1.-2. The points, from where the object is now.
  _pointCount = pointCount;
  // The start is read at the call, so a flight begun during another one sets off from wherever the
  // object has got to.
  return Fly(SampleQuadratic(Object()->Position(), controlPos, endPos, _pointCount), dt);
}

engine::TweenHandle BezierMove::DoBezier(engine::Vec3 controlPos1, engine::Vec3 controlPos2, engine::Vec3 endPos,
                                         float dt, float pointCount) {
  _pointCount = pointCount;
  return Fly(SampleCubic(Object()->Position(), controlPos1, controlPos2, endPos, _pointCount), dt);
}

engine::TweenHandle BezierMove::Fly(std::vector<engine::Vec3> points, float dt) {
  // 3. The flight replaces whatever moved the object.
  engine::TweenManager::Instance().KillAll(static_cast<const void*>(Object()));
  // 4. Through the points, 10 steps per segment.
  return engine::DOPath(Object(), std::move(points), dt, 10);
}

}  // namespace NimboFramework
