/*
 * Answers the game's native calls by class and method name and sends results back as bridge
 * messages. Call, CallBool and CallText all run through Dispatch, which picks Ad, Platform or
 * Track and returns one Answer, from which each takes the part it needs. Methods that need the
 * player open a panel on the shared overlay; the reply comes later, from that panel or from a
 * driver command that finds the panel and acts on it. Install has to run first, since it makes the
 * single plugin object that the bridge points to.
 */
#include "app/standin/DesktopPlugin.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/standin/BannerStrip.h"
#include "app/standin/LoginPanel.h"
#include "app/standin/NoticePanel.h"
#include "app/standin/QuitPanel.h"
#include "app/standin/StandInDriver.h"
#include "app/standin/StandInOverlay.h"
#include "app/standin/ToastLayer.h"
#include "app/standin/VideoAdPanel.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/DataDir.h"
#include "engine/util/DeviceInfo.h"
#include "engine/util/Log.h"
#include "engine/util/Md5.h"

namespace standin {

using engine::Json;
using engine::NativeArgs;

namespace {

// The sole owner of the plugin. The bridge gets a raw pointer to the same object, so it has to be
// detached before this is reset.
std::unique_ptr<DesktopPlugin> g_plugin;
constexpr float kNoticeSeconds = 1.5f;

// An argument that was not passed reads as empty text, so callers need no count check of their
// own.
std::string TextArg(const NativeArgs& args, size_t i) { return i < args.size() ? engine::ToString(args[i]) : ""; }

// The integer argument `i`; a text holding a whole number is taken too.
std::optional<int64_t> IntArg(const NativeArgs& args, size_t i) {
  if (i >= args.size()) return std::nullopt;
  if (auto* n = std::get_if<int64_t>(&args[i])) return *n;
  const std::string& s = std::get<std::string>(args[i]);
  char* end = nullptr;
  // "12" leaves end at the closing zero and gives 12; "12x" leaves it at the "x" and gives
  // nothing. Empty text also leaves end at a zero, which is why the next line tests for it
  // separately.
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end) return std::nullopt;
  return v;
}

// %g drops trailing zeros: 15.0f gives "15" and 1.5f gives "1.5".
std::string SecondsText(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// For the paths that put something on screen. Code that only looks for a panel uses
// StandInOverlay::Find, whose result can be null.
StandInOverlay& Overlay() { return StandInOverlay::Get(); }

void Notice(const std::string& text) { Overlay().Toasts().ShowNotice(text, kNoticeSeconds); }

}  // namespace

// ---- installation ---------------------------------------------------------------------------

DesktopPlugin& DesktopPlugin::Install(const StandInOptions& options) {
  // An earlier plugin goes first, along with its panels; otherwise the reset below would destroy
  // it while the bridge still pointed to it.
  Uninstall();
  g_plugin.reset(new DesktopPlugin(options));
  engine::NativeBridge::Instance().SetPlugin(g_plugin.get());
  StandInDriver::Register();
  return *g_plugin;
}

// Does nothing when no plugin is installed, so it can be called twice. The bridge lets go first
// and the object is destroyed last, so no call can reach a plugin that is gone.
void DesktopPlugin::Uninstall() {
  if (!g_plugin) return;
  engine::NativeBridge::Instance().SetPlugin(nullptr);
  if (auto* overlay = StandInOverlay::Find()) engine::SceneObject::DestroyImmediate(overlay->Object());
  g_plugin.reset();
}

DesktopPlugin* DesktopPlugin::Current() { return g_plugin.get(); }

// The order in the body matters: the data folder yields the device id, and both the open id and
// the platform data are derived from that id.
DesktopPlugin::DesktopPlugin(const StandInOptions& options)
    : setting_(StandInSetting::Load()),
      dataDir_(options.dataDir.empty() ? engine::DataDir::Current() : options.dataDir) {
  // Only a positive length overrides the setting; zero or a negative number leaves the loaded
  // value in place.
  if (options.videoSeconds && *options.videoSeconds > 0) setting_.videoSeconds = *options.videoSeconds;
  std::string deviceId = engine::DeviceInfo::DeviceUniqueIdIn(dataDir_);
  openId_ = OpenIdFor(deviceId);
  data_.Load(options.platformDataFile, deviceId);
  analytics_.Open(dataDir_);
  engine::LogInfo("stand-in plugin: platform data " +
                  (options.platformDataFile.empty() ? std::string("in memory (defaults)") : options.platformDataFile) +
                  ", analytics to " + analytics_.Path() + ", videos of " + SecondsText(setting_.videoSeconds) + " s" + (setting_.videoFailsToLoad ? ", videos fail to load" : ""));
}

DesktopPlugin::~DesktopPlugin() = default;

// An MD5 in hex has 32 digits. The first 27 follow the "o", which makes 1 + 27 = 28 characters.
// The result depends on the device id alone, so one device id gives one open id.
std::string DesktopPlugin::OpenIdFor(const std::string& deviceId) {
  // WeChat open ids are 28 characters starting with "o".
  return "o" + engine::Md5Hex("nimbo-wechat-open-id:" + deviceId).substr(0, 27);
}

// ---- the plugin interface -------------------------------------------------------------------

void DesktopPlugin::Call(const std::string& cls, const std::string& method, const NativeArgs& args) {
  Dispatch(cls, method, args);
}

// A method that sets no flag, or one that is not known, answers false.
bool DesktopPlugin::CallBool(const std::string& cls, const std::string& method, const NativeArgs& args) {
  return Dispatch(cls, method, args).flag;
}

// Of the methods here only getData fills the text; the rest answer with an empty one.
std::string DesktopPlugin::CallText(const std::string& cls, const std::string& method, const NativeArgs& args) {
  return Dispatch(cls, method, args).text;
}

DesktopPlugin::Answer DesktopPlugin::Dispatch(const std::string& cls, const std::string& method,
                                              const NativeArgs& args) {
  // Starts with known false, so a class that matches none of the three ends in the same warning as
  // an unknown method of a matching class. The caller still gets the default answer.
  Answer a;
  if (cls == kAdClass) a = Ad(method, args);
  else if (cls == kPlatformClass) a = Platform(method, args);
  else if (cls == kTrackClass) a = Track(method, args);
  if (!a.known)
    engine::LogWarn("stand-in: the plugin has no method " + cls + "." + method +
                    "; it answers the AdManager, PlatformManager and TrackManager classes of com.nimbo.plugin.mgr");
  return a;
}

DesktopPlugin::Answer DesktopPlugin::Ad(const std::string& method, const NativeArgs& args) {
  Answer a;
  // Known is assumed here and taken back by the final else, so a new method needs only its own
  // branch. Platform and Track follow the same pattern.
  a.known = true;
  // Ready is answered even when videoFailsToLoad is set; the failure then shows up in ShowVideo,
  // after the game has asked for the video.
  if (method == "isVideoReady" || method == "isBannerReady") a.flag = true;
  else if (method == "showVideo") ShowVideo(TextArg(args, 0));
  else if (method == "showInterstitial" || method == "showOptimizedInter") ShowAd("interstitial", "Interstitial");
  else if (method == "showVideoInterstitial") ShowAd("interstitial", "VideoInterstitial");
  else if (method == "showNative") ShowAd("native", "Native");
  else if (method == "showSplash" || method == "showHotSplash") ShowPage("splash");
  else if (method == "showBanner") {
    // A repeated showBanner keeps the strip that is already there instead of stacking a second
    // one.
    if (!Overlay().Top<BannerStrip>()) BannerStrip::Open(Overlay());
  } else if (method == "hideBanner") {
    if (auto* b = Overlay().Top<BannerStrip>()) b->Close();
  } else a.known = false;
  return a;
}

DesktopPlugin::Answer DesktopPlugin::Platform(const std::string& method, const NativeArgs& args) {
  Answer a;
  a.known = true;
  if (method == "getData") a.text = data_.Text();
  else if (method == "setData") SetData(args);
  else if (method == "login") Login(IntArg(args, 0).value_or(-1));
  else if (method == "logout") Notice("已退出登录");
  else if (method == "showToast") Overlay().Toasts().ShowToast(TextArg(args, 0), setting_.toastSeconds);
  else if (method == "goComment") GoComment();
  else if (method == "goGameCenter") ShowPage("gameCenter");
  else if (method == "showUserAgreement") ShowPage("agreement");
  else if (method == "showPrivacyPolicy") ShowPage("privacy");
  else if (method == "onBackPressed") BackPressed();
  else if (method == "hideLoadingView") Notice("启动画面已关闭");
  else if (method == "doBilling") {
    std::string product = TextArg(args, 0);
    Notice("模拟支付成功：" + product);
    // The product id goes back exactly as it came in, as the message's text; without an argument
    // it is empty.
    engine::NativeBridge::Instance().SendMessage("PlatformManager", "OnBillingSuccess", product);
  } else a.known = false;
  return a;
}

DesktopPlugin::Answer DesktopPlugin::Track(const std::string& method, const NativeArgs& args) {
  Answer a;
  a.known = true;
  // The result of Append is not passed on: a failed write is reported in the log, and the method
  // still counts as known.
  if (method == "track" || method == "userSet" || method == "userAdd") analytics_.Append(method, TextArg(args, 0));
  else a.known = false;
  return a;
}

void DesktopPlugin::ShowVideo(const std::string& situation) {
  // Tested before the check for a running video, so with this setting each showVideo is answered
  // with OnAdLoadFailed.
  if (setting_.videoFailsToLoad) {
    engine::LogInfo("stand-in: the video for " + situation + " fails to load (videoFailsToLoad is set in StandInSetting)");
    engine::NativeBridge::Instance().SendMessage("AdManager", "OnAdLoadFailed", "Video");
    return;
  }
  if (Overlay().Top<VideoAdPanel>()) {
    engine::LogInfo("stand-in: a video is already playing; showVideo for " + situation + " is ignored");
    return;
  }
  VideoAdPanel::Open(Overlay(), situation, setting_.videoSeconds);
}

// The check goes by kind, not by ad type: "Interstitial" and "VideoInterstitial" share the kind
// "interstitial", so either one blocks the other, while a native ad can open beside them. A
// blocked call sends no OnAdShow.
void DesktopPlugin::ShowAd(const char* kind, const char* adType) {
  if (Overlay().Top<NoticePanel>(kind)) return;  // one ad of a kind at a time
  NoticePanel::Open(Overlay(), kind, adType);
}

// Opens the panel without an ad type, and that is what keeps NoticePanel from sending ad messages
// for these kinds.
void DesktopPlugin::ShowPage(const char* kind) {
  if (Overlay().Top<NoticePanel>(kind)) return;
  NoticePanel::Open(Overlay(), kind);
}

void DesktopPlugin::Login(int64_t type) {
  if (type != 1) {
    engine::LogWarn("stand-in: login type " + std::to_string(type) +
                    " is not offered on this platform (1 is WeChat); no answer is sent");
    Notice("暂不支持该登录方式");
    return;
  }
  // A second login while the card is up leaves that card in place, so one card gives at most one
  // OnLogin.
  if (!Overlay().Top<LoginPanel>()) LoginPanel::Open(Overlay(), openId_);
}

void DesktopPlugin::GoComment() {
  // A second call while away would open another store page and push another Pause, so it is
  // dropped.
  if (Away()) return;
  // 1. The game goes to the background, and the store page is on screen.
  auto* store = NoticePanel::Open(Overlay(), "store");
  engine::Input::Instance().PushAppEvent(engine::AppEvent::Pause);
  // 2. A few real seconds later the player comes back.
  Overlay().DelayCall(
      setting_.awaySeconds,
      [store] {
        // This timer is what takes the page away: BuildAway gives it no button, and CloseByPlayer
        // refuses the kind "store". Each Pause above is paired with the Resume pushed here.
        store->Close();
        engine::Input::Instance().PushAppEvent(engine::AppEvent::Resume);
      },
      true);
}

// Finds the topmost panel that is not the banner and turns the key into that panel's own refusal
// or close. With only the banner open, top stays null and the quit question appears. A video
// matches none of the casts, and a store page is refused inside CloseByPlayer, so in both cases
// the key has no effect.
void DesktopPlugin::BackPressed() {
  auto open = Overlay().OpenPanels();
  StandInPanel* top = nullptr;
  for (auto it = open.rbegin(); it != open.rend() && !top; ++it)
    if ((*it)->Kind() != "banner") top = *it;
  if (!top) {
    QuitPanel::Open(Overlay());
  } else if (auto* quit = dynamic_cast<QuitPanel*>(top)) {
    quit->Cancel();
  } else if (auto* login = dynamic_cast<LoginPanel*>(top)) {
    login->Refuse();
  } else if (auto* notice = dynamic_cast<NoticePanel*>(top)) {
    notice->CloseByPlayer();
  }
}

void DesktopPlugin::SetData(const NativeArgs& args) {
  // Checked before args[1] is read below; arguments beyond the second are ignored.
  if (args.size() < 2) {
    engine::LogWarn("stand-in: setData needs a key and a value; it got " + std::to_string(args.size()) +
                    " argument(s) and stores nothing");
    return;
  }
  // The argument's type is kept: the integer 5 is stored as the number 5, the text "5" as a
  // string.
  Json value;
  if (auto* n = std::get_if<int64_t>(&args[1])) value = *n;
  else value = std::get<std::string>(args[1]);
  data_.Set(TextArg(args, 0), value);
}

// ---- answers to the dialogs -----------------------------------------------------------------

namespace {

// Returns null both when there is no overlay and when no such panel is on it, so callers have one
// case to test. The kind matters for NoticePanel, where one class serves several kinds.
template <class T>
T* Showing(const char* kind = nullptr) {
  auto* overlay = StandInOverlay::Find();
  return overlay ? overlay->Top<T>(kind) : nullptr;
}

// The one answer of every dialog command: the dialog of kind T on top does `act`, or the command
// fails with `missing` (what to do to open it).
template <class T, class Act>
bool AnswerDialog(std::string& error, const char* missing, Act act) {
  // On success the error text is left untouched, so callers must go by the returned bool. True
  // means the dialog was found and its action was called.
  T* panel = Showing<T>();
  if (panel == nullptr) {
    error = missing;
    return false;
  }
  act(*panel);
  return true;
}

constexpr const char* kNoVideo = "no video is showing; the game starts one with AdManager.showVideo";
constexpr const char* kNoLogin = "no login card is showing; the game opens it with PlatformManager.login type 1";
constexpr const char* kNoQuit = "the quit question is not showing; the back key opens it (PlatformManager.onBackPressed)";

}  // namespace

bool DesktopPlugin::WatchVideo(std::string& error) {
  return AnswerDialog<VideoAdPanel>(error, kNoVideo, [](VideoAdPanel& v) { v.Watch(); });
}

bool DesktopPlugin::CloseVideo(std::string& error) {
  return AnswerDialog<VideoAdPanel>(error, kNoVideo, [](VideoAdPanel& v) { v.CloseEarly(); });
}

// Runs the same Allow as the button on the card, so the game receives the same OnLogin either way.
bool DesktopPlugin::ConfirmLogin(std::string& error) {
  return AnswerDialog<LoginPanel>(error, kNoLogin, [](LoginPanel& l) { l.Allow(); });
}

bool DesktopPlugin::RefuseLogin(std::string& error) {
  return AnswerDialog<LoginPanel>(error, kNoLogin, [](LoginPanel& l) { l.Refuse(); });
}

// Walks from the topmost panel down and closes the first closable NoticePanel. Other panels are
// passed over, so unlike the back key this reaches a page that lies under a video or a login card.
// The store page is skipped because it is not closable.
bool DesktopPlugin::CloseOverlay(std::string& error) {
  auto* overlay = StandInOverlay::Find();
  if (overlay) {
    auto open = overlay->OpenPanels();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (auto* n = dynamic_cast<NoticePanel*>(*it); n && n->Closable()) {
        n->CloseByPlayer();
        return true;
      }
  }
  error = "no interstitial, native ad, splash, agreement, privacy or game-centre page is showing";
  return false;
}

bool DesktopPlugin::ConfirmQuit(std::string& error) {
  return AnswerDialog<QuitPanel>(error, kNoQuit, [](QuitPanel& q) { q.Quit(); });
}

bool DesktopPlugin::CancelQuit(std::string& error) {
  return AnswerDialog<QuitPanel>(error, kNoQuit, [](QuitPanel& q) { q.Cancel(); });
}

bool DesktopPlugin::UpdatePlatformData(const Json& members, std::string& error) {
  // Checked before anything is merged, so a rejected call leaves the data as it was and sends no
  // message.
  if (!members.is_object()) {
    error = std::string("the platform data members must be a JSON object, not ") + engine::JsonTypeName(members);
    return false;
  }
  // Merging comes first because the message carries the whole object, which must already hold the
  // new members.
  data_.Merge(members);
  engine::NativeBridge::Instance().SendMessage("PlatformManager", "OnUpdateData", data_.Text());
  return true;
}

// ---- state ----------------------------------------------------------------------------------

bool DesktopPlugin::Away() const { return Showing<NoticePanel>("store") != nullptr; }

// Reading has a side effect: it empties the lists of toasts and notices. Each key is written on
// every call, with null, zero, false or an empty array where there is no overlay or video, so a
// script can rely on the keys being there.
Json DesktopPlugin::DumpSection() {
  Json d = Json::object();
  auto* overlay = StandInOverlay::Find();
  // The banner stays for good; the overlays are what can be closed.
  Json overlays = Json::array();
  bool banner = false;
  if (overlay)
    for (StandInPanel* p : overlay->OpenPanels()) {
      if (p->Kind() == "banner") banner = true;
      else overlays.push_back(p->Kind());
    }
  d["overlays"] = std::move(overlays);
  d["banner"] = banner;
  auto list = [](std::vector<std::string> texts) {
    Json a = Json::array();
    for (auto& t : texts) a.push_back(t);
    return a;
  };
  // Turns an absent text into JSON null, which keeps "no toast" apart from a toast with empty
  // text.
  auto onScreen = [](const std::optional<std::string>& t) { return t ? Json(*t) : Json(); };
  // Take hands over the texts gathered since the last reading, so a second dump straight after
  // lists none of them again; toastCount is read without taking anything.
  d["toasts"] = overlay ? list(overlay->Toasts().TakeToasts()) : Json::array();
  d["toastOnScreen"] = overlay ? onScreen(overlay->Toasts().ToastOnScreen()) : Json();
  d["toastCount"] = overlay ? overlay->Toasts().ToastCount() : 0;
  d["lastToast"] = overlay && overlay->Toasts().ToastCount() ? Json(overlay->Toasts().LastToast()) : Json();
  d["notices"] = overlay ? list(overlay->Toasts().TakeNotices()) : Json::array();
  auto* video = Showing<VideoAdPanel>();
  // Rounded to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
  d["videoCountdown"] = video ? Json(std::round(double(video->Remaining()) * 1000) / 1000) : Json();
  d["videoSituation"] = video ? Json(video->Situation()) : Json();
  d["away"] = Away();
  d["platformData"] = data_.Object();
  d["analyticsLines"] = analytics_.LineCount();
  return d;
}

}  // namespace standin
