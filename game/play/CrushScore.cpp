/*
 * Builds the floating score object and runs its short life. Show fills and colours the label,
 * starts the pop, and for larger crushes also reveals a praise word with its sound. The closing
 * step of the pop animation hands the object back to the pool, so the same instance can be shown
 * again; that is why Show and OnDisable both clear what an earlier use left behind.
 */
#include "game/play/CrushScore.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/res/PoolObject.h"
#include "framework/res/TemplateRegistration.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"
#include "game/data/NumberFormat.h"

namespace NimboBlocks {

using engine::UiKit;

// Tested from the highest threshold down, so the first match wins: 13 blocks fail 15 but pass 12
// and give index 2; 5 blocks pass none and keep the default index -1.
CrushScore::Praise CrushScore::PraiseFor(int crushCount) {
  if (crushCount >= 15) return {3, "kCrushAmazing", 180};
  if (crushCount >= 12) return {2, "kCrushPerfect", 180};
  if (crushCount >= 8) return {1, "kCrushGreat", 230};
  if (crushCount >= 6) return {0, "kCrushGood", 280};
  return {};
}

void CrushScore::Show(int crushCount, BlockColor color) {
  // 1. The label.
  if (scoreLabel != nullptr) {
    scoreLabel->SetText("+" + NumberFormat::FormatN0(GroupScore(crushCount)));
    // The fade of an earlier showing ends at alpha 0, so a reused label would stay invisible
    // without this.
    scoreLabel->SetAlpha(1);
    // The modulo keeps the index inside the table.
    const auto& [top, bottom] = scoreColors[size_t(static_cast<int>(color)) % scoreColors.size()];
    scoreLabel->SetGradient(top, bottom);
  }
  for (engine::SceneObject* praise : commentSG)
    if (praise != nullptr) praise->SetActive(false);
  // 2. The pop.
  DoScoreAnim();
  // 3. The praise.
  const Praise praise = PraiseFor(crushCount);
  // A small crush ends here, with the pop already running and its position left unclamped.
  if (praise.index < 0) return;
  engine::Vec3 p = Object()->LocalPosition();
  // Reads the position the object has now, so it must be placed before Show. With 13 blocks, a
  // local x of 250 becomes 180.
  p.x = std::clamp(p.x, -praise.maxX, praise.maxX);
  Object()->SetLocalPosition(p);
  if (engine::SceneObject* shown = commentSG[size_t(praise.index)]) {
    shown->SetActive(true);
    shown->SetLocalScale({0.3f, 0.3f, 1});
    engine::DOScale(shown, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
  }
  NimboFramework::AudioManager::Instance().PlaySound(praise.sound);
}

void CrushScore::DoScoreAnim() {
  if (scoreLabel == nullptr) return;
  engine::SceneObject* label = scoreLabel->Object();
  // The sequence below scales the object and fades the text, so both targets are cleared; a
  // leftover tween would compete with the new one.
  engine::TweenManager::Instance().KillAll(label);
  engine::TweenManager::Instance().KillAll(static_cast<engine::ColorTarget*>(scoreLabel));
  label->SetLocalScale({1, 1, 1});
  engine::SceneObject* self = Object();
  // The third step scales from 1 to 1 and so serves as the hold. The whole run lasts 0.133 + 0.133
  // + 0.75 + 0.5, about 1.5 s.
  engine::DOSequence()
      .Append(engine::DOScale(label, 1.5f, 0.133f))
      .Append(engine::DOScale(label, 1.0f, 0.133f))
      .Append(engine::DOScale(label, 1.0f, 0.75f))
      .Append(engine::DOFade(scoreLabel, 0.f, 0.5f))
      .OnComplete([self] {
        if (auto* pooled = self->GetComponent<NimboFramework::PoolObject>()) pooled->Recycle();
      });
}

void CrushScore::OnDisable() {
  for (engine::SceneObject* praise : commentSG)
    if (praise != nullptr) praise->SetActive(false);
}

void CrushScore::BuildTemplate(engine::SceneObject& root) {
  root.AddComponent<NimboFramework::PoolObject>();
  engine::Text* label = UiKit::Label("Score", &root, {0, 0}, {320, 90}, "+0", 64, engine::Color::White());
  static constexpr const char* kPraise[4] = {"Good", "Great", "Perfect", "Amazing"};
  auto* crush = root.AddComponent<CrushScore>();
  crush->scoreLabel = label;
  // Rows follow the numeric colour value that Show uses as index; each holds the top colour, then
  // the bottom.
  crush->scoreColors = {{
      {engine::Color::FromRgb(0xbfe0ff), engine::Color::FromRgb(0x3d8bff)},
      {engine::Color::FromRgb(0xd4f7c9), engine::Color::FromRgb(0x3fc25a)},
      {engine::Color::FromRgb(0xffe2b8), engine::Color::FromRgb(0xff9b2f)},
      {engine::Color::FromRgb(0xffc9c9), engine::Color::FromRgb(0xf2474b)},
      {engine::Color::FromRgb(0xe9d2ff), engine::Color::FromRgb(0xa75cf2)},
  }};
  // The order of the words must match the indices PraiseFor returns: index 2 is "Perfect".
  for (int i = 0; i < 4; ++i) {
    engine::Text* praise = UiKit::Label(kPraise[i], &root, {0, 90}, {360, 80}, kPraise[i], 60, Palette::kGold, true);
    praise->SetWrap(false);
    // Styled like the rest of the art: a light-to-gold gradient inside a dark outline.
    engine::TextStyle style = praise->Style();
    style.gradient = true;
    style.color = engine::Color::FromRgb(0xfff6b0);
    style.gradientBottom = engine::Color::FromRgb(0xffa21f);
    style.outline = 4;
    style.outlineColor = engine::Color::FromRgb(0x8e1a4a);
    praise->SetStyle(style);
    praise->Object()->SetActive(false);
    crush->commentSG[size_t(i)] = praise->Object();
  }
}

NIMBO_TEMPLATE(CrushScore, CrushScore::BuildTemplate);

}  // namespace NimboBlocks
