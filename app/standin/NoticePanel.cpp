#include "app/standin/NoticePanel.h"

#include "app/standin/StandInOverlay.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace standin {

using namespace engine;

namespace {
constexpr const char* kCloseHandler = "OnStandInOverlayClose";

// Plain "Interstitial", like any type not named here, gets the general title.
const char* AdTitle(const std::string& adType) {
  if (adType == "VideoInterstitial") return "视频插屏广告";
  if (adType == "Native") return "原生广告";
  return "插屏广告";
}
}  // namespace

NoticePanel* NoticePanel::Open(StandInOverlay& overlay, const std::string& kind, const std::string& adType) {
  auto* o = UiKit::Fill(UiKit::Element("Notice_" + kind, overlay.Object(), {0, 0}, {0, 0}));
  // The kind is fixed at construction; Closable and the lookups by kind depend on it.
  auto* p = o->AddComponent<NoticePanel>(kind);
  // Kept so that the close message names the same type as the open message; empty means that
  // neither is sent.
  p->adType_ = adType;
  if (kind == "interstitial" || kind == "native") {
    p->BuildAd(AdTitle(adType));
  } else if (kind == "splash") {
    p->BuildSplash();
  } else if (kind == "agreement") {
    p->BuildPage("用户协议",
                 "欢迎使用 Nimbo Blocks！\n\n这里是用户协议页面（桌面模拟）。在手机上，这一页由渠道插件打开，"
                 "写明你在游戏中的权利与义务、虚拟奖励与提现的规则。",
                 "我知道了");
  } else if (kind == "privacy") {
    p->BuildPage("隐私政策",
                 "我们重视你的隐私。\n\n这里是隐私政策页面（桌面模拟）。在手机上，这一页写明游戏收集哪些信息"
                 "（设备标识、昵称与头像），以及如何使用和保护它们。",
                 "我知道了");
  } else if (kind == "gameCenter") {
    p->BuildPage("游戏中心", "这里是渠道的游戏中心（桌面模拟）。\n\n在手机上，玩家会在这里看到更多游戏和福利。",
                 "返回游戏");
  } else {  // "store"
    p->BuildAway();
  }
  overlay.Place(p);
  // Sent last, when the panel is built and placed, so the game hears of an ad that is already up.
  if (!adType.empty()) NativeBridge::Instance().SendMessage("AdManager", "OnAdShow", adType);
  return p;
}

void NoticePanel::BuildAd(const std::string& title) {
  SceneObject* o = Object();
  UiKit::Backdrop(o, Color(0, 0, 0, 0.7f));
  auto* card = UiKit::Picture("Card", o, {0, 0}, {600, 840}, "art/standin/interstitial_card.svg")->Object();
  UiKit::Picture("Tag", card, {-238, 370}, {84, 40}, "art/standin/ad_tag.svg")->SetRaycastTarget(false);
  UiKit::Label("TagText", card, {-238, 371}, {84, 40}, "广告", 22, Color::White());
  UiKit::Label("Title", card, {0, 250}, {540, 80}, title, 54, Color::White(), true);
  UiKit::Label("Body", card, {0, 180}, {540, 50}, "Nimbo Blocks（模拟广告）", 30, Color::FromRgb(0xfff1d6));
  UiKit::Label("Slogan", card, {0, -250}, {540, 60}, "点消方块 · 天天领红包", 36, Color::White(), true);
  UiKit::MakeButton("Close", card, {262, 382}, {68, 68}, "art/standin/close_x.svg", Color::White(), kCloseHandler, {}, [this] { CloseByPlayer(); });
}

void NoticePanel::BuildSplash() {
  SceneObject* o = Object();
  UiKit::Backdrop(o, Color::FromRgb(0x1d2b64));
  UiKit::Picture("Art", o, {0, 0}, {720, 1280}, "art/standin/splash.svg")->SetRaycastTarget(false);
  UiKit::Label("Title", o, {0, 180}, {640, 110}, "开屏广告", 72, Color::White(), true);
  UiKit::Label("Body", o, {0, 90}, {640, 60}, "Nimbo Blocks · 欢迎回来", 34, Color::FromRgb(0xdfe6ff));
  // The position given here is provisional; the Pin below moves the button to the top right
  // corner, 28 units in from the side and 36 down.
  auto* skip = UiKit::MakeButton("Close", o, {0, 0}, {150, 70}, "art/standin/close_pill.svg", Color::White(), kCloseHandler, {"跳过", 29.4f, Color::White(), true}, [this] { CloseByPlayer(); });
  UiKit::Pin(skip->Object(), {1, 1}, {-28, -36});
}

void NoticePanel::BuildPage(const std::string& title, const std::string& body, const std::string& closeLabel) {
  SceneObject* o = Object();
  UiKit::Backdrop(o, Color(0, 0, 0, 0.6f));
  auto* card = UiKit::Picture("Card", o, {0, 0}, {600, 820}, "art/standin/dialog_tall.svg")->Object();
  UiKit::Label("Title", card, {0, 330}, {520, 70}, title, 44, Color::FromRgb(0x1a1a1a), true);
  auto* text = UiKit::Label("Body", card, {0, 40}, {500, 440}, body, 28, Color::FromRgb(0x444444));
  text->SetAlignment(TextAlign::Left);
  text->SetVerticalAlignment(TextVAlign::Top);
  // An empty label means a page without a button; the three pages opened above all pass one.
  if (!closeLabel.empty())
    UiKit::MakeButton("Close", card, {0, -310}, {224, 88}, "art/standin/button_green.svg", Color::White(), kCloseHandler, {closeLabel, 37, Color::White(), true}, [this] { CloseByPlayer(); });
}

// Has no close button on purpose: the page stands for the time the player is out of the game, and
// DesktopPlugin::GoComment ends it after the set delay.
void NoticePanel::BuildAway() {
  SceneObject* o = Object();
  UiKit::Backdrop(o, Color(0, 0, 0, 0.75f));
  auto* card = UiKit::Picture("Card", o, {0, 0}, {560, 360}, "art/standin/dialog_small.svg")->Object();
  UiKit::Label("Title", card, {0, 110}, {500, 70}, "应用商店", 40, Color::FromRgb(0x1a1a1a), true);
  UiKit::Label("Body", card, {0, 36}, {480, 90}, "你已离开游戏，正在为 Nimbo Blocks 写评价（桌面模拟）", 28, Color::FromRgb(0x444444));
  UiKit::Label("Back", card, {0, -90}, {480, 50}, "几秒后自动返回游戏…", 28, Color::FromRgb(0x07b155));
}

void NoticePanel::CloseByPlayer() {
  // Stops a second close from sending OnAdClose again, and keeps the back key from ending the
  // store page early, before its Resume is due.
  if (!IsOpen() || !Closable()) return;
  // The panel closes before the message goes out, so a new ad of the same kind that the game asks
  // for in reply is not blocked by this one.
  Close();
  if (!adType_.empty()) NativeBridge::Instance().SendMessage("AdManager", "OnAdClose", adType_);
}

}  // namespace standin
