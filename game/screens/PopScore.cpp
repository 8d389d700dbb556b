/*
 * Floats a score over the board and recycles its object when the drift ends. The template builds
 * the label and one gradient per block colour; Popup then restyles the same label for every use,
 * so it first has to undo what the last use left behind.
 */
#include "game/screens/PopScore.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/res/PoolObject.h"
#include "framework/res/TemplateRegistration.h"
#include "game/board/Block.h"
#include "game/data/NumberFormat.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

std::string PopScore::ScoreText(int score) { return score >= 0 ? "+" + NumberFormat::FormatN0(score) : NumberFormat::FormatN0(score); }

void PopScore::Popup(int score, BlockColor blockColor) {
  // 1. Opaque, in the colour's style.
  engine::Color c = label->GetColor();
  // The last fade ended at alpha 0; without this a reused label would stay invisible.
  c.a = 1;
  label->SetColor(c);
  // The modulo keeps the index inside the five styles: a value of 5 would take style 0.
  const GradientStyle& style = colors[static_cast<size_t>(blockColor) % colors.size()];
  label->SetGradient(style.top, style.bottom);
  // 2.
  label->SetText(ScoreText(score));
  // 3.
  engine::TweenManager::Instance().KillAll(static_cast<engine::ColorTarget*>(label));
  // The fade runs on the label and the drift on the object, so both targets are cleared before new
  // tweens start.
  engine::TweenManager::Instance().KillAll(Object());
  // 4. Fade out and drift up; the end of the drift returns it to the pool.
  engine::DOFade(label, 0, kSeconds);
  engine::DOBlendableLocalMoveBy(Object(), {0, kDrift, 0}, kSeconds).OnComplete([this] {
    if (auto* po = Object()->GetComponent<NimboFramework::PoolObject>()) po->Recycle();
  });
}

// Rewinds both targets, because the popup can be disabled while it is still fading and drifting.
void PopScore::OnDisable() {
  engine::TweenManager::Instance().RewindAll(static_cast<engine::ColorTarget*>(label));
  engine::TweenManager::Instance().RewindAll(Object());
}

namespace {

void BuildPopScore(engine::SceneObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({200, 60});
  root.AddComponent<NimboFramework::PoolObject>();
  auto* pop = root.AddComponent<PopScore>();
  pop->label = UiKit::Label("Label", &root, {0, 0}, {200, 60}, "+0", 36, engine::Color::White());
  pop->label->SetWrap(false);
  engine::TextStyle style = pop->label->Style();
  style.bold = true;
  style.outline = 2;
  style.outlineColor = engine::Color(0.1f, 0.1f, 0.2f, 0.8f);
  pop->label->SetStyle(style);
  for (int i = 0; i < 5; ++i) {
    // The index is the BlockColor value, the same one Popup looks up.
    const engine::Color tint = Block::Tint(static_cast<BlockColor>(i));
    // The top is the tint moved 55% towards white: a channel of 0.2 becomes 0.2 + 0.8 * 0.55 =
    // 0.64.
    pop->colors[i] = {engine::Lerp(tint, engine::Color::White(), 0.55f), tint};
  }
}

}  // namespace

NIMBO_TEMPLATE(PopScore, BuildPopScore);

}  // namespace NimboBlocks
