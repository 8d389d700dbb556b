/*
 * Runs the withdrawal screen: the balance, the identity or login button, and one row per tier. On
 * enabling it subscribes, uploads the best score and fills itself from the data already held; the
 * player-data event later refills the same views through the same Update methods. A WeChat login
 * passes through OnLogin, which stores the id and asks the backend to bind it. The rows handle
 * their own withdrawals; this class only creates, refills or replaces them. The builder at the end
 * wires the labels and containers that these methods use without null checks.
 */
#include "game/rewards/WithdrawPopup.h"

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwHttpResponseEvent.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/UpdateManager.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/ResManager.h"
#include "framework/res/TemplateRegistration.h"
#include "framework/time/WebRequestManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/RedFormat.h"
#include "game/rewards/UIWithdrawItem.h"
#include "game/rewards/WithdrawRecordPopup.h"
#include "game/rewards/WithdrawRulePopup.h"
#include "game/data/GameTrack.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using Gwnet::GwDataManager;

void WithdrawPopup::OnEnableProc() {
  PopupBase::OnEnableProc();
  // 1. The login, the player data and the once-per-second balance.
  NimboFramework::PlatformEvent::loginEvent.Add(this, &WithdrawPopup::OnLogin);
  // Subscribed before any request leaves here, so an answer cannot arrive with nobody listening.
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Add(this, &WithdrawPopup::OnGetPlayerData);
  NimboFramework::UpdateManager::Instance().AddEvent(this, &WithdrawPopup::UpdateAmount);
  // 2. The best score, which the tiers' score limits are checked against.
  Gwnet::GwHttpRequest::RequestUploadData("maxlevel", engine::Json(UserDataManager::Instance().data.bestScore), false);
  // 3.
  UpdateAmount();
  UpdateUserInfo();
  // Run on each enabling, so a popup shown again also picks up tiers that changed while it was
  // disabled.
  UpdateItems();
  // 4.
  GameTrack::OpenWithdrawUI();
}

void WithdrawPopup::OnDisableProc() {
  // The events are static and outlive the popup, so a listener left here would still be called
  // afterwards.
  NimboFramework::PlatformEvent::loginEvent.Remove(this, &WithdrawPopup::OnLogin);
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Remove(this, &WithdrawPopup::OnGetPlayerData);
  if (auto* tick = NimboFramework::UpdateManager::TryInstance()) tick->RemoveEvent(this, &WithdrawPopup::UpdateAmount);
}

void WithdrawPopup::StartProc() {
  // The login is asked for without a WeChat login, except on the "OPPO" channel.
  const bool askLogin = !UserDataManager::Instance().isLoginWx() && NimboFramework::PlatformDataHelper::GetChannel() != "OPPO";
  // Either the login button or the identity shows, never both, as they occupy the same place in
  // the layout. On the "OPPO" channel the identity shows even without a login.
  loginBtn->SetActive(askLogin);
  userInfoRoot->SetActive(!askLogin);
}

void WithdrawPopup::OnPopAnimEnd() {
  // The interstitial waits for the end of the opening animation and depends on the configured
  // switch; with it off, no ad is requested from here.
  if (GameConfigManager::Instance().data.adCtrl.withdrawInterSwitch)
    NimboFramework::AdManager::Instance().ShowOptimizedInter("UI_Withdraw");
}

void WithdrawPopup::UpdateAmount() { amountLabel->SetText(RedFormat::YuanSpaced(GwDataManager::Instance().data.totalCash)); }

void WithdrawPopup::UpdateUserInfo() {
  const Gwnet::GwUserData& user = GwDataManager::Instance().data;
  // 1. The name.
  nameLabel->SetText(user.nickname);
  // 2. The picture once loaded.
  if (_avatarTex) {
    // Once a picture is held, avatarUrl is not consulted again, so the repeated refreshes cause no
    // further downloads.
    avatarImage->SetTexture(_avatarTex);
    return;
  }
  // 3. Otherwise loaded now; a failed load leaves the image as it is.
  NimboFramework::WebRequestManager::Instance().LoadTexture(user.avatarUrl, [this](const NimboFramework::WebImage& image) {
    // Texture id 0 marks the failed load. _avatarTex stays empty then, so the next UpdateUserInfo
    // tries again.
    if (image.textureId == 0) return;
    _avatarTex = engine::Texture{image.textureId, image.width, image.height};
    avatarImage->SetTexture(_avatarTex);
  });
}

