#pragma once
// Collider2D: base of the world-space press areas (BoxCollider2D, CircleCollider2D). The event
// system sends OnMouseDown to the components of the topmost collider's object under a press
// that no interface element took. Shapes are in the object's local units (so they follow its
// position, rotation and lossy scale), moved by `offset`.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider2D : public Component {
 public:
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 o) { offset_ = o; }

  virtual bool OverlapPoint(Vec2 world) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Collider2D*>& Enabled();  // in the order they were enabled

 private:
  Vec2 offset_;
};

}  // namespace engine
