#pragma once
// Celebration: the effect of the level-complete and game-over popups: a ring of gold stars that
// bursts out and twinkles while it is shown.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace NimboBlocks {

class Celebration : public engine::Component {
 public:
  // An inactive effect of `radius` canvas units under `parent`, centred at `pos`.
  static engine::SceneObject* Make(engine::SceneObject* parent, engine::Vec2 pos, float radius);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float radius_ = 200;
};

}  // namespace NimboBlocks
