/*
 * Shows the login card over a dimmed full-screen backdrop and turns the player's choice into an
 * answer. Open builds the card and places it on the overlay; the buttons, the back key and the
 * driver's commands then all end in Allow or Refuse. Both close the card first, and only Allow
 * sends a message to the game.
 */
#include "app/standin/LoginPanel.h"

#include "app/standin/StandInOverlay.h"
#include "app/standin/ToastLayer.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace standin {

using namespace engine;

LoginPanel* LoginPanel::Open(StandInOverlay& overlay, const std::string& openId) {
  auto* o = UiKit::Fill(UiKit::Element("Login", overlay.Object(), {0, 0}, {0, 0}));
  auto* p = o->AddComponent<LoginPanel>();
  p->openId_ = openId;
  p->Build();
  overlay.Place(p);
  return p;
}

void LoginPanel::Build() {
  SceneObject* o = Object();
  UiKit::Backdrop(o, Color(0, 0, 0, 0.6f));
  auto* card = UiKit::Picture("Card", o, {0, 0}, {600, 640}, "art/standin/login_card.svg")->Object();
  UiKit::Picture("Logo", card, {0, 206}, {128, 128}, "art/standin/wechat_logo.svg")->SetRaycastTarget(false);
  UiKit::Label("Title", card, {0, 78}, {520, 64}, "微信登录", 44, Color::FromRgb(0x1a1a1a), true);
  UiKit::Label("Body", card, {0, 2}, {520, 44}, "Nimbo Blocks 申请获得以下权限：", 28, Color::FromRgb(0x555555));
  UiKit::Label("Scope", card, {0, -46}, {520, 44}, "· 获得你的公开信息（昵称、头像）", 28, Color::FromRgb(0x333333));
  UiKit::MakeButton("Refuse", card, {-132, -200}, {224, 88}, "art/standin/button_grey.svg", Color::White(), "OnStandInLoginRefuse", {"拒绝", 37, Color::FromRgb(0x444444), true}, [this] { Refuse(); });
  UiKit::MakeButton("Allow", card, {132, -200}, {224, 88}, "art/standin/button_green.svg", Color::White(), "OnStandInLoginAllow", {"允许", 37, Color::White(), true}, [this] { Allow(); });
}

void LoginPanel::Allow() {
  // A card that is already closed answers nothing, so a second press or a late driver command
  // cannot send OnLogin twice.
  if (!IsOpen()) return;
  Close();
  Json answer = Json::object();
  // The same number that DesktopPlugin::Login accepts for this card.
  answer["type"] = 1;
  answer["id"] = openId_;
  NativeBridge::Instance().SendMessage("PlatformManager", "OnLogin", DumpJson(answer));
  if (auto* overlay = StandInOverlay::Find()) overlay->Toasts().ShowNotice("微信登录成功", 1.5f);
}

// Sends nothing over the bridge; the notice is the only sign of the refusal.
void LoginPanel::Refuse() {
  if (!IsOpen()) return;
  Close();
  if (auto* overlay = StandInOverlay::Find()) overlay->Toasts().ShowNotice("已拒绝微信登录", 1.5f);
}

}  // namespace standin
