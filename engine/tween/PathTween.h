#pragma once
// PathTween: moves an object's world position along a Catmull-Rom spline that starts where the
// object is when the tween starts and passes through every given point. Each segment of the
// spline is sampled at `stepsPerSegment` steps into a polyline; the object moves along that
// polyline at constant speed, and the ease shapes the progress along it (clamped to the path:
// an overshooting ease waits at the ends). The two end segments use mirrored end points as
// their outer control points. An empty point list leaves the object where it is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {

class SceneObject;

class PathTween final : public Tweener {
 public:
  PathTween(SceneObject* object, std::vector<Vec3> points, float duration, int stepsPerSegment);
  SceneObject* Object() const { return object_; }
  const std::vector<Vec3>& Polyline() const { return samples_; }  // empty until started
  float Length() const { return lengths_.empty() ? 0 : lengths_.back(); }

  // Point of the uniform Catmull-Rom segment from p1 to p2 at u (0..1).
  static Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u);

 protected:
  void Startup() override;
  void Apply(float progress) override;

 private:
  SceneObject* object_;
  std::vector<Vec3> points_;
  int steps_;
  std::vector<Vec3> samples_;
  std::vector<float> lengths_;  // distance along the polyline at each sample
};

}  // namespace engine
