/*
 * Plays a simulated video advertisement as a timed panel and reports its outcome to the game
 * through the native bridge. Open builds and places the panel, then enables updates; each Update
 * redraws it from the time elapsed since start_. The run ends either in Watch, when the time is
 * up, or in CloseEarly, from the close button. Both stop the updates and close the panel before
 * they send messages.
 */
#include "app/standin/VideoAdPanel.h"

#include <algorithm>
#include <cmath>

#include "app/standin/StandInOverlay.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace standin {

using namespace engine;

namespace {
constexpr float kBarWidth = 520;
// The resting centre, picture size, drift radius and drift speed of one light on the card.
struct Bubble {
  Vec2 centre;
  float size, radius, speed;
};
constexpr Bubble kBubbles[3] = {{{-170, 250}, 220, 40, 0.9f}, {{190, -120}, 260, 50, 0.7f}, {{-120, -330}, 160, 30, 1.3f}};
}  // namespace

VideoAdPanel* VideoAdPanel::Open(StandInOverlay& overlay, const std::string& situation, float seconds) {
  auto* o = UiKit::Fill(UiKit::Element("Video", overlay.Object(), {0, 0}, {0, 0}));
  auto* p = o->AddComponent<VideoAdPanel>();
  p->situation_ = situation;
  p->seconds_ = seconds;
  p->start_ = Time::unscaledTime();
  p->Build();
  overlay.Place(p);
  // Draws the starting state at once, so the countdown is not blank before the first Update. It
  // needs the elements that Build made.
  p->Refresh(0);
  p->SetUpdateEnabled(true);
  return p;
}

void VideoAdPanel::Build() {
  SceneObject* o = Object();
  // 1. Everything under the video is hidden and out of reach.
  UiKit::Backdrop(o, Color::FromRgb(0x06060c));
  // 2. The card, with soft lights drifting over it.
  auto* card = UiKit::Picture("Card", o, {0, 0}, {660, 1040}, "art/standin/video_card.svg")->Object();
  for (int i = 0; i < 3; ++i) {
    auto* b = UiKit::Picture("Light" + std::to_string(i), card, kBubbles[i].centre, {kBubbles[i].size, kBubbles[i].size}, "art/standin/video_light.svg");
    b->SetRaycastTarget(false);
    bubbles_[i] = b->Object();
  }
  UiKit::Picture("Tag", card, {-262, 480}, {84, 40}, "art/standin/ad_tag.svg")->SetRaycastTarget(false);
  UiKit::Label("TagText", card, {-262, 481}, {84, 40}, "广告", 22, Color::White());
  UiKit::Label("Title", card, {0, 340}, {600, 100}, "广告视频", 72, Color::White());
  UiKit::Label("Subtitle", card, {0, 262}, {600, 50}, "Nimbo Blocks · 消除方块赢红包", 30, Color::FromRgb(0xfff1d6));
  // 3. The countdown: a ring with the seconds left in it.
  ring_ = UiKit::Picture("Ring", card, {0, 10}, {320, 320}, "art/standin/countdown_ring.svg");
  ring_->SetRaycastTarget(false);
  countdown_ = UiKit::Label("Countdown", card, {0, 14}, {300, 200}, "", 150, Color::White(), true);
  UiKit::Label("Caption", card, {0, -210}, {600, 60}, "秒后可领取奖励", 34, Color::White());
  // 4. The progress bar.
  UiKit::Picture("Track", card, {0, -390}, {kBarWidth, 14}, "", Color(1, 1, 1, 0.25f))->SetRaycastTarget(false);
  progress_ = UiKit::Picture("Progress", card, {0, -390}, {kBarWidth, 14}, "", Color::FromRgb(0xffe27a));
  // A filled image lets Refresh show progress through the fill amount, without resizing the bar.
  progress_->SetImageType(ImageType::Filled);
  progress_->SetRaycastTarget(false);
  UiKit::Label("Hint", card, {0, -440}, {600, 44}, "提前关闭将无法获得奖励", 26, Color(1, 1, 1, 0.75f));
  // 5. The close control, at once, in the top-right corner of the screen.
  auto* close = UiKit::MakeButton("Close", o, {0, 0}, {170, 76}, "art/standin/close_pill.svg", Color::White(), "OnStandInVideoClose", {"关闭", 31.9f, Color::White(), true}, [this] { CloseEarly(); });
  // The button hangs on the full-screen object, not the card, so this pins it to the screen's
  // corner and replaces the {0, 0} given above.
  UiKit::Pin(close->Object(), {1, 1}, {-28, -36});
}

float VideoAdPanel::Remaining() const {
  return std::max(0.f, seconds_ - static_cast<float>(Time::unscaledTime() - start_));
}

void VideoAdPanel::Refresh(float elapsed) {
  float left = std::max(0.f, seconds_ - elapsed);
  // Rounds up, so 3.75 s left shows 4 and 0 appears only at the end. The small margin keeps
  // rounding noise from adding a second: 4.00005 shows 4, not 5.
  int whole = static_cast<int>(std::ceil(left - 1e-4f));
  if (whole != shown_) {
    shown_ = whole;
    countdown_->SetText(std::to_string(whole));
  }
  // A video of zero length counts as complete, which avoids a division by zero.
  progress_->SetFillAmount(seconds_ > 0 ? elapsed / seconds_ : 1);
  for (int i = 0; i < 3; ++i) {
    const Bubble& b = kBubbles[i];
    // The 2.1 step per light keeps the three out of phase. At elapsed 0, light 0 has t = 0 and
    // sits at {-130, 250}, its centre plus the radius of 40 along x.
    float t = elapsed * b.speed + i * 2.1f;
    RectTransform::Of(bubbles_[i])->SetAnchoredPosition({b.centre.x + b.radius * std::cos(t), b.centre.y + b.radius * std::sin(t * 0.8f)});
  }
  float beat = elapsed - std::floor(elapsed);  // a small pulse of the ring on each second
  // The ring starts each second at scale 1.06 and is back to 1 after a quarter of it; 0.1 s in,
  // the scale is 1.036.
  float s = 1 + 0.06f * std::max(0.f, 1 - beat * 4);
  ring_->Object()->SetLocalScale({s, s, 1});
}

void VideoAdPanel::Update() {
  if (!IsOpen()) return;
  float elapsed = static_cast<float>(Time::unscaledTime() - start_);
  Refresh(elapsed);
  // The same margin as in Refresh, so the video ends when the countdown reaches 0.
  if (elapsed >= seconds_ - 1e-4f) Watch();
}

void VideoAdPanel::Watch() {
  // Once the panel is closed, a further Watch or CloseEarly returns here or at its own check, so a
  // video reports one outcome.
  if (!IsOpen()) return;
  SetUpdateEnabled(false);
  Close();
  auto& bridge = NativeBridge::Instance();
  bridge.SendMessage("AdManager", "OnAdShow", "Video");
  bridge.SendMessage("AdManager", "OnAdShowEnd", "Video");
  bridge.SendMessage("AdManager", "OnAdClose", "Video");
}

void VideoAdPanel::CloseEarly() {
  if (!IsOpen()) return;
  SetUpdateEnabled(false);
  Close();
  // An early close sends OnAdClose alone; the missing OnAdShow and OnAdShowEnd set it apart from a
  // watched video.
  NativeBridge::Instance().SendMessage("AdManager", "OnAdClose", "Video");
}

}  // namespace standin
