#pragma once
// CircleCollider2D: a circle of `radius` (local units) around the collider's offset; the radius
// grows with the larger of the object's lossy x and y scales, so the circle stays round.
#include "engine/ui/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  bool OverlapPoint(Vec2 world) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
