// Routines: every wait kind, nesting, stopping by handle and by deactivation, delayed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Has no behaviour of its own; the tests need it only as a component to start routines and delayed
// calls on.
struct Owner : Component {};

// Each test starts routines on owner and then moves time by hand through Frame, so a wait ends in
// a known frame and nothing really sleeps. The clock, the scheduler and the scene graph are shared
// by the whole process, which is why both SetUp and TearDown put them back.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    obj = SceneObject::Create("Owner");
    owner = obj->AddComponent<Owner>();
  }
  void TearDown() override {
    // Routines left suspended still refer to lambdas and locals of the test body, which has
    // already returned, so none may be resumed after this point.
    RoutineScheduler::Instance().Clear();
    SceneGraph::Instance().Reset();
    Time::Reset();
  }
  // One frame of `dt` seconds: the clock, then the routine pass.
  void Frame(double dt = 0.1) {
    // The clock has to move before the pass that checks the waits; the other way round, a 0.3 s
    // wait would end one frame later.
    Time::Advance(dt);
    RoutineScheduler::Instance().Tick();
  }
  SceneObject* obj = nullptr;
  Owner* owner = nullptr;
  std::vector<std::string> log;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenWaitsGameTime) {
  // The lambda stays in a named variable because the coroutine reaches its captures through the
  // lambda object, which must outlive every resume.
  auto r = [&]() -> Routine {
    log.push_back("start");
    co_await WaitForSeconds(0.3f);
    log.push_back("after 0.3");
  };
  owner->StartRoutine(r());
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Frame();
  Frame();
  EXPECT_EQ(log.size(), 1u);
  // Two frames make 0.2 s, the third 0.3 s. As a double 0.3f lies slightly above 0.3, so this also
  // checks that rounding does not cost a fourth frame.
  Frame();
  EXPECT_EQ(log.back(), "after 0.3");
}

TEST_F(RoutineTest, GameTimeStopsAtTimeScaleZeroButRealTimeRunsOn) {
  auto game = [&]() -> Routine {
    co_await WaitForSeconds(0.2f);
    log.push_back("game");
  };
  auto real = [&]() -> Routine {
    co_await WaitForSecondsRealtime(0.2f);
    log.push_back("real");
  };
  owner->StartRoutine(game());
  owner->StartRoutine(real());
  Time::SetTimeScale(0);
  // Five frames add 0.5 s of real time and no game time, so only the 0.2 s real-time wait can end
  // here.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1);
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, NextFrameAndWaitUntil) {
  bool flag = false;
  auto r = [&]() -> Routine {
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitUntil([&] { return flag; });
    log.push_back("flag");
    co_await WaitUntil([] { return true; });  // already true: goes on at once
    log.push_back("at once");
  };
  owner->StartRoutine(r());
  EXPECT_TRUE(log.empty());
  Frame();
  EXPECT_EQ(log.size(), 1u);
  Frame();
  EXPECT_EQ(log.size(), 1u);
  // Setting the flag resumes nothing by itself. The next frame finds it true, and the last two
  // entries both come from that one frame.
  flag = true;
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "flag", "at once"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
  // n is taken by value, so the coroutine's frame holds its own copy across suspensions.
  auto child = [&](int n) -> Routine {
    for (int i = 0; i < n; ++i) {
      log.push_back("child" + std::to_string(i));
      co_await NextFrame();
    }
  };
  auto parent = [&]() -> Routine {
    log.push_back("parent");
    co_await child(2);
    log.push_back("parent again");
  };
  owner->StartRoutine(parent());
  // "parent" and "child0" are logged during StartRoutine. This frame adds "child1"; the next ends
  // the child's loop and carries on into the parent without a further frame.
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child0", "child1", "parent again"}));
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
  int ticks = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineHandle h = owner->StartRoutine(forever());
  Frame();
  owner->StopRoutine(h);
  Frame();
  // One tick from the start and one from the first frame; the frame after StopRoutine adds none.
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(RoutineScheduler::Instance().IsRunning(h));

  owner->StartRoutine(forever());
  obj->SetActive(false);
  Frame();
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(owner->StartRoutine(forever()));  // an inactive object runs no routine
  obj->SetActive(true);

  // This start brings ticks from 3 to 4, so the final count also shows that the refused routine
  // never ran its first line.
  owner->StartRoutine(forever());
  // From here on obj and owner dangle, so the rest asks only the scheduler.
  SceneObject::DestroyImmediate(obj);
  Frame();
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
  auto r = [&]() -> Routine {
    co_await NextFrame();
    obj->SetActive(false);  // stops this very routine once it suspends
    log.push_back("went on");
    co_await NextFrame();
    log.push_back("never");
  };
  owner->StartRoutine(r());
  Frame();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"went on"}));
}

TEST_F(RoutineTest, DelayedCallRunsOnceUnlessTheObjectIsDeactivated) {
  int calls = 0;
  owner->DelayCall(0.25f, [&] { ++calls; });
  // The third frame passes 0.25 s and makes the call; the other two show that it does not repeat.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(calls, 1);
  owner->DelayCall(0.25f, [&] { ++calls; });
  obj->SetActive(false);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, IdleInformationForTheFrameLoop) {
  auto& s = RoutineScheduler::Instance();
  auto wait = [&]() -> Routine { co_await WaitForSeconds(2); };
  owner->StartRoutine(wait());
  // A timed wait has a known end, so the loop can sleep until then instead of drawing frames.
  EXPECT_FALSE(s.NeedsNextFrame());
  EXPECT_NEAR(s.SecondsToNextWake(), 2.0, 1e-6);
  auto poll = [&]() -> Routine { co_await WaitUntil([] { return false; }); };
  // A polled condition may change at any moment, so one such routine is enough to keep frames
  // coming, even beside a long timed wait.
  owner->StartRoutine(poll());
  EXPECT_TRUE(s.NeedsNextFrame());
}

// A routine waiting for the outside world (an answer, an address given later) lets the loop
// sleep until what it waits for holds; then the next frame resumes it.
TEST_F(RoutineTest, AnOutsideWaitLetsTheLoopSleepUntilItHolds) {
  auto& s = RoutineScheduler::Instance();
  bool answered = false;
  auto r = [&]() -> Routine {
    co_await WaitForOutside([&] { return answered; });
    log.push_back("answered");
  };
  owner->StartRoutine(r());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(s.NeedsNextFrame());
    EXPECT_EQ(s.NextFrameWanter(), "");
    Frame();
  }
  answered = true;
  // Nobody tells the scheduler about the answer: the query itself has to look at the condition. It
  // only reports, and the routine resumes in the next Frame.
  EXPECT_TRUE(s.NeedsNextFrame());
  EXPECT_TRUE(log.empty());
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"answered"}));
  EXPECT_FALSE(s.NeedsNextFrame());
}

}  // namespace
