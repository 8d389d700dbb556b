#pragma once
// CrushScore: the floating score shown after a crush, a pooled interface object made from the
// template "CrushScore" (built in CrushScore.cpp). The head-up display takes it from the pool,
// places it (GameUIManager.ShowScore) and calls Show.
//   scoreLabel   "+{0}" with the group's score, in a colour gradient
//   scoreColors  the gradient (top, bottom) of each block colour
//   commentSG    the praises, in order Good, Great, Perfect, Amazing
#include <array>
#include <utility>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/data/BlockColor.h"
#include "game/board/BoardRules.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class CrushScore : public engine::Component {
 public:
  static constexpr const char* kTemplateName = "CrushScore";

  engine::Text* scoreLabel = nullptr;
  std::array<std::pair<engine::Color, engine::Color>, kColorCount> scoreColors{};
  std::array<engine::SceneObject*, 4> commentSG{};

  // 1. "+{0}" with crushCount * crushCount * 5, fully opaque, in the colour's gradient;
  // 2. DoScoreAnim();
  // 3. from 6 blocks a praise: its local x clamped first, then the praise shown and its sound
  //    (PraiseFor).
  void Show(int crushCount, BlockColor color);
  // The pop (1.5 in 0.133 s, 1 in 0.133 s), a hold of 0.75 s, the fade in 0.5 s; then back to
  // the pool.
  void DoScoreAnim();

  // The praise of a crush of `crushCount` blocks: its index in commentSG (-1 for none), its
  // sound and the range its local x is clamped to.
  struct Praise {
    int index = -1;
    const char* sound = "";
    float maxX = 0;
  };
  static Praise PraiseFor(int crushCount);

  void OnDisable() override;

  static void BuildTemplate(engine::SceneObject& root);
};

}  // namespace NimboBlocks
