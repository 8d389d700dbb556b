// Delayed calls, the uniform choice and the log gate.
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Debugger.h"
#include "framework/core/Utils.h"

using namespace NimboFramework;
using engine::SceneObject;

namespace {

// Delayed calls are timed here by stepping the engine frame by frame, and the uniform choice and
// the log gate are checked beside them. A delay test makes an owner component, hands its callback
// to Utils and runs frames until the call is due. The callbacks write to locals captured by
// reference, so the frames must run while those locals are in scope. The engine, its clock and the
// debugger's switch are shared state, which the tests set before they act.
struct Owner : engine::Component {};

class UtilsTest : public fwtest::FrameworkTest {};

TEST_F(UtilsTest, DelayInvokeWaitsGameTimeOrRealTime) {
  struct Case {
    const char* what;
    bool unscale;
    float timeScale;
    int framesUntilCalled;  // 60 frames a second; -1: not within three seconds
  };
  const Case cases[] = {
      {"game time", false, 1, 30},
      {"game time at double speed", false, 2, 15},
      {"game time stands still at scale 0", false, 0, -1},
      {"real time runs on at scale 0", true, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Time::SetTimeScale(c.timeScale);
    Owner* owner = SceneObject::Create("Owner")->AddComponent<Owner>();
    int calledAt = -1;
    int frame = 0;
    // The callback holds a reference to frame, so calledAt gets the number of the frame being run.
    // A delay of 0.5 s is 30 frames at scale 1, and at scale 2 each frame counts double, which
    // gives 15.
    EXPECT_TRUE(Utils::DelayInvoke(owner, 0.5f, [&] { calledAt = frame; }, c.unscale));
    // The limit of 180 frames is three seconds. At scale 0 in game time the loop runs to that
    // limit and calledAt keeps its -1.
    for (frame = 1; frame <= 180 && calledAt < 0; ++frame) Frame();
    EXPECT_EQ(calledAt, c.framesUntilCalled);
    // At scale 0 the game-time call is still waiting here and refers to this pass's locals, so the
    // engine is shut down before they go out of scope.
    engine::Engine::Instance().Shutdown();
    engine::Time::Reset();
  }
}

TEST_F(UtilsTest, DelayedCallsResumeWhenTheTimeScaleIsRestored) {
  Owner* owner = SceneObject::Create("Owner")->AddComponent<Owner>();
  bool called = false;
  Utils::DelayInvoke(owner, 0.5f, [&] { called = true; });
  // The first 15 frames use up half of the delay and the 120 at scale 0 add nothing. Another 14
  // make 29 counted frames, so the call is due on exactly the next one.
  Frames(15);
  engine::Time::SetTimeScale(0);
  Frames(120);
  EXPECT_FALSE(called);
  engine::Time::SetTimeScale(1);
  Frames(14);
  EXPECT_FALSE(called);
  Frame();
  EXPECT_TRUE(called);
}

TEST_F(UtilsTest, ADelayedCallWhoseOwnerGoesFirstNeverRuns) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer, so each case carries its
    // own way to end the owner.
    void (*end)(SceneObject*);
    bool destroys;
  };
  const Case cases[] = {
      {"deactivated, and active again later", [](SceneObject* o) { o->SetActive(false); }, false},
      {"destroyed", [](SceneObject* o) { SceneObject::Destroy(o); }, true},
      {"its parent deactivated", [](SceneObject* o) { o->Parent()->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* o = SceneObject::Create("Owner", parent);
    Owner* owner = o->AddComponent<Owner>();
    bool called = false;
    Utils::DelayInvoke(owner, 0.5f, [&] { called = true; });
    // Ten of the 30 frames pass first, so the call is still waiting when the owner goes.
    Frames(10);
    c.end(o);
    Frames(10);
    // A destroyed object must not be touched again. In the other cases both objects are switched
    // on, whichever of them was off, to show that reactivation does not revive the call.
    if (!c.destroys) {
      o->SetActive(true);
      parent->SetActive(true);
    }
    // A full second is twice the delay, so even a wait begun afresh at reactivation would have
    // ended by now.
    Frames(60);
    EXPECT_FALSE(called);
    engine::Engine::Instance().Shutdown();
  }
}

TEST_F(UtilsTest, DelayInvokeWithNothingToCallOrNoOwnerDoesNothing) {
  Owner* owner = SceneObject::Create("Owner")->AddComponent<Owner>();
  // A null callback is accepted and waits like any other. Its 0.1 s is 6 frames, so after 10 the
  // scheduler must be empty.
  EXPECT_TRUE(Utils::DelayInvoke(owner, 0.1f, nullptr));
  Frames(10);  // ends without calling anything
  EXPECT_EQ(engine::RoutineScheduler::Instance().Count(), 0u);
  EXPECT_FALSE(Utils::DelayInvoke(nullptr, 0.1f, [] { FAIL(); }));
  SceneObject* inactive = SceneObject::Create("Off");
  Owner* sleeping = inactive->AddComponent<Owner>();
  inactive->SetActive(false);
  // An inactive owner is refused at once, like a null one. The frames that follow would let a
  // wrongly accepted call reach its FAIL.
  EXPECT_FALSE(Utils::DelayInvoke(sleeping, 0.1f, [] { FAIL(); }));
  Frames(10);
}

TEST_F(UtilsTest, GetRandomChoosesEveryItemAndGivesTheZeroValueForAnEmptyList) {
  engine::Random::Global().Seed(42);
  std::vector<int> items{3, 5, 9};
  // The counters are indexed by the item's value, not its position, so the vector must be longer
  // than the largest item, 9.
  std::vector<int> seen(10, 0);
  for (int i = 0; i < 300; ++i) ++seen[Utils::GetRandom(items)];
  // An even choice gives about 100 each, and the bound of 50 leaves room for chance. The sum of
  // 300 below shows that no other value was drawn.
  EXPECT_GT(seen[3], 50);
  EXPECT_GT(seen[5], 50);
  EXPECT_GT(seen[9], 50);
  EXPECT_EQ(seen[3] + seen[5] + seen[9], 300);
  EXPECT_EQ(Utils::GetRandom(std::vector<int>{}), 0);
}

// ---- Debugger -----------------------------------------------------------------------------------

TEST_F(UtilsTest, DebuggerWritesWhileTheSwitchIsOnOrAbsent) {
  struct Case {
    const char* what;
    std::function<bool()> provider;
    size_t lines;
  };
  const Case cases[] = {
      {"no platform data yet: on", {}, 1},
      {"kIsDebug true", [] { return true; }, 1},
      {"kIsDebug false", [] { return false; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Debugger::SetEnabledProvider(c.provider);
    fwtest::LogCapture log;
    Debugger::Log("DATE is null");
    EXPECT_EQ(log.Lines().size(), c.lines);
    if (c.lines) {
      EXPECT_EQ(log.Lines()[0], "DATE is null");
    }
  }
}

TEST_F(UtilsTest, DebuggerReadsTheSwitchAfreshOnEveryCall) {
  bool on = true;
  // The provider reads the local through a reference, so changing it changes the next answer
  // without setting the provider again.
  Debugger::SetEnabledProvider([&] { return on; });
  fwtest::LogCapture log;
  Debugger::Log("one");
  on = false;
  Debugger::Log("two");
  Debugger::Log(3);
  on = true;
  Debugger::Log(4);
  // Messages logged while the switch is off are dropped, not kept for later: "two" and 3 do not
  // appear once it is on again.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"one", "4"}));
}

TEST_F(UtilsTest, DebuggerNamesTheContextObject) {
  SceneObject* canvas = SceneObject::Create("Canvas");
  SceneObject* button = SceneObject::Create("Start", canvas);
  fwtest::LogCapture log;
  Debugger::Log("pressed", button);
  Debugger::Log("no object", nullptr);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].find("pressed"), std::string::npos);
  EXPECT_NE(log.Lines()[0].find("Canvas/Start"), std::string::npos);
  EXPECT_EQ(log.Lines()[1], "no object");
}

}  // namespace
