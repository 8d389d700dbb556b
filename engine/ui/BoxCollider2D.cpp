#include "engine/ui/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/SceneObject.h"

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
  // Into the object's frame (undoes position, rotation and scale), then against the box.
  Vec2 local = Object()->InverseTransformPoint({world.x, world.y, Object()->Position().z}).XY() - Offset();
  return std::fabs(local.x) <= std::fabs(size_.x) / 2 && std::fabs(local.y) <= std::fabs(size_.y) / 2;
}

}  // namespace engine
