#include "app/standin/ToastLayer.h"

#include <algorithm>

#include "app/standin/StandInUi.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace standin {

using namespace engine;

namespace {
constexpr Color kPillColor = Color::FromRgb(0x24242e);  // opaque: the round ends overlap the middle
constexpr float kMaxTextWidth = 600;
}  // namespace

ToastLayer::Pill ToastLayer::MakePill(const std::string& name, float fontSize, Vec2 anchor, Vec2 offset) {
  Pill p;
  p.root = StandInUi::Element(name, Object(), {0, 0}, {200, fontSize * 2.4f});
  StandInUi::Pin(p.root, anchor, offset);
  p.left = StandInUi::Picture("Left", p.root, "pill_end", {}, {}, kPillColor);
  p.middle = StandInUi::Picture("Middle", p.root, "", {}, {}, kPillColor);
  p.right = StandInUi::Picture("Right", p.root, "pill_end", {}, {}, kPillColor);
  for (Image* part : {p.left, p.middle, p.right}) part->SetRaycastTarget(false);
  p.label = StandInUi::Label("Text", p.root, "", fontSize, Color::White(), {0, 0}, {kMaxTextWidth, fontSize * 2});
  p.root->SetActive(false);
  return p;
}

void ToastLayer::Show(Pill& pill, const std::string& text, float seconds) {
  // 1. The text, wrapped at the widest a pill may be; the pill fits around it.
  pill.label->SetText(text);
  RectTransform::Of(pill.label->Object())->SetSizeDelta({kMaxTextWidth, 10});
  Vec2 size = pill.label->PreferredSize();
  float fontSize = pill.label->FontSize();
  float height = std::max(fontSize * 2.2f, size.y + fontSize * 1.1f);
  float middle = std::min(kMaxTextWidth, std::max(size.x, fontSize)) + fontSize * 0.6f;
  RectTransform::Of(pill.label->Object())->SetSizeDelta({kMaxTextWidth, height});
  RectTransform::Of(pill.root)->SetSizeDelta({middle + height, height});
  auto place = [](Image* part, float x, float w, float h) {
    auto* rt = RectTransform::Of(part->Object());
    rt->SetAnchoredPosition({x, 0});
    rt->SetSizeDelta({w, h});
  };
  place(pill.left, -middle / 2, height, height);
  place(pill.middle, 0, middle, height);
  place(pill.right, middle / 2, height, height);
  // 2. On screen until its time is over.
  pill.root->SetActive(true);
  StopRoutine(pill.hide);
  SceneObject* root = pill.root;
  pill.hide = DelayCall(seconds, [root] { root->SetActive(false); }, true);
}

void ToastLayer::ShowToast(const std::string& text, float seconds) {
  if (!toast_.root) toast_ = MakePill("Toast", 30, {0.5f, 0.5f}, {0, -400});
  toastsShown_.push_back(text);
  ++toastCount_;
  lastToast_ = text;
  Show(toast_, text, seconds);
}

void ToastLayer::ShowNotice(const std::string& text, float seconds) {
  if (!notice_.root) notice_ = MakePill("Notice", 24, {0.5f, 1}, {0, -70});
  noticesShown_.push_back(text);
  Show(notice_, text, seconds);
}

std::optional<std::string> ToastLayer::OnScreen(const Pill& pill) {
  if (!pill.root || !pill.root->ActiveInHierarchy()) return std::nullopt;
  return pill.label->GetText();
}

std::vector<std::string> ToastLayer::Take(std::vector<std::string>& list) {
  std::vector<std::string> out;
  out.swap(list);
  return out;
}

}  // namespace standin
