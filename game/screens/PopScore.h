#pragma once
// PopScore: the pooled floating score above a crushed block: "+{0}" (or the negative number) in
// the block's colour, drifting 50 units up while it fades out over one second, then back to the
// pool.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/data/BlockColor.h"

namespace engine {
class Text;
}

namespace NimboBlocks {

class PopScore : public engine::Component {
 public:
  static constexpr float kSeconds = 1.0f;
  static constexpr float kDrift = 50;  // local units up

  struct GradientStyle {
    engine::Color top;
    engine::Color bottom;
  };

  engine::Text* label = nullptr;
  std::array<GradientStyle, 5> colors{};  // by BlockColor value

  // "+{0}" for a score of 0 or more, the plain number (with its minus sign) below.
  static std::string ScoreText(int score);
  void Popup(int score, BlockColor blockColor);

  void OnDisable() override;
};

}  // namespace NimboBlocks
