/*
 * Tests a world point against a circle placed and scaled by its object; points exactly on the edge
 * count as inside.
 */
#include "engine/ui/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"

namespace engine {

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
  Vec2 centre = Object()->TransformPoint({Offset().x, Offset().y, 0}).XY();
  Vec3 s = Object()->LossyScale();
  float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  return (world - centre).Length() <= r;
}

}  // namespace engine
