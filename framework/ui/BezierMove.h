#pragma once
// BezierMove: flies its object from where it is to an end point along a Bezier curve.
//
// DoBezier samples the curve from the object's current world position at t = (k + 1) / N for
// k = 0 .. N - 1 (N = pointCount truncated; the start itself is left out, the last point is the
// end), stops every tween running on the object without completing it, and starts a Catmull-Rom
// path tween of the world position through those points over `dt` seconds (10 steps per
// segment). The caller sets the ease and the completion step on the returned tween. A point
// count below 1 gives an empty path: the object stays where it is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace NimboFramework {

class BezierMove : public engine::Component {
 public:
  float _pointCount = 3;

  engine::TweenHandle DoBezier(engine::Vec3 controlPos, engine::Vec3 endPos, float dt, float pointCount);
  engine::TweenHandle DoBezier(engine::Vec3 controlPos1, engine::Vec3 controlPos2, engine::Vec3 endPos, float dt,
                               float pointCount);

  // The sampled points of each curve (what the path tween goes through).
  static std::vector<engine::Vec3> SampleQuadratic(engine::Vec3 startPos, engine::Vec3 controlPos,
                                                   engine::Vec3 endPos, float pointCount);
  static std::vector<engine::Vec3> SampleCubic(engine::Vec3 startPos, engine::Vec3 controlPos1,
                                               engine::Vec3 controlPos2, engine::Vec3 endPos, float pointCount);

 private:
  engine::TweenHandle Fly(std::vector<engine::Vec3> points, float dt);
};

}  // namespace NimboFramework
