// The stand-in's screens drawn for real (off-screen device) over a stand-in game scene: each one
// is a picture that covers the game, and it is gone again when answered. The PNG files go to the
// test's own folder, or to $NIMBO_STANDIN_SHOTS when that is set (to look at them).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/standin/DesktopPlugin.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Time.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using standin::DesktopPlugin;

// Judges a plugin screen by the share of pixels it changes against a picture of the bare game. The
// clock is manual, so the number of frames run fixes how far a screen has got.
class StandInScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-standin-shot-XXXXXX";
    dir = mkdtemp(tmpl);
    const char* shots = std::getenv("NIMBO_STANDIN_SHOTS");
    // An empty variable counts as unset. The fallback folder is removed in TearDown, so pictures
    // last only when the variable names another one.
    shotDir = shots && *shots ? shots : dir;
    Time::Reset();
    Input::Instance().Reset();
    EngineOptions opts;
    opts.device = DeviceKind::Offscreen;
    opts.manualClock = true;
    // 540 by 960 has the same 9:16 shape as the 7.2 by 12.8 background.
    opts.windowSize = {540, 960};
    std::string error;
    ASSERT_TRUE(Engine::Instance().Init(opts, error)) << error;
    InstallEngineServices();
    BuildGameScene();
    standin::StandInOptions o;
    o.dataDir = dir;
    DesktopPlugin::Install(o);
  }
  // Undoes SetUp from the last step to the first: the plugin goes while the services and the
  // engine it runs on are still up.
  void TearDown() override {
    DesktopPlugin::Uninstall();
    UninstallEngineServices();
    Engine::Instance().Shutdown();
    Time::Reset();
    std::filesystem::remove_all(dir);
  }

  // A game-like scene: a camera, a background, a row of blocks and a popup of its own.
  static void BuildGameScene() {
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->background = Color::FromRgb(0x2b3a7a);
    auto* bg = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->SetSprite("art/sample/background.svg");
    bg->SetSize({7.2f, 12.8f});
    // Puts the background below the blocks, which are given no order of their own.
    bg->SetSortingOrder(-10);
    const char* blocks[] = {"blue", "green", "orange", "red", "purple"};
    for (int i = 0; i < 5; ++i) {
      auto* b = SceneObject::Create(std::string("Block") + blocks[i]);
      // The centres run from -2.6 to 2.6 in steps of 1.3. With blocks 1.15 wide that leaves gaps
      // of 0.15 and a row from -3.175 to 3.175, inside the background's 3.6 to each side.
      b->SetLocalPosition({-2.6f + 1.3f * i, -1.5f, 0});
      auto* s = b->AddComponent<SpriteRenderer>();
      s->SetSprite(std::string("art/blocks/") + blocks[i] + ".svg");
      s->SetSize({1.15f, 1.15f});
    }
    auto* canvas = SceneObject::Create("Canvas");
    RectTransform::Of(canvas);
    canvas->AddComponent<Canvas>()->SetSortingOrder(100);
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
    auto* title = SceneObject::Create("Title", canvas);
    RectTransform::Of(title)->SetSizeDelta({640, 100});
    RectTransform::Of(title)->SetAnchoredPosition({0, 420});
    auto* t = title->AddComponent<Text>();
    t->SetFontSize(52);
    t->SetText("第3关  目标 2000 分");
  }

  // Draws a frame and returns its pixels; also saves them as `name`.png.
  std::vector<uint8_t> Shot(const std::string& name) {
    Engine::Instance().ForceRedraw();
    Engine::Instance().RunFrame();
    std::string error;
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(SaveScreenshot(*Engine::Instance().Device(), shotDir + "/" + name + ".png", error)) << error;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(Engine::Instance().Device()->ReadPixels(px, w, h));
    // Kept in the fixture for IsMostlyBlank, which needs the size of the picture taken last.
    width = w;
    height = h;
    return px;
  }
  // The share of pixels that differ between two frames.
  static double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Frames that cannot be compared count as unchanged, so a screen that should cover the game
    // then fails its minimum share.
    if (a.size() != b.size() || a.empty()) return 0;
    size_t n = 0;
    // Four bytes a pixel, with the fourth left out of the comparison. The differences of the other
    // three are added: 10, 8 and 6 make 24 and still count as equal, 25 does not, which lets
    // slight shading differences pass.
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) ++n;
    return double(n) / double(a.size() / 4);
  }
  static Json Command(const std::string& line) {
    auto r = ParseJson(HeadlessDriver::Instance().ExecuteLine(line));
    return r ? *r : Json();
  }

  std::string dir, shotDir;
  int width = 0, height = 0;
};

