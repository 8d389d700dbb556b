// The once-per-second tick and the components that follow it.
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/UpdatableComponent.h"
#include "framework/core/UpdateManager.h"

using namespace NimboFramework;
using engine::SceneObject;

namespace {

// Records each call in whichever lists it was given; a null list is skipped. The manager is handed
// the listener's address, so a listener has to outlive the ticks it is registered for.
struct Listener {
  std::vector<uint64_t>* frames = nullptr;
  std::vector<std::string>* order = nullptr;
  std::string name;
  void Tick() {
    if (frames) frames->push_back(engine::Time::frameCount());
    if (order) order->push_back(name);
  }
  // Has the same signature as Tick, so a removal can name the right object with the wrong method.
  void Other() {
    if (order) order->push_back(name + ".Other");
  }
};

class Countdown : public UpdatableComponent {
 public:
  int updates = 0;
  bool HasManager() const { return _manager != nullptr; }

 protected:
  void OnUpdate() override { ++updates; }
};

class UpdateManagerTest : public fwtest::FrameworkTest {};

TEST_F(UpdateManagerTest, TicksOnTheFirstFrameThenOncePerGatheredSecondDroppingTheExcess) {
  // In the 0.4 s case frames 2 to 4 gather 1.2 s, so the tick comes on frame 4 and the sum starts
  // again from zero, giving frame 7 next. Had the 0.2 s been kept, frame 6 would already have
  // reached a full second.
  struct Case {
    const char* what;
    double step;
    int frames;
    std::vector<uint64_t> tickFrames;
  };
  const Case cases[] = {
      {"60 frames a second", 1.0 / 60, 130, {1, 61, 121}},
      {"0.4 s frames: the 0.2 s over is dropped", 0.4, 8, {1, 4, 7}},
      {"frames longer than a second tick each time, never twice", 2.5, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Time::Reset();
    std::vector<uint64_t> frames;
    Listener listener{&frames, nullptr, ""};
    UpdateManager::Instance().AddEvent(&listener, &Listener::Tick);
    Frames(c.frames, c.step);
    EXPECT_EQ(frames, c.tickFrames);
    // Each case needs a new manager: the first-frame tick happens once per manager, and the old
    // one still holds the address of a listener that ends with this pass of the loop.
    engine::Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
  }
}

TEST_F(UpdateManagerTest, NoTickWhileTheTimeScaleIsZeroAndTicksResumeAfter) {
  std::vector<uint64_t> frames;
  Listener listener{&frames, nullptr, ""};
  UpdateManager::Instance().AddEvent(&listener, &Listener::Tick);
  Frame();
  ASSERT_EQ(frames.size(), 1u);
  engine::Time::SetTimeScale(0);
  Frames(300);  // five seconds of real time
  EXPECT_EQ(frames.size(), 1u);
  engine::Time::SetTimeScale(1);
  // Sixty frames make one second of running game time, which brings one more tick.
  Frames(60);
  EXPECT_EQ(frames.size(), 2u);
}

TEST_F(UpdateManagerTest, ATickCallsTheListInAddingOrderAsItStoodWhenTheTickBegan) {
  std::vector<std::string> order;
  Listener a{nullptr, &order, "a"}, b{nullptr, &order, "b"}, late{nullptr, &order, "late"};
  UpdateManager* manager = &UpdateManager::Instance();
  manager->AddEvent(&a, &Listener::Tick);
  manager->AddEvent(&b, &Listener::Tick);
  // During the tick, a's callable removes b and adds `late`: both count from the next tick.
  manager->AddEvent([&] {
    manager->RemoveEvent(&b, &Listener::Tick);
    manager->AddEvent(&late, &Listener::Tick);
  }, &order);
  Frame();
  // The tick works through the list as it was at its start: b is still called although removed by
  // then, and the newcomer is not.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  // The callable was added with the address of the order list as its key, and that key takes it
  // out again. Left in, it would add the late listener once more on the next tick.
  manager->RemoveEvent(&order);
  order.clear();
  Frames(60);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "late"}));
}