void WithdrawPopup::UpdateItems() {
  const size_t tiers = GwDataManager::Instance().withdrawConfigs.size();
  // 1. The same number of tiers: the items stay, filled again from the fresh tiers.
  if (tiers == _items.size()) {
    // Keeping the rows also keeps each one's _sentAt: player data arriving while a withdrawal is
    // pending must not reopen the button for a second request. Zero tiers with zero rows end here
    // too, with nothing to do.
    for (size_t id = 0; id < tiers; ++id) _items[id]->Init(static_cast<int>(id));
    return;
  }
  // 2. Away with the old items.
  for (UIWithdrawItem* item : _items) engine::SceneObject::Destroy(item->Object());
  // The pointers are dropped together with the objects, so no later refresh reaches a destroyed
  // row.
  _items.clear();
  // 3. One item per tier.
  for (size_t id = 0; id < tiers; ++id) {
    auto* item = NimboFramework::ResManager::Instance()->CreateEntity<UIWithdrawItem>(UIWithdrawItem::kTemplate, content);
    // Leaves fewer rows than tiers, so the sizes differ and the next UpdateItems starts over: with
    // 5 tiers and a failure at the third, 2 rows remain until then.
    if (item == nullptr) return;
    item->Object()->SetLocalPosition({0, 0, 0});
    item->Object()->SetLocalScale({1, 1, 1});
    item->Init(static_cast<int>(id));
    _items.push_back(item);
  }
}

// The event's payload is ignored; the views read GwDataManager, which has to be up to date before
// the event is raised.
void WithdrawPopup::OnGetPlayerData(const engine::Json& /*obj*/) {
  UpdateAmount();
  UpdateUserInfo();
  UpdateItems();
}

void WithdrawPopup::OnLogin(NimboFramework::LoginType t, const std::string& openId) {
  // The event carries the type of login; only a WeChat id may be stored and bound here.
  if (t != NimboFramework::LoginType::WECHAT) return;
  // Stored first: RequestBindWx takes no argument, so the id has to be in the shared data by then.
  GwDataManager::Instance().data.openId = openId;
  Gwnet::GwHttpRequest::RequestBindWx();
  loginBtn->SetActive(false);
  userInfoRoot->SetActive(true);
  UpdateAmount();
  // Shows the name known so far; a newer one appears with the next player data.
  UpdateUserInfo();
}

void WithdrawPopup::OnClickLogin() { NimboFramework::PlatformManager::Instance().Login(NimboFramework::LoginType::WECHAT); }

void WithdrawPopup::OnClickRule() { NimboFramework::PopupManager::Instance().Show<WithdrawRulePopup>(); }

void WithdrawPopup::OnClickRecord() { NimboFramework::PopupManager::Instance().Show<WithdrawRecordPopup>(); }

// Builds the frame and returns the body, to which the caller attaches its content in the body's
// own coordinates. The close button keeps the raw popup pointer, so the popup has to live as long
// as the panel.
engine::SceneObject* WithdrawPopup::BuildTallPanel(engine::SceneObject& root, NimboFramework::PopupBase* popup,
                                                  const std::string& title) {
  engine::RectTransform::Of(&root);
  root.AddComponent<engine::CanvasGroup>();
  engine::UiKit::Panel("Shade", &root, {0, 0}, {1400, 2400}, engine::Color(0.04f, 0.03f, 0.16f, 0.58f));
  engine::SceneObject* body =
      engine::UiKit::Picture("Body", &root, {0, -10}, {640, 1040}, "art/popups/panel_tall.svg", Palette::kCream)->Object();
  engine::Text* label = engine::UiKit::Label("Title", body, {0, 468}, {380, 80}, title, 44, engine::Color::White());
  engine::TextStyle style = label->Style();
  style.bold = true;
  style.outline = 2;
  style.outlineColor = engine::Color::FromRgb(0x8e1a4a);
  label->SetStyle(style);
  engine::UiKit::MakeButton("CloseBtn", body, {282, 468}, {64, 64}, "art/ui/btn_close.svg", engine::Color::FromRgb(0xe8407a),
                            "ClickClose", {}, [popup] { popup->ClickClose(); });
  return body;
}

