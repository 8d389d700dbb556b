/*
 * Guards the paying path of the cash-reward popups and builds their common look. A subclass hands
 * its reward action to ShowRewardVideo, which runs it only for the opening that asked; the action
 * ends in CreditOnce, which marks the opening as paid, credits and closes. The opening number and
 * the credited flag carry this rule, and OnEnableProc renews both each time the popup opens.
 */
#include "game/rewards/RedRewardPopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "backend/GwDataManager.h"
#include "framework/platform/AdManager.h"
#include "game/rewards/UIGetRedAnim.h"
#include "game/data/GameTrack.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

// The counter is what tells a late video report from a current one. If opening 1 asks for a video,
// closes, and the popup reopens as 2, the report still carries 1 and is dropped, although the
// credited flag is false again.
void RedRewardPopup::OnEnableProc() {
  // A new opening: its reward is still to be taken.
  ++_opening;
  _credited = false;
}

// ---- video ----

void RedRewardPopup::ShowRewardVideo(const std::string& situation, std::function<void()> reward) {
  if (_credited) return;
  // Copied into the callback by value, since _opening may have moved on by the time the video
  // reports.
  const int opening = _opening;
  NimboFramework::AdManager::Instance().ShowVideo(situation, [this, opening, reward = std::move(reward)] {
    // Only for the opening that asked, while it is open and has not paid.
    if (opening != _opening || _credited || !Object()->ActiveInHierarchy() || IsClosing()) return;
    reward();
  });
}

// ---- credit ----

void RedRewardPopup::Credit(int32_t amount) {
  // 1. The balance, saved at once and uploaded.
  if (Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance()) gw->CreditCash(amount);
  // 2. The won-amount animation.
  if (UIGetRedAnim* anim = UIGetRedAnim::Instance()) anim->Show(amount);
  // 3. The balance to analytics.
  GameTrack::UpdateRedBalance();
}

// The flag is set before Credit runs, so a call that comes back here during the credit finds it
// set and pays nothing. Close comes last, after the balance and the animation have been started.
void RedRewardPopup::CreditOnce(int32_t amount) {
  if (_credited) return;
  _credited = true;
  Credit(amount);
  Close();
}

// ---- the envelope template ----

engine::SceneObject* RedRewardPopup::BuildEnvelope(engine::SceneObject& root, const std::string& title,
                                                   const std::string& videoCaption, engine::Text** amount,
                                                   engine::Button** videoButton) {
  engine::RectTransform::Of(&root);
  root.AddComponent<engine::CanvasGroup>();
  // 1. The backdrop: dims the game and takes its presses.
  engine::UiKit::Panel("Shade", &root, {0, 0}, {1400, 2400}, engine::Color(0.04f, 0.03f, 0.16f, 0.72f));
  // 2. Light rays behind the envelope.
  engine::UiKit::Picture("Rays", &root, {0, 60}, {760, 760}, "art/popups/rays.svg", engine::Color::Clear())
      ->SetRaycastTarget(false);
  // 3. The envelope, its title on the flap and the amount under the seal.
  engine::Image* envelope = engine::UiKit::Picture("Envelope", &root, {0, 60}, {420, 537}, "art/popups/redpacket.svg",
                                               engine::Color::FromRgb(0xd8262e));
  engine::SceneObject* e = envelope->Object();
  engine::Text* t = engine::UiKit::Label("Title", e, {0, 170}, {380, 60}, title, 40, engine::Color::FromRgb(0xfff1a8));
  t->SetWrap(false);
  // This is a copy of the label's style, so the changes reach the label only through SetStyle.
  engine::TextStyle style = t->Style();
  style.bold = true;
  style.outline = 2;
  style.outlineColor = engine::Color::FromRgb(0x7a1018);
  t->SetStyle(style);
  *amount = engine::UiKit::Label("AmountLabel", e, {0, -130}, {380, 90}, "0元", 66, engine::Color::FromRgb(0xffd23f));
  (*amount)->SetWrap(false);
  // Read again from the amount label, so the title's settings, such as its font size, are not
  // carried over to it.
  style = (*amount)->Style();
  style.bold = true;
  style.outline = 3;
  style.outlineColor = engine::Color::FromRgb(0x7a1018);
  (*amount)->SetStyle(style);
  // 4. The video button under the envelope.
  engine::Button* video = engine::UiKit::MakeButton("VideoBtn", e, {0, -345}, {360, 110}, "art/ui/btn_yellow.svg", Palette::kGold, "", {videoCaption, 38, engine::Color::FromRgb(0x7a3a00)});
  if (auto* label = video->Object()->GetComponentInChildren<engine::Text>()) {
    // Shifts the caption to the right to make room for the video icon on the left of the button.
    engine::RectTransform::Of(label->Object())->SetAnchoredPosition({28, 2});
    engine::TextStyle s = label->Style();
    s.bold = true;
    label->SetStyle(s);
  }
  engine::UiKit::Picture("VideoIcon", video->Object(), {-118, 2}, {52, 39}, "art/ui/icon_video.svg", engine::Color::White())
      ->SetRaycastTarget(false);
  *videoButton = video;
  return e;
}

// With no picture and a clear colour, only the caption is visible. The handler is passed on as a
// name; StartRedPopup adds the actual callback to onClick itself.
engine::Button* RedRewardPopup::BuildLink(engine::SceneObject* envelope, const std::string& name,
                                          const std::string& handler, const std::string& caption, engine::Text** label) {
  engine::Button* link = engine::UiKit::MakeButton(name, envelope, {0, -445}, {300, 60}, "", engine::Color::Clear(), handler, {caption, 32, engine::Color::FromRgb(0xe6ddff)});
  engine::Text* text = link->Object()->GetComponentInChildren<engine::Text>();
  // Callers that never change the caption may pass null for label.
  if (label != nullptr) *label = text;
  return link;
}

}  // namespace NimboBlocks
