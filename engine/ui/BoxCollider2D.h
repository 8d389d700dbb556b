#pragma once
// BoxCollider2D: a rectangle of `size` (local units) centred on the collider's offset.
#include "engine/ui/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) : size_(size) {}
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  bool OverlapPoint(Vec2 world) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace engine