TEST_F(UpdateManagerTest, RemovingTakesTheMostRecentMatchingEntryOnly) {
  std::vector<std::string> order;
  Listener a{nullptr, &order, "a"};
  UpdateManager* manager = &UpdateManager::Instance();
  manager->AddEvent(&a, &Listener::Tick);
  // Adding the same pair twice makes two entries, so one removal leaves one of them and the tick
  // calls it once.
  manager->AddEvent(&a, &Listener::Tick);
  manager->RemoveEvent(&a, &Listener::Tick);
  manager->RemoveEvent(&a, &Listener::Other);  // same object, another method: nothing happens
  Listener stranger;
  manager->RemoveEvent(&stranger, &Listener::Tick);  // never added: nothing happens
  EXPECT_EQ(manager->EventCount(), 1u);
  Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
}

TEST_F(UpdateManagerTest, AThrowingListenerDoesNotEndTheTick) {
  fwtest::LogCapture log;
  int calls = 0;
  UpdateManager::Instance().AddEvent([&] {
    ++calls;
    throw std::runtime_error("boom");
  }, &calls);
  // Ticks fall on frames 1, 61 and 121. Three calls and three log entries show that the listener
  // stays registered after throwing.
  Frames(121);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(log.CountContaining("boom"), 3u);
}

TEST_F(UpdateManagerTest, BetweenTicksTheManagerLetsTheFrameLoopSleep) {
  UpdateManager::Instance();
  // The manager ticks on its first frame regardless of gathered time, so the long wait until the
  // next tick begins after it.
  Frame();  // the first tick
  EXPECT_FALSE(engine::RoutineScheduler::Instance().NeedsNextFrame());
  EXPECT_GT(engine::RoutineScheduler::Instance().SecondsToNextWake(), 0.9);
}

// ---- UpdatableComponent -------------------------------------------------------------------------

TEST_F(UpdateManagerTest, UpdatableComponentUpdatesAtOnceWhenEnabledThenOnEveryTick) {
  Countdown* c = SceneObject::Create("Online")->AddComponent<Countdown>();
  EXPECT_TRUE(c->HasManager());
  // The object is active when the component is added, so enabling, and with it the first update,
  // happens inside AddComponent.
  EXPECT_EQ(c->updates, 1);  // at once
  Frame();
  EXPECT_EQ(c->updates, 2);  // the manager's first tick
  Frames(60);
  EXPECT_EQ(c->updates, 3);
}

TEST_F(UpdateManagerTest, UpdatableComponentDisabledBeforeTheNextTickGetsOnlyTheImmediateUpdate) {
  // Creating the manager early uses up its first-frame tick, which would otherwise give the
  // component a second update.
  UpdateManager::Instance();
  Frame();  // the first tick has passed
  SceneObject* o = SceneObject::Create("Online");
  Countdown* c = o->AddComponent<Countdown>();
  o->SetActive(false);
  // Three seconds would bring three more updates if disabling had not taken the component off the
  // manager's list.
  Frames(180);
  EXPECT_EQ(c->updates, 1);
  EXPECT_EQ(UpdateManager::Instance().EventCount(), 0u);
  o->SetActive(true);  // enabled again: at once, then the ticks
  EXPECT_EQ(c->updates, 2);
  // Ticks are sixty frames apart, so these sixty frames hold exactly one, wherever in the second
  // the object was enabled.
  Frames(60);
  EXPECT_EQ(c->updates, 3);
}

TEST_F(UpdateManagerTest, DestroyingAnUpdatableComponentUnregistersIt) {
  SceneObject* o = SceneObject::Create("Online");
  o->AddComponent<Countdown>();
  SceneObject::Destroy(o);
  Frame();
  EXPECT_EQ(UpdateManager::Instance().EventCount(), 0u);
  Frames(120);  // ticks after the component's memory is gone touch nothing
}

}  // namespace

namespace {

TEST_F(UpdateManagerTest, TheEngineFrameLoopDrivesTheTick) {
  std::vector<uint64_t> frames;
  Listener listener{&frames, nullptr, ""};
  UpdateManager::Instance().AddEvent(&listener, &Listener::Tick);
  // Runs the engine's own frame function instead of the fixture's Frames helper, and expects the
  // same tick frames as the 60-a-second case above.
  for (int i = 0; i < 121; ++i) engine::Engine::Instance().RunFrame();  // 1/60 s each
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 61, 121}));
}

}  // namespace
