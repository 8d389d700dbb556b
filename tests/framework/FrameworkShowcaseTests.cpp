// The framework at work on a real (off-screen) screen with the desktop stand-in plugin: a popup
// with an opening animation and one without, a toast, a rewarded video watched to its end and
// one closed early. Each step is checked and photographed; set NIMBO_SHOTS_DIR to keep the
// pictures.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/standin/DesktopPlugin.h"
#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Time.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/platform/AdHelper.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformManager.h"
#include "framework/popup/PopupBase.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/ResManager.h"
#include "framework/ui/GameTips.h"

using namespace NimboFramework;
namespace fs = std::filesystem;

namespace {

// ---- two popups: one opens with an animation, one at once ----

struct ShowcaseLog {
  int animEnds = 0, closes = 0;
};
ShowcaseLog g_log;

class ShowcaseAnimatedPopup : public PopupBase {
 protected:
  void OnPopAnimEnd() override { ++g_log.animEnds; }
  void OnClose() override {
    PopupBase::OnClose();
    ++g_log.closes;
  }
};

class ShowcasePlainPopup : public PopupBase {
 protected:
  void OnPopAnimEnd() override { ++g_log.animEnds; }
};

void BuildPanel(engine::SceneObject& root, const std::string& title, const std::string& body) {
  engine::SceneObject* panel =
      engine::UiKit::Picture("Panel", &root, {0, 0}, {600, 560}, "art/popups/panel.svg", engine::Color::White())->Object();
  engine::UiKit::Label("Title", panel, {0, 200}, {520, 90}, title, 46, engine::Color::FromRgb(0x7a3b00));
  engine::UiKit::Label("Body", panel, {0, 0}, {520, 90}, body, 34, engine::Color::FromRgb(0x5a4a6a));
}

void BuildAnimated(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>();
  BuildPanel(root, "恭喜过关！", "有开场动画的弹窗");
  root.AddComponent<engine::Animator>(engine::MakePopupController(0.3f, 0.2f));
  root.AddComponent<ShowcaseAnimatedPopup>();
}

void BuildPlain(engine::SceneObject& root) {
  root.AddComponent<engine::RectTransform>();
  BuildPanel(root, "设置", "没有动画，立刻打开");
  root.AddComponent<ShowcasePlainPopup>();
}


// ---- the fixture: an off-screen screen, the services and the stand-in ----

class FrameworkShowcase : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = {};
    engine::Time::Reset();
    // Registered for these tests only: other suites of this program count the catalogue.
    ResManager::Instance()->RegisterTemplate("ShowcaseAnimatedPopup", BuildAnimated);
    ResManager::Instance()->RegisterTemplate("ShowcasePlainPopup", BuildPlain);
    char tmpl[] = "/tmp/nimbo-showcase-XXXXXX";
    dir_ = mkdtemp(tmpl);
    const char* keep = std::getenv("NIMBO_SHOTS_DIR");
    shots_ = keep && *keep ? keep : dir_;
    std::string error;
    engine::EngineOptions o;
    o.device = engine::DeviceKind::Offscreen;
    o.manualClock = true;
    o.windowSize = {360, 640};
    ASSERT_TRUE(engine::Engine::Instance().Init(o, error)) << error;
    engine::SaveStore::Open(dir_);
    engine::InstallEngineServices();
    standin::StandInOptions so;
    so.dataDir = dir_;
    so.videoSeconds = 2.f;
    standin::DesktopPlugin::Install(so);
    PlatformManager::Instance().Init();
    AdManager::Instance().Init(std::make_unique<AdHelper>());
    auto* cam = engine::SceneObject::Create("Main Camera");
    cam->AddComponent<engine::Camera>()->background = engine::Color::FromRgb(0x2b3a7a);
    auto* bg = engine::SceneObject::Create("Block");
    auto* s = bg->AddComponent<engine::SpriteRenderer>();
    s->SetSprite("art/blocks/orange.svg");
    s->SetSize({3, 3});
  }
  void TearDown() override {
    standin::DesktopPlugin::Uninstall();
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    ResManager::Instance()->UnregisterTemplate("ShowcaseAnimatedPopup");
    ResManager::Instance()->UnregisterTemplate("ShowcasePlainPopup");
    engine::SaveStore::CloseDefault();
    if (shots_ == dir_) fs::remove_all(dir_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Instance().RunFrame();
  }
  void Shot(const std::string& name) {
    std::string error, file = shots_ + "/showcase-" + name + ".png";
    auto* dev = engine::Engine::Instance().Device();
    ASSERT_TRUE(engine::SaveScreenshot(*dev, file, error)) << error;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->ReadPixels(rgba, w, h));
    EXPECT_FALSE(engine::IsMostlyBlank(rgba, w, h)) << name;
  }
  engine::Json Standin() { return engine::HeadlessDriver::Instance().Dump()["standin"]; }
  std::string dir_, shots_;
};

TEST_F(FrameworkShowcase, PopupsWithAndWithoutAnOpeningAnimation) {
  // With an animation: the end of the opening comes after it has played through.
  auto* animated = PopupManager::Instance().Show<ShowcaseAnimatedPopup>();
  ASSERT_NE(animated, nullptr);
  Frames(6);
  EXPECT_EQ(g_log.animEnds, 0);
  Shot("popup-opening");
  Frames(20);
  EXPECT_EQ(g_log.animEnds, 1);
  Shot("popup-open");
  bool listened = false;
  animated->SetCloseListener([&] { listened = true; });
  animated->Close();
  EXPECT_FALSE(listened);  // the closing animation runs first
  Frames(20);
  EXPECT_TRUE(listened);
  EXPECT_EQ(g_log.closes, 1);
  EXPECT_FALSE(PopupManager::Instance().IsShowing());

  // Without one: open at once, closed in the same call.
  auto* plain = PopupManager::Instance().Show<ShowcasePlainPopup>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(g_log.animEnds, 2);
  Frames(2);
  Shot("popup-plain");
  plain->Close();
  EXPECT_FALSE(PopupManager::Instance().IsShowing());
}

TEST_F(FrameworkShowcase, AToastShowsAndFades) {
  GameTips::PopTips("领取成功！");
  Frames(20);
  Shot("toast");
  EXPECT_EQ(GameTips::RecentTexts(), std::vector<std::string>{"领取成功！"});
}

TEST_F(FrameworkShowcase, ARewardedVideoPaysOnlyWhenWatchedToItsEnd) {
  int rewards = 0;
  // Watched to the end.
  AdManager::Instance().ShowVideo("showcase", [&] { ++rewards; });
  Frames(30);
  EXPECT_EQ(Standin()["overlays"].back(), "video");
  Shot("video-countdown");
  Frames(130);  // two seconds of countdown, in real time on the manual clock
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Standin()["overlays"].empty());

  // Closed early.
  AdManager::Instance().ShowVideo("showcase", [&] { ++rewards; });
  Frames(10);
  std::string error;
  ASSERT_TRUE(standin::DesktopPlugin::Current()->CloseVideo(error)) << error;
  Frames(10);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(Standin()["overlays"].empty());
}

}  // namespace
