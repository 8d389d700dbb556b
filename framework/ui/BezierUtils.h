#pragma once
// BezierUtils: points of quadratic and cubic Bezier curves (t from 0 to 1, s = 1 - t), and the
// curved flight of an object.
//   Bezier2 = start s^2 + control 2ts + end t^2
//   Bezier3 = start s^3 + control1 3ts^2 + control2 3t^2 s + end t^3
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class SceneObject;
}

namespace NimboFramework {

class BezierUtils {
 public:
  static engine::Vec3 Bezier2(engine::Vec3 startPos, engine::Vec3 controlPos, engine::Vec3 endPos, float t);
  static engine::Vec3 Bezier3(engine::Vec3 startPos, engine::Vec3 controlPos1, engine::Vec3 controlPos2,
                              engine::Vec3 endPos, float t);
  // Flies `target` from where it is to `endPos` along the quadratic curve in `dt` seconds, through
  // its BezierMove (added when missing). Returns the tween; empty for a null target.
  static engine::TweenHandle DoBezier(engine::SceneObject* target, engine::Vec3 controlPos, engine::Vec3 endPos,
                                      float dt, float pointCount = 3);
};

}  // namespace NimboFramework
