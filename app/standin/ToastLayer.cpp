/*
 * Shows short texts in two reusable pills, one for toasts and one for notices. Each pill is made
 * at its first text, then refitted and shown again by Show, which also restarts its hide timer.
 * Every text is also recorded in a list that Take empties.
 */
#include "app/standin/ToastLayer.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace standin {

using namespace engine;

namespace {
constexpr Color kPillColor = Color::FromRgb(0x24242e);  // without the pill art
constexpr float kMaxTextWidth = 600;
}  // namespace

ToastLayer::Pill ToastLayer::MakePill(const std::string& name, float fontSize, Vec2 anchor, Vec2 offset) {
  Pill p;
  p.look = UiKit::MakePill(name, Object(), fontSize, kPillColor);
  UiKit::Pin(p.look.root, anchor, offset);
  // A new pill stays hidden until Show has fitted it to a text.
  p.look.root->SetActive(false);
  return p;
}

void ToastLayer::Show(Pill& pill, const std::string& text, float seconds) {
  // 1. The text, wrapped at the widest a pill may be; the pill fits around it.
  const float fontSize = pill.look.label->FontSize();
  // The sizes scale with the font: a toast at 30 passes 42 and 66, a notice at 24 passes 33.6 and
  // 52.8.
  UiKit::FitPill(pill.look, text, fontSize * 1.4f, kMaxTextWidth, fontSize * 2.2f);
  // 2. On screen until its time is over.
  pill.look.root->SetActive(true);
  // The old timer must go first. With a toast at 0 s and another at 1.5 s, both for 2 s, it would
  // hide the second at 2 s instead of 3.5 s.
  StopRoutine(pill.hide);
  SceneObject* root = pill.look.root;
  pill.hide = DelayCall(seconds, [root] { root->SetActive(false); }, true);
}

void ToastLayer::ShowToast(const std::string& text, float seconds) {
  if (!toast_.look.root) toast_ = MakePill("Toast", 30, {0.5f, 0.5f}, {0, -400});
  toastsShown_.push_back(text);
  ++toastCount_;
  lastToast_ = text;
  Show(toast_, text, seconds);
}

void ToastLayer::ShowNotice(const std::string& text, float seconds) {
  if (!notice_.look.root) notice_ = MakePill("Notice", 24, {0.5f, 1}, {0, -70});
  noticesShown_.push_back(text);
  Show(notice_, text, seconds);
}

std::optional<std::string> ToastLayer::OnScreen(const Pill& pill) {
  // The root is null until the first text of this kind.
  if (!pill.look.root || !pill.look.root->ActiveInHierarchy()) return std::nullopt;
  return pill.look.label->GetText();
}

std::vector<std::string> ToastLayer::Take(std::vector<std::string>& list) {
  std::vector<std::string> out;
  // The swap leaves the member list empty, so each text is handed out once.
  out.swap(list);
  return out;
}

}  // namespace standin
