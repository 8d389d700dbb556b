// The frame loop: a still screen is not redrawn and reports when it next needs a frame; pause,
// resume and quit reach the components in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Steps the engine by hand with a null device and a manual clock, and checks which frames are
// drawn, how long the loop may sleep and which app events arrive. The fixture builds a camera and
// one sprite for each test and takes the engine down afterwards. Components cannot see the test
// body, so they report through this shared list, which SetUp empties before each test.
std::vector<std::string> g_events;

struct AppProbe : Component {
  void OnApplicationPause(bool paused) override { g_events.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { g_events.push_back("quit"); }
};

class EngineLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    Time::Reset();
    std::string error;
    EngineOptions o;
    o.device = DeviceKind::Null;
    o.manualClock = true;
    ASSERT_TRUE(Engine::Instance().Init(o, error)) << error;
    InstallEngineServices();
    auto* cam = SceneObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    sprite = SceneObject::Create("Block");
    sprite->AddComponent<SpriteRenderer>();
  }
  // Undoes SetUp in reverse: the services were installed on a running engine, so they go before
  // Shutdown. Input has its own reset, so an event pushed by one test cannot reach the next.
  void TearDown() override {
    UninstallEngineServices();
    Engine::Instance().Shutdown();
    Input::Instance().Reset();
  }
  SceneObject* sprite = nullptr;
};

TEST_F(EngineLoopTest, AStillScreenIsNotRedrawnAndSleepsUntilTheNextWake) {
  auto& e = Engine::Instance();
  e.RunFrame();
  EXPECT_TRUE(e.LastFrameDrawn());
  e.RunFrame();
  EXPECT_FALSE(e.LastFrameDrawn());
  EXPECT_GT(e.SecondsUntilNeeded(), 1.0);  // nothing waits: the loop may sleep long

  sprite->AddComponent<Component>()->DelayCall(2.f, [] {});
  e.RunFrame();  // a new component may draw once
  e.RunFrame();
  EXPECT_FALSE(e.LastFrameDrawn());
  // Two frames have run since the delay of 2 s was set, each using up one fixed step of it.
  EXPECT_NEAR(e.SecondsUntilNeeded(), 2.0 - 2 * e.FixedStep(), 0.02);
}

TEST_F(EngineLoopTest, AMovingTweenRedrawsEveryFrameUntilItEnds) {
  auto& e = Engine::Instance();
  e.RunFrame();
  DOLocalMoveX(sprite, 3.f, 0.1f);
  EXPECT_EQ(e.SecondsUntilNeeded(), 0);
  int drawn = 0;
  for (int i = 0; i < 12; ++i) {
    e.RunFrame();
    // The bool adds 0 or 1, so this counts the drawn frames.
    drawn += e.LastFrameDrawn();
  }
  EXPECT_GE(drawn, 6);
  EXPECT_FLOAT_EQ(sprite->LocalPosition().x, 3.f);
  e.RunFrame();
  EXPECT_FALSE(e.LastFrameDrawn());
}

TEST_F(EngineLoopTest, PauseResumeAndQuitReachTheComponentsInOrder) {
  sprite->AddComponent<AppProbe>();
  auto& e = Engine::Instance();
  Input::Instance().PushAppEvent(AppEvent::Pause);
  e.RunFrame();
  Input::Instance().PushAppEvent(AppEvent::Resume);
  e.RunFrame();
  Input::Instance().PushAppEvent(AppEvent::Quit);
  e.RunFrame();
  EXPECT_TRUE(e.QuitRequested());
  // Three events give four calls: quitting pauses the resumed component first, then tells it to
  // quit.
  EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
}

}  // namespace