namespace {

void BuildWithdrawPopup(engine::SceneObject& root) {
  auto* popup = root.AddComponent<WithdrawPopup>();
  engine::SceneObject* body = WithdrawPopup::BuildTallPanel(root, popup, "提现");
  // The balance card, with the identity (or the login) under it.
  engine::Image* card = engine::UiKit::Picture("BalanceCard", body, {0, 300}, {560, 200}, "art/popups/balance_card.svg",
                                           engine::Color::FromRgb(0xd8262e));
  card->SetRaycastTarget(false);
  engine::UiKit::Label("BalanceTitle", card->Object(), {-110, 45}, {300, 40}, "我的余额", 28, engine::Color::FromRgb(0xffe6c2))
      ->SetAlignment(engine::TextAlign::Left);
  popup->amountLabel = engine::UiKit::Label("AmountLabel", card->Object(), {-90, -20}, {340, 80}, " 0元", 60, engine::Color::FromRgb(0xffd23f));
  popup->amountLabel->SetAlignment(engine::TextAlign::Left);
  popup->amountLabel->SetWrap(false);
  engine::TextStyle style = popup->amountLabel->Style();
  style.bold = true;
  popup->amountLabel->SetStyle(style);
  engine::SceneObject* info = engine::UiKit::Element("UserInfoRoot", body, {0, 158}, {560, 70});
  popup->avatarImage = engine::UiKit::Picture("AvatarImage", info, {-240, 0}, {64, 64}, "art/game/avatar_default.svg", Palette::kOrange);
  popup->avatarImage->SetRaycastTarget(false);
  engine::UiKit::Picture("AvatarFrame", info, {-240, 0}, {72, 72}, "art/game/avatar_frame.svg", engine::Color::Clear())->SetRaycastTarget(false);
  popup->nameLabel = engine::UiKit::Label("NameLabel", info, {-20, 0}, {360, 44}, "", 30, engine::Color::FromRgb(0x4a2f7a));
  popup->nameLabel->SetAlignment(engine::TextAlign::Left);
  popup->nameLabel->SetWrap(false);
  engine::UiKit::Picture("WxIcon", info, {230, 0}, {48, 42}, "art/ui/icon_chat.svg", Palette::kGreen)->SetRaycastTarget(false);
  popup->userInfoRoot = info;
  engine::Button* login = engine::UiKit::MakeButton("LoginBtn", body, {0, 158}, {400, 92}, "art/ui/btn_wechat.svg", Palette::kGreen, "OnClickLogin", {"微信登录", 34, engine::Color::White()});
  if (auto* label = login->Object()->GetComponentInChildren<engine::Text>()) engine::RectTransform::Of(label->Object())->SetAnchoredPosition({36, 2});
  login->onClick.Add([popup] { popup->OnClickLogin(); });
  popup->loginBtn = login->Object();
  // The tiers, top to bottom.
  engine::SceneObject* list = engine::UiKit::Element("Content", body, {0, 100}, {560, 600});
  engine::RectTransform* rt = engine::RectTransform::Of(list);
  // With the pivot on the top edge, y 100 is where the first row begins, and the list grows
  // downwards. Five rows of 104 with gaps of 8 take 552 of the 600 units.
  rt->SetPivot({0.5f, 1});
  auto* layout = list->AddComponent<engine::LayoutGroup>();
  layout->SetDirection(engine::LayoutDirection::Vertical);
  layout->SetSpacing(8);
  // The container keeps its 600 units however many rows it gets.
  layout->SetFitContent(false);
  popup->content = list;
  // The rules and the history.
  engine::Button* rule = engine::UiKit::MakeButton("RuleBtn", body, {-140, -440}, {180, 64}, "art/ui/btn_pill.svg", engine::Color::FromRgb(0x7f6fe0), "OnClickRule", {"提现规则", 28, engine::Color::White()});
  rule->onClick.Add([popup] { popup->OnClickRule(); });
  engine::Button* record = engine::UiKit::MakeButton("RecordBtn", body, {140, -440}, {180, 64}, "art/ui/btn_pill.svg", engine::Color::FromRgb(0x7f6fe0), "OnClickRecord", {"提现记录", 28, engine::Color::White()});
  record->onClick.Add([popup] { popup->OnClickRecord(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(WithdrawPopup, BuildWithdrawPopup);

}  // namespace NimboBlocks
