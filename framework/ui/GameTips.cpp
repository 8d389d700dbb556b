/*
 * Shows short messages as pills that stack upwards, newest at the bottom. The index in tips_ is
 * the place on screen, so Show inserts at the front and moves the rest up. Each tip has a life
 * sequence for its alpha and, once pushed up, a separate tween for its height. A tip leaves the
 * list either when its life completes, through Forget, or when the limit is passed, through
 * LeaveEarly.
 */
#include "framework/ui/GameTips.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace NimboFramework {

namespace {
constexpr int kSortingOrder = 30000;   // over the popups
constexpr float kPadding = 36;         // canvas units left and right of the text
constexpr float kMaxTextWidth = 600;   // wider texts wrap
constexpr float kEarlyFade = 0.15f;
const engine::Color kPillColor = engine::Color::FromRgb(0xffffff, 0.92f);  // tints the pill art
}  // namespace

void GameTips::PopTips(const std::string& text) {
  // Recorded before the instance is looked up, so the text is kept even when there is nothing to
  // show it.
  recent_.push_back(text);
  if (GameTips* tips = TryInstance()) tips->Show(text);
}

std::vector<std::string> GameTips::RecentTexts() {
  std::vector<std::string> texts;
  // The swap empties recent_, so each recorded text is returned once.
  texts.swap(recent_);
  return texts;
}

std::vector<std::string> GameTips::ShownTexts() const {
  std::vector<std::string> texts;
  for (const Tip& tip : tips_) texts.push_back(tip.text);
  return texts;
}

void GameTips::OnAwake() {
  // An overlay canvas of its own, scaled like the game's (the design area always fits).
  canvas_ = engine::SceneObject::Create("TipsCanvas", Object());
  auto* canvas = canvas_->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::CanvasRenderMode::Overlay);
  canvas->SetSortingOrder(kSortingOrder);
  auto* scaler = canvas_->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  scaler->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
}

void GameTips::Show(const std::string& text) {
  // 1. The pill: as wide as the text, at the lowest place.
  engine::UiKit::Pill pill = engine::UiKit::MakePill("Tip", canvas_, kFontSize, kPillColor);
  engine::UiKit::FitPill(pill, text, kPadding, kMaxTextWidth, kPillHeight);
  engine::SceneObject* object = pill.root;
  engine::RectTransform::Of(object)->SetAnchors({0.5f, kBaseY}, {0.5f, kBaseY});
  pill.face->SetColor(kPillColor);
  auto* group = object->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0);
  // Keeps the pill from catching touches meant for what lies beneath it.
  group->SetBlocksRaycasts(false);
  // 2. Fade in, hold, fade out, then gone (real time).
  engine::SequenceHandle life = engine::DOSequence();
  life
      .Append(engine::DOFade(group, 1, kFadeIn))
      .AppendInterval(kHold)
      .Append(engine::DOFade(group, 0, kFadeOut))
      .SetUpdate(true)
      .SetLink(object)
      .OnComplete([this, object] {
        // The entry goes before the object does; a later Show would otherwise move a destroyed
        // object.
        Forget(object);
        engine::SceneObject::Destroy(object);
      });

  // 3. The others go up one place; beyond the limit the oldest leaves.
  tips_.insert(tips_.begin(), Tip{object, group, text, life});
  // Starts at 1 because the new tip, at index 0, already stands at the base.
  for (size_t place = 1; place < tips_.size(); ++place) MoveToPlace(tips_[place], place);
  while (tips_.size() > kMaxShown) {
    LeaveEarly(tips_.back());
    tips_.pop_back();
  }
}

void GameTips::MoveToPlace(Tip& tip, size_t place) {
  // Ends the move from an earlier push, so that two tweens do not set the height at once; the new
  // one continues from the current height.
  engine::TweenManager::Instance().KillAll(static_cast<const void*>(tip.object));
  engine::Vec2 anchored = engine::RectTransform::Of(tip.object)->AnchoredPosition();
  float y = kPlaceStep * static_cast<float>(place);
  // The lambdas hold a copy of the tip, since inserting into or erasing from tips_ shifts its
  // elements and a reference would go stale.
  engine::DOValue([tip] { return engine::RectTransform::Of(tip.object)->AnchoredPosition().y; },
                  [tip, x = anchored.x](float v) { engine::RectTransform::Of(tip.object)->SetAnchoredPosition({x, v}); },
                  y, kFadeIn)
      .SetUpdate(true)
      .SetTarget(tip.object)
      .SetLink(tip.object);
}

void GameTips::LeaveEarly(Tip& tip) {
  engine::SceneObject* object = tip.object;
  // Stopped first, or the normal life would drive the alpha against this shorter fade. The caller
  // then drops the entry, so the completion step has only the object to destroy.
  tip.life.Kill();
  engine::DOFade(tip.group, 0, kEarlyFade).SetUpdate(true).OnComplete([object] { engine::SceneObject::Destroy(object); });
}

void GameTips::Forget(engine::SceneObject* object) {
  std::erase_if(tips_, [object](const Tip& tip) { return tip.object == object; });
}

}  // namespace NimboFramework