TEST_F(StandInScreenshotTest, EachScreenCoversTheGameAndGoesWhenAnswered) {
  auto game = Shot("standin-game");
  // A blank base picture would make the later shares meaningless, so the test stops here.
  ASSERT_FALSE(IsMostlyBlank(game, width, height));
  struct Case {
    const char* name;
    const char* cls;
    const char* method;
    NativeArgs args;
    const char* answer;
    double minChanged;  // the share of the screen a screen changes at least
  };
  const Case cases[] = {
      {"standin-video", DesktopPlugin::kAdClass, "showVideo", {std::string("LevelRed")}, "closeVideo", 0.8},
      {"standin-login", DesktopPlugin::kPlatformClass, "login", {int64_t{1}}, "refuseLogin", 0.6},
      {"standin-interstitial", DesktopPlugin::kAdClass, "showInterstitial", {std::string("UI_Setting")},
       "closeOverlay", 0.6},
      {"standin-splash", DesktopPlugin::kAdClass, "showHotSplash", {}, "closeOverlay", 0.8},
      {"standin-agreement", DesktopPlugin::kPlatformClass, "showUserAgreement", {}, "closeOverlay", 0.6},
      {"standin-quit", DesktopPlugin::kPlatformClass, "onBackPressed", {}, "cancelQuit", 0.6},
  };
  // The cases share one running game and one base picture, so a screen that did not go away would
  // also spoil the case after it.
  for (const Case& c : cases) {
    NativeBridge::Instance().CallStatic(c.cls, c.method, c.args);
    for (int i = 0; i < 30; ++i) Engine::Instance().RunFrame();  // half a second in
    auto shown = Shot(c.name);
    EXPECT_FALSE(IsMostlyBlank(shown, width, height)) << c.name;
    EXPECT_GE(Changed(game, shown), c.minChanged) << c.name;
    Json r = Command(std::string(R"({"cmd":")") + c.answer + "\"}");
    EXPECT_EQ(r["ok"], true) << c.name << " " << r;
    // At 30 frames to half a second this is 2 seconds.
    for (int i = 0; i < 120; ++i) Engine::Instance().RunFrame();  // a notice it left has gone
    // 0.01 of a 540 by 960 picture is about 5,184 pixels.
    EXPECT_LT(Changed(game, Shot(std::string(c.name) + "-after")), 0.01) << c.name;
  }
}

TEST_F(StandInScreenshotTest, TheBannerAndAToastLeaveTheGameVisible) {
  auto game = Shot("standin-game");
  NativeBridge::Instance().CallStatic(DesktopPlugin::kAdClass, "showBanner", {int64_t{0}});
  NativeBridge::Instance().CallStatic(DesktopPlugin::kPlatformClass, "showToast", {std::string("道具数量不足")});
  NativeBridge::Instance().CallStatic(DesktopPlugin::kPlatformClass, "hideLoadingView");
  Engine::Instance().RunFrame();
  double changed = Changed(game, Shot("standin-banner-toast"));
  // The lower bound shows that something was drawn at all, the upper one that more than 70 percent
  // of the picture is left as it was.
  EXPECT_GT(changed, 0.05);
  EXPECT_LT(changed, 0.3);
}

}  // namespace
