#include "app/standin/LoginPanel.h"

#include "app/standin/StandInOverlay.h"
#include "app/standin/StandInUi.h"
#include "app/standin/ToastLayer.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace standin {

using namespace engine;

LoginPanel* LoginPanel::Open(StandInOverlay& overlay, const std::string& openId) {
  auto* o = StandInUi::Fill("Login", overlay.Object());
  auto* p = o->AddComponent<LoginPanel>();
  p->openId_ = openId;
  p->Build();
  overlay.Place(p);
  return p;
}

void LoginPanel::Build() {
  SceneObject* o = Object();
  StandInUi::Backdrop(o, Color(0, 0, 0, 0.6f));
  auto* card = StandInUi::Picture("Card", o, "login_card", {0, 0}, {600, 640})->Object();
  StandInUi::Picture("Logo", card, "wechat_logo", {0, 206}, {128, 128})->SetRaycastTarget(false);
  StandInUi::Label("Title", card, "微信登录", 44, Color::FromRgb(0x1a1a1a), {0, 78}, {520, 64}, true);
  StandInUi::Label("Body", card, "Nimbo Blocks 申请获得以下权限：", 28, Color::FromRgb(0x555555), {0, 2},
                   {520, 44});
  StandInUi::Label("Scope", card, "· 获得你的公开信息（昵称、头像）", 28, Color::FromRgb(0x333333), {0, -46},
                   {520, 44});
  StandInUi::MakeButton("Refuse", card, "button_grey", "拒绝", Color::FromRgb(0x444444), {-132, -200}, {224, 88},
                        "OnStandInLoginRefuse", [this] { Refuse(); });
  StandInUi::MakeButton("Allow", card, "button_green", "允许", Color::White(), {132, -200}, {224, 88},
                        "OnStandInLoginAllow", [this] { Allow(); });
}

void LoginPanel::Allow() {
  if (!IsOpen()) return;
  Close();
  Json answer = Json::object();
  answer["type"] = 1;
  answer["id"] = openId_;
  NativeBridge::Instance().SendMessage("PlatformManager", "OnLogin", DumpJson(answer));
  if (auto* overlay = StandInOverlay::Find()) overlay->Toasts().ShowNotice("微信登录成功", 1.5f);
}

void LoginPanel::Refuse() {
  if (!IsOpen()) return;
  Close();
  if (auto* overlay = StandInOverlay::Find()) overlay->Toasts().ShowNotice("已拒绝微信登录", 1.5f);
}

}  // namespace standin
