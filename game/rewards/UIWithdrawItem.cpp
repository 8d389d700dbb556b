/*
 * Drives one tier row: Init copies the tier's config, then each tick redraws the button state and
 * the video bar from the live player record. A tap runs the checks and may send a withdrawal,
 * whose answer comes back through backend events. _sentAt links the two halves: set when a request
 * goes out, cleared by success or by the request's end, and otherwise expiring by time. Rows share
 * the events, so a success is matched by tier id.
 */
#include "game/rewards/UIWithdrawItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/GwServerManager.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/UpdateManager.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/TemplateRegistration.h"
#include "framework/ui/GameTips.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/WithdrawSuccessAnimPopup.h"
#include "game/data/GameTrack.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using Gwnet::GwDataManager;

namespace {

// The tier id as the decimal integer the withdrawal sends; none when it is not one.
std::optional<int> TierId(const std::string& id) {
  int value = 0;
  const char* end = id.data() + id.size();
  auto [ptr, ec] = std::from_chars(id.data(), end, value);
  // from_chars accepts neither leading spaces nor a plus sign and stops at the first non-digit:
  // "12" gives 12, "12a" leaves ptr short of end and gives none, and a number too large for int
  // sets ec.
  if (ec != std::errc() || ptr != end || id.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string UIWithdrawItem::AmountText(int cash) { return RedFormat::YuanText(cash); }

float UIWithdrawItem::Fraction(int videoNum, int previousLimit, int limit) {
  if (limit <= previousLimit) return 1.0f;
  // With a previous limit of 10, a limit of 30 and 19 videos this is 9 / 20 = 0.45; 8 videos count
  // as 0, and 35 are capped at 1 below.
  const float f = static_cast<float>(std::max(0, videoNum - previousLimit)) / static_cast<float>(limit - previousLimit);
  return std::min(f, 1.0f);
}

void UIWithdrawItem::Init(int id) {
  _index = id;
  GwDataManager* gw = &GwDataManager::Instance();
  // A position outside the list gets a default config instead of an out-of-range read. The tier is
  // a copy, so new backend configs reach the row only through another Init.
  _config = id >= 0 && id < static_cast<int>(gw->withdrawConfigs.size()) ? gw->withdrawConfigs[size_t(id)] : Gwnet::GwWithdrawConfig{};
  amountLabel->SetText(AmountText(_config.cash));
  RefreshButton();
  RefreshSlider();
}

void UIWithdrawItem::RefreshButton() {
  // The tick can come between OnEnable and Init, when there is no tier to ask about yet.
  if (_index < 0) return;
  const int s = GwDataManager::Instance().GetWithdrawStatus(_index);
  // The three flags test one status value, so two can never show together; a status other than 1,
  // -1 or 0 hides all three.
  withdrawBtn->SetActive(s == 1);
  withdrawGrayBtn->SetActive(s == -1);
  completeTag->SetActive(s == 0);
}

void UIWithdrawItem::RefreshSlider() {
  if (_index < 0) return;
  GwDataManager* gw = &GwDataManager::Instance();
  // The limit before this tier is looked up live, while the tier's own comes from the copy taken
  // at Init. The first row asks for position -1.
  const float fraction = Fraction(gw->data.videoNum, gw->GetWithdrawVideoLimit(_index - 1), _config.videoNumLimit);
  adSlider->SetValueWithoutNotify(fraction);
  // Rounded to the nearest whole number, so 299 of 300 videos already reads 100%; OnClickGet
  // compares the counts themselves, not this figure.
  progressLabel->SetText(std::to_string(static_cast<int>(std::lround(fraction * 100))) + "%");
}

void UIWithdrawItem::OnClickGet() {
  GwDataManager* gw = &GwDataManager::Instance();
  UserDataManager* user = &UserDataManager::Instance();
  // 1. Available and enough videos.
  if (gw->GetWithdrawStatus(_index) == 1 && gw->data.videoNum >= _config.videoNumLimit) {
    if (gw->data.loginDay < _config.loginDayLimit) {
      NimboFramework::GameTips::PopTips("登录天数不足" + std::to_string(_config.loginDayLimit) + "天");
    } else if (user->data.bestScore >= _config.levelLimit) {
      if (user->isLoginWx()) {
        // One request at a time: a quick second tap waits for the answer (or the time-out).
        const std::optional<int> id = TierId(_config.id);
        const double now = engine::Time::unscaledTime();
        // A request sent at 100 s blocks further taps until 110 s unless an answer clears _sentAt
        // sooner. An id that is no integer sends nothing.
        if (id && (_sentAt < 0 || now - _sentAt >= kResendAfter)) {
          // Set before the request goes out, so an answer delivered during the call would not have
          // its reset overwritten.
          _sentAt = now;
          Gwnet::GwHttpRequest::RequestWithdraw(*id);
        }
      } else {
        NimboFramework::PlatformManager::Instance().Login(NimboFramework::LoginType::WECHAT);
      }
    } else {
      NimboFramework::GameTips::PopTips("最高分未达到" + std::to_string(_config.levelLimit) + "分");
    }
    return;
  }
  // 2. Not enough videos (or the tier is not available).
  NimboFramework::GameTips::PopTips("观看红包视频次数不够");
}

void UIWithdrawItem::OnWithdrawSuccess(int id) {
  // The event reaches each enabled row; only the one whose tier was paid may go on, or the popup
  // and the tracking would run once per row.
  const std::optional<int> mine = TierId(_config.id);
  if (!mine || *mine != id) return;
  _sentAt = -1;
  Gwnet::GwHttpRequest::RequestPlayerData();
  NimboFramework::PopupManager::Instance().Show<WithdrawSuccessAnimPopup>();
  GameTrack::UpdateRedBalance();
  GameTrack::UpdateTotalPay();
  GameTrack::GetCash(id);
}

// Clears the wait after a failure as well as a success. The tier is not looked at, so the end of
// one withdrawal frees each enabled row. The closing quote and the trailing space keep longer
// action names that start with "withdraw" from matching.
void UIWithdrawItem::OnRequestEnd(const std::string& text) {
  // The backend client's line for every request that ended names its action.
  if (text.find("action:\"withdraw\"") != std::string::npos || text.find("action:withdraw ") != std::string::npos) _sentAt = -1;
}

void UIWithdrawItem::OnEnable() {
  Gwnet::GwHttpResponseEvent::onWithdrawSuccess.Add(this, &UIWithdrawItem::OnWithdrawSuccess);
  Gwnet::GwServerManager::requestCallback.Add(this, &UIWithdrawItem::OnRequestEnd);
  NimboFramework::UpdateManager::Instance().AddEvent(this, &UIWithdrawItem::RefreshSlider);
  NimboFramework::UpdateManager::Instance().AddEvent(this, &UIWithdrawItem::RefreshButton);
}

void UIWithdrawItem::OnDisable() {
  Gwnet::GwHttpResponseEvent::onWithdrawSuccess.Remove(this, &UIWithdrawItem::OnWithdrawSuccess);
  Gwnet::GwServerManager::requestCallback.Remove(this, &UIWithdrawItem::OnRequestEnd);
  if (auto* tick = NimboFramework::UpdateManager::TryInstance()) tick->RemoveEvent(this, &UIWithdrawItem::RefreshSlider);
  if (auto* tick = NimboFramework::UpdateManager::TryInstance()) tick->RemoveEvent(this, &UIWithdrawItem::RefreshButton);
}

namespace {

// One tier row: the red amount badge at the left, the video bar in the middle, the button at
// the right.
void BuildUIWithdrawItem(engine::SceneObject& root) {
  engine::RectTransform::Of(&root)->SetSizeDelta({560, 104});
  auto* item = root.AddComponent<UIWithdrawItem>();
  engine::UiKit::Picture("Row", &root, {0, 0}, {560, 104}, "art/ui/list_row.svg", Palette::kCream)->SetRaycastTarget(false);
  engine::Image* badge = engine::UiKit::Picture("Badge", &root, {-205, 0}, {118, 82}, "art/ui/tier_badge.svg", engine::Color::FromRgb(0xd8262e));
  badge->SetRaycastTarget(false);
  item->amountLabel = engine::UiKit::Label("AmountLabel", badge->Object(), {0, 0}, {118, 60}, "0元", 34, engine::Color::FromRgb(0xffd23f));
  item->amountLabel->SetWrap(false);
  engine::TextStyle s = item->amountLabel->Style();
  s.bold = true;
  item->amountLabel->SetStyle(s);
  // The bar of the videos watched towards the tier.
  engine::UiKit::Label("VideoTitle", &root, {-40, 22}, {180, 32}, "观看视频", 22, engine::Color::FromRgb(0x4a2f7a))
      ->SetAlignment(engine::TextAlign::Left);
  item->progressLabel = engine::UiKit::Label("ProgressLabel", &root, {60, 22}, {80, 32}, "0%", 22, engine::Color::FromRgb(0xe8407a));
  item->progressLabel->SetWrap(false);
  engine::Image* track = engine::UiKit::Picture("AdSlider", &root, {-10, -16}, {220, 22}, "art/ui/slider_track.svg",
                                            engine::Color::FromRgb(0xc4c4d4));
  track->SetRaycastTarget(false);
  auto* slider = track->Object()->AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  engine::Image* fill = engine::UiKit::Picture("Fill", track->Object(), {0, 0}, {216, 18}, "art/ui/slider_fill.svg", Palette::kGold);
  fill->SetImageType(engine::ImageType::Filled);
  fill->SetRaycastTarget(false);
  slider->SetFillRect(engine::RectTransform::Of(fill->Object()));
  item->adSlider = slider;
  // The three states of the button.
  engine::Button* get = engine::UiKit::MakeButton("WithdrawBtn", &root, {200, 0}, {132, 60}, "art/ui/btn_green.svg", Palette::kGreen, "OnClickGet", {"提现", 28, engine::Color::White()});
  get->onClick.Add([item] { item->OnClickGet(); });
  item->withdrawBtn = get->Object();
  engine::Button* gray = engine::UiKit::MakeButton("WithdrawGrayBtn", &root, {200, 0}, {132, 60}, "art/ui/btn_grey.svg", engine::Color::FromRgb(0xa0a0b6), "OnClickGet", {"未达成", 26, engine::Color::White()});
  // The grey button runs the same checks: with the status at -1 they fall through to the toast
  // about videos, so a locked tier still answers a tap.
  gray->onClick.Add([item] { item->OnClickGet(); });
  item->withdrawGrayBtn = gray->Object();
  engine::Text* done = engine::UiKit::Label("CompleteTag", &root, {200, 0}, {132, 60}, "已提现", 28, engine::Color::FromRgb(0x6e6e86));
  item->completeTag = done->Object();
  item->withdrawBtn->SetActive(false);
  item->completeTag->SetActive(false);
}

}  // namespace

NIMBO_TEMPLATE(UIWithdrawItem, BuildUIWithdrawItem);

}  // namespace NimboBlocks
