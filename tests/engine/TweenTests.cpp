// Tweens: eases, the tween clock, sequences, control, targets, shakes, paths, and what happens
// when the animated object goes away. Driven by TweenManager::Advance with fixed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// A component with a colour, as images and texts are. Component comes first, so a pointer to
// it differs from its ColorTarget part.
class FakeImage : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  Color color = Color::White();
};

// Compares each axis on its own with a tolerance, for positions half-way through a tween. End
// positions are mostly compared with == instead, because a tween has to land on its end value
// exactly.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// The manager, the scene graph, the clock and the default ease are shared by the whole process, so
// they are put back around each test; otherwise one test's leftovers would change the next one's
// counts and timing.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Tween::SetDefaultEase(Ease::OutQuad);
  }
  void TearDown() override {
    // The tweens go before the scene objects they point to.
    manager.Clear();
    SceneGraph::Instance().Reset();
    Time::Reset();
    Tween::SetDefaultEase(Ease::OutQuad);
  }
  // Advances `frames` frames of `step` seconds of game and real time.
  void Frames(int frames, float step) {
    // Both clocks get the same step here, so a tween set to real time behaves like any other.
    // Tests that need the two to differ go through Time and AdvanceFrame.
    for (int i = 0; i < frames; ++i) manager.Advance(step, step);
  }

  TweenManager& manager = TweenManager::Instance();
};

// ---- eases -------------------------------------------------------------------------------

struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5
};

// GoogleTest finds this overload by its name and argument type and prints the ease's name in a
// failure instead of raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << EaseName(c.ease); }

class TweenEaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTable, StartsAtZeroEndsAtOneAndHasItsMidpoint) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(EaseValue(c.ease, 0.f), 0.f, 1e-6f);
  EXPECT_NEAR(EaseValue(c.ease, 1.f), 1.f, 1e-6f);
  EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-4f);
  // Outside 0..1 the time is clamped.
  EXPECT_NEAR(EaseValue(c.ease, -0.5f), 0.f, 1e-6f);
  EXPECT_NEAR(EaseValue(c.ease, 1.5f), 1.f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    TweenEases, TweenEaseTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.292893f},
                      EaseCase{Ease::OutSine, 0.707107f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                      EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                      EaseCase{Ease::InOutQuart, 0.5f}, EaseCase{Ease::InQuint, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.96875f}, EaseCase{Ease::InOutQuint, 0.5f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InCirc, 0.133975f},
                      EaseCase{Ease::OutCirc, 0.866025f}, EaseCase{Ease::InOutCirc, 0.5f},
                      EaseCase{Ease::InBack, -0.0876975f}, EaseCase{Ease::OutBack, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.5f}, EaseCase{Ease::InElastic, -0.015625f},
                      EaseCase{Ease::OutElastic, 1.015625f}, EaseCase{Ease::InOutElastic, 0.5f},
                      EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                      EaseCase{Ease::InOutBounce, 0.5f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(EaseName(info.param.ease)); });

TEST(TweenEase, InBackDipsToMinusOneTenthAndOutBackMirrorsIt) {
  float minIn = 1, argMin = 0, maxOut = 0;
  // Samples the curve at 1001 points and keeps the lowest value of one ease and the highest of the
  // other.
  for (int i = 0; i <= 1000; ++i) {
    const float t = i / 1000.f;
    if (EaseValue(Ease::InBack, t) < minIn) {
      minIn = EaseValue(Ease::InBack, t);
      argMin = t;
    }
    maxOut = std::max(maxOut, EaseValue(Ease::OutBack, t));
  }
  // Overshoot 1.70158 is the constant that makes the dip 10 %.
  EXPECT_NEAR(minIn, -0.1f, 5e-4f);
  // The curve is t * t * ((s + 1) * t - s), which turns at t = 2s / (3(s + 1)). With s = 1.70158
  // that is 3.40316 / 8.10474, about 0.42.
  EXPECT_NEAR(argMin, 0.42f, 0.01f);
  EXPECT_NEAR(maxOut, 1.1f, 5e-4f);
}

TEST(TweenEase, InOutCurvesArePointSymmetric) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutCirc,
                 Ease::InOutBack, Ease::InOutBounce}) {
    // Point symmetry about (0.5, 0.5) means the values at t and 1 - t add up to 1. For in-out-quad
    // at 0.25 that is 0.125 + 0.875.
    for (float t : {0.1f, 0.25f, 0.4f})
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.f, 1e-4f) << EaseName(e) << " t=" << t;
  }
}

TEST_F(TweenTest, NewTweensTakeTheProgramWideDefaultEase) {
  float a = 0, b = 0;
  DOValue(&a, 1, 1);  // OutQuad, the initial default
  // The default is taken when a tween is made, so this changes the second tween but not the first,
  // although neither has been stepped yet.
  Tween::SetDefaultEase(Ease::Linear);
  DOValue(&b, 1, 1);
  Frames(1, 0.5f);
  EXPECT_NEAR(a, 0.75f, 1e-5f);
  EXPECT_NEAR(b, 0.5f, 1e-5f);
}

// ---- one tween ---------------------------------------------------------------------------

TEST_F(TweenTest, MoveEndsExactlyOnItsLastFrameAndCompletesOnce) {
  SceneObject* block = SceneObject::Create("Block");
  block->SetPosition({0, 0, 0});
  int completed = 0;
  float lowestX = 0;
  // The update callback runs after the position is written, so it sees what a frame would show.
  DOMove(block, {3, 4, 0}, 0.3f).SetEase(Ease::InBack).OnComplete([&] { ++completed; }).OnUpdate([&] {
    lowestX = std::min(lowestX, block->Position().x);
  });
  // 17 frames are about 0.283 s of the 0.3 s, so the tween must still be running.
  Frames(17, 1.f / 60);
  EXPECT_EQ(completed, 0);
  // The dip is a tenth of the 3 units, about -0.3. The frames may miss its lowest point, so the
  // limit is looser.
  EXPECT_LT(lowestX, -0.2f);  // in-back pulls back before it moves on
  Frames(1, 1.f / 60);        // 18 frames of 1/60 s are 0.3 s
  EXPECT_EQ(completed, 1);
  // An exact comparison: the last step has to write the end value itself and not a sum with
  // rounding errors.
  EXPECT_EQ(block->Position(), (Vec3{3, 4, 0}));
  Frames(10, 1.f / 60);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, WorldAndLocalMovesOfAChild) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->SetLocalPosition({10, 0, 0});
  SceneObject* child = SceneObject::Create("Child", parent);
  // The target is a world position. Under a parent at x = 10 the child's local x has to become -10
  // to stand at world x = 0.
  DOMove(child, {0, 5, 0}, 0.2f);
  Frames(1, 0.2f);
  EXPECT_EQ(child->Position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(child->LocalPosition(), (Vec3{-10, 5, 0}));

  // Each of these may write its own axis only. If one wrote the whole position, it would undo what
  // the other did in the same frame.
  DOLocalMoveX(child, 1, 0.2f);
  DOLocalMoveY(child, 2, 0.2f);  // two single-axis moves compose
  Frames(2, 0.1f);
  EXPECT_EQ(child->LocalPosition(), (Vec3{1, 2, 0}));
}

TEST_F(TweenTest, ScaleRotationColourAndValueReachTheirEnds) {
  SceneObject* o = SceneObject::Create("O");
  auto* image = o->AddComponent<FakeImage>();
  float value = 2;
  float viaSetter = 0;
  DOScale(o, 0.5f, 0.3f);
  DOLocalRotate(o, 90, 0.3f);
  DOColor(image, Color{1, 0, 0, 0.5f}, 0.3f);
  DOValue(&value, -1, 0.3f);
  // This overload has no address to write to: it reads the start through the getter and passes
  // each value to the setter.
  DOValue([&] { return viaSetter; }, [&](float v) { viaSetter = v; }, 7, 0.3f);
  Frames(3, 0.1f);
  EXPECT_EQ(o->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(o->LocalRotation(), 90);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(value, -1);
  EXPECT_FLOAT_EQ(viaSetter, 7);
}

TEST_F(TweenTest, ATweenMadeOutsideAnAdvanceStepsInTheNextOneAndOneMadeInACallbackWaits) {
  float a = 0, b = 0;
  // The second tween is added while the manager is going through its tweens, so the manager has to
  // cope with its list growing in the middle of an advance.
  DOValue(&a, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] { DOValue(&b, 1, 0.1f).SetEase(Ease::Linear); });
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);  // made during the advance: not stepped yet
  // Half of the second tween's 0.1 s. Had it been stepped in the frame that made it, it would be
  // at its end by now.
  Frames(1, 0.05f);
  EXPECT_NEAR(b, 0.5f, 1e-6f);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayIsOver) {
  float v = 0;
  DOValue(&v, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(v, 0);  // still waiting
  v = 4;                  // changed before the tween starts
  Frames(1, 0.25f);       // the delay ends: start value 4 is read
  EXPECT_FLOAT_EQ(v, 4);
  // From the start value 4 to 10, half-way is 7. A start read when the tween was made would give
  // 5.
  Frames(1, 0.5f);
  EXPECT_NEAR(v, 7, 1e-5f);
}

TEST_F(TweenTest, RelativeMoveGoesByAnOffsetFromWhereItStarts) {
  SceneObject* pop = SceneObject::Create("Pop");
  pop->SetLocalPosition({10, 10, 0});
  DOLocalMove(pop, {0, 50, 0}, 1).SetRelative().SetDelay(0.1f);
  pop->SetLocalPosition({20, 10, 0});  // the offset applies to the position at the start
  // 0.1 s of delay and 1 s of movement make 11 frames. The offset is added to the y of 10 and the
  // later x of 20 is kept.
  Frames(11, 0.1f);
  EXPECT_EQ(pop->LocalPosition(), (Vec3{20, 60, 0}));
}

TEST_F(TweenTest, BlendableMovesAddUpAndRewindTakesBackOnlyItsOwnShare) {
  SceneObject* o = SceneObject::Create("O");
  // A blendable move adds its own change to the position instead of setting it, so several can run
  // on one object. Half-way they have added 25 in y and 15 in x.
  TweenHandle up = DOBlendableLocalMoveBy(o, {0, 50, 0}, 1).SetEase(Ease::Linear);
  DOBlendableLocalMoveBy(o, {30, 0, 0}, 1).SetEase(Ease::Linear);
  Frames(1, 0.5f);
  ExpectVec(o->LocalPosition(), {15, 25, 0});
  // Takes off the 25 this tween has added and leaves the other's 15. It also pauses the tween, so
  // y stays at 0 in the frame below.
  up.Rewind();
  ExpectVec(o->LocalPosition(), {15, 0, 0});
  Frames(1, 0.5f);
  ExpectVec(o->LocalPosition(), {30, 0, 0});
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndCompleteOnceAtTheEnd) {
  float restart = 0, yoyo = 0;
  int restartDone = 0, yoyoDone = 0;
  DOValue(&restart, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart).OnComplete([&] { ++restartDone; });
  // A loop is one pass of the duration, so there and back counts as two loops and takes 2 s in
  // all.
  DOValue(&yoyo, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++yoyoDone; });
  Frames(3, 0.5f);  // 1.5 s
  // 1.5 s is one whole loop and half of the second, which began again at 0.
  EXPECT_NEAR(restart, 0.5f, 1e-5f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-5f);  // on the way back
  Frames(1, 0.5f);  // 2 s
  // A yoyo with an even number of loops finishes on its start value, not on its end value.
  EXPECT_NEAR(yoyo, 0, 1e-6f);
  EXPECT_EQ(yoyoDone, 1);
  EXPECT_EQ(restartDone, 0);
  Frames(2, 0.5f);  // 3 s
  EXPECT_FLOAT_EQ(restart, 1);
  EXPECT_EQ(restartDone, 1);
}

TEST_F(TweenTest, ZeroDurationTweenCompletesOnItsFirstStepAndCanChainAFade) {
  SceneObject* o = SceneObject::Create("Label");
  auto* label = o->AddComponent<FakeImage>();
  label->SetAlpha(0);
  // Made inside a callback, so the fade is first stepped in the next frame. That is why the 50
  // frames below are exactly half of its 2 s.
  DOFade(label, 1, 0).OnComplete([=] { DOFade(label, 0, 2).SetEase(Ease::InOutCirc); });
  Frames(1, 0.02f);
  EXPECT_FLOAT_EQ(label->GetAlpha(), 1);
  Frames(50, 0.02f);  // 1 s of the 2 s fade: in-out-circ is at its half
  EXPECT_NEAR(label->GetAlpha(), 0.5f, 1e-3f);
  Frames(50, 0.02f);
  EXPECT_FLOAT_EQ(label->GetAlpha(), 0);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

// ---- game time and real time -------------------------------------------------------------

TEST_F(TweenTest, RealTimeTweenRunsWhileTheTimeScaleIsZero) {
  float game = 0, real = 0;
  DOValue(&game, 1, 0.2f).SetEase(Ease::Linear);
  // SetUpdate(true) puts the tween on real time, which the time scale does not touch.
  DOValue(&real, 1, 0.2f).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  Time::Advance(0.1);
  // AdvanceFrame takes its two steps from Time, so Time has to be advanced first in each frame.
  manager.AdvanceFrame();
  EXPECT_FLOAT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-6f);
  Time::SetTimeScale(0.5f);
  Time::Advance(0.1);
  manager.AdvanceFrame();
  // The first frame gave game time nothing and the second 0.1 s at half speed: 0.05 of 0.2 s is a
  // quarter.
  EXPECT_NEAR(game, 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(real, 1);
}

// ---- sequences ---------------------------------------------------------------------------

TEST_F(TweenTest, SequenceOfTwoTenthsEndsAfterExactlyTwoTenthsWithLeftoverTimeHandedOn) {
  float v = 0;
  int done = 0;
  DOSequence()
      .Append(DOValue(&v, 1, 0.1f).SetEase(Ease::Linear))
      .Append(DOValue(&v, 3, 0.1f).SetEase(Ease::Linear))
      .OnComplete([&] { ++done; });
  Frames(1, 0.15f);  // 0.05 s of leftover goes into the second step
  // The first step ends at 1 after 0.1 s. The 0.05 s left over take the second half-way from 1 to
  // 3.
  EXPECT_NEAR(v, 2, 1e-5f);
  Frames(1, 0.05f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(v, 3);
}

struct SequenceStepCase {
  const char* name;
  float step;
};

void PrintTo(const SequenceStepCase& c, std::ostream* os) { *os << c.name; }

class TweenSequenceOrder : public TweenTest, public ::testing::WithParamInterface<SequenceStepCase> {};

TEST_P(TweenSequenceOrder, AppendJoinIntervalCallbackAndInsertHappenInTimelineOrder) {
  // A 0-0.1, B joined 0-0.2, callback at 0.2, interval to 0.3, C 0.3-0.4, D inserted 0.05-0.15.
  std::vector<std::pair<std::string, double>> log;
  double now = 0;
  float a = 0, b = 0, c = 0, d = 0;
  // The clock and the log are captured by reference, so a mark records the time at which it runs
  // and not the time at which the sequence was built.
  auto mark = [&](const char* what) { return [&log, &now, what] { log.emplace_back(what, now); }; };
  // Append adds at the end of the timeline, which after the join is 0.2, where B ends, and not
  // 0.1, where A does. Insert takes an absolute time and delays nothing, although it is called
  // last.
  DOSequence()
      .Append(DOValue(&a, 1, 0.1f).OnComplete(mark("A")))
      .Join(DOValue(&b, 1, 0.2f).OnComplete(mark("B")))
      .AppendCallback(mark("callback"))
      .AppendInterval(0.1f)
      .Append(DOValue(&c, 1, 0.1f).OnComplete(mark("C")))
      .Insert(0.05f, DOValue(&d, 1, 0.1f).OnComplete(mark("D")))
      .OnComplete(mark("sequence"));
  const float step = GetParam().step;
  // Stops when the sequence has ended; the limit of 100 keeps a sequence that never ends from
  // hanging the test.
  for (int i = 0; i < 100 && manager.ActiveCount() > 0; ++i) {
    now += step;
    manager.Advance(step, step);
  }
  // Where two events share a time, the one earlier in the timeline goes first: B before the
  // callback at 0.2, and C before the sequence's own completion at 0.4.
  const std::vector<std::string> order = {"A", "D", "B", "callback", "C", "sequence"};
  ASSERT_EQ(log.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(log[i].first, order[i]);
  // In one big step all marks carry the same time, 1.0, so only their order can be checked there.
  if (step < 0.1f) {  // with small steps each event lands on the frame where its time is up
    const std::vector<double> at = {0.1, 0.15, 0.2, 0.2, 0.4, 0.4};
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(log[i].second, at[i], 1e-6) << log[i].first;
  }
  EXPECT_FLOAT_EQ(a + b + c + d, 4);
}

INSTANTIATE_TEST_SUITE_P(TweenSteps, TweenSequenceOrder,
                         ::testing::Values(SequenceStepCase{"FrameSteps", 0.05f}, SequenceStepCase{"OneBigStep", 1.f}),
                         [](const ::testing::TestParamInfo<SequenceStepCase>& info) { return info.param.name; });

TEST_F(TweenTest, SequenceStepStartsFromWhereThePreviousOneLeftOff) {
  // Shrink, swap the picture, grow back: all within one long frame.
  SceneObject* block = SceneObject::Create("Block");
  std::vector<float> seenByCallback;
  float scaleAtCallback = -1;
  // The scale is 1 when this is built. The last step has to read its start when its turn comes, or
  // it would go from 1 to 1 and never show the growth.
  DOSequence()
      .Append(DOScale(block, 0.f, 0.3f))
      .AppendCallback([&] { scaleAtCallback = block->LocalScale().x; })
      .Append(DOScale(block, 1.f, 0.3f).SetEase(Ease::Linear).OnUpdate([&] {
        seenByCallback.push_back(block->LocalScale().x);
      }));
  // 0.3 s for the shrinking, then 0.15 s of the 0.3 s for growing back.
  Frames(1, 0.45f);
  EXPECT_FLOAT_EQ(scaleAtCallback, 0);
  ASSERT_FALSE(seenByCallback.empty());
  EXPECT_NEAR(seenByCallback.back(), 0.5f, 1e-5f);  // grows from 0, not from 1
  Frames(1, 0.2f);
  EXPECT_EQ(block->LocalScale(), Vec3::One());
}

TEST_F(TweenTest, LoopingSequenceReplaysItsStepsFromTheirStartValues) {
  float v = 0;
  int done = 0;
  // The first step runs from 0 to 1 and the second from 1 to 2, both on the same variable.
  DOSequence()
      .Append(DOValue(&v, 1, 0.1f).SetEase(Ease::Linear))
      .Append(DOValue(&v, 2, 0.1f).SetEase(Ease::Linear))
      .SetLoops(2)
      .OnComplete([&] { ++done; });
  Frames(5, 0.05f);  // 0.25 s: 0.05 s into the second loop
  // In the second loop the first step has to begin at 0 again. Going on from the 2 left by the
  // first loop would give 1.5.
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  Frames(3, 0.05f);
  EXPECT_FLOAT_EQ(v, 2);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, RealTimeSequenceAndNestedSequence) {
  SceneObject* panel = SceneObject::Create("Panel");
  float after = 0;
  SequenceHandle inner = DOSequence().Append(DOScale(panel, 1.3f, 0.1f).SetEase(Ease::Linear)).Append(
      DOScale(panel, 0.1f, 0.1f).SetEase(Ease::Linear));
  // Only the outer sequence is set to real time, and that has to be enough for everything inside
  // it. With game time standing still, the inner 0.2 s and the last 0.1 s fill the three frames.
  DOSequence().Append(inner).Append(DOValue(&after, 1, 0.1f)).SetUpdate(true);
  Time::SetTimeScale(0);
  for (int i = 0; i < 3; ++i) {
    Time::Advance(0.1);
    manager.AdvanceFrame();
  }
  EXPECT_EQ(panel->LocalScale(), (Vec3{0.1f, 0.1f, 0.1f}));
  EXPECT_FLOAT_EQ(after, 1);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, NestedTweenBelongsToItsSequence) {
  float v = 0;
  TweenHandle step = DOValue(&v, 1, 1).SetEase(Ease::Linear);
  SequenceHandle seq = DOSequence().Append(step);
  EXPECT_EQ(manager.ActiveCount(), 1u);  // only the sequence runs on its own
  step.Kill();                           // ignored: the sequence owns it
  step.Pause();
  Frames(1, 0.5f);
  // Half-way as if nothing had been called: neither the kill nor the pause reached the nested
  // tween.
  EXPECT_NEAR(v, 0.5f, 1e-6f);
  DOSequence().Append(step);  // already nested: not taken
  Frames(1, 0.5f);
  // The first sequence alone brings the value to its end; the second one's attempt to take the
  // tween changes nothing.
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_FALSE(seq.IsActive());
  // The nested tween's handle goes inactive together with its sequence.
  EXPECT_FALSE(step.IsActive());
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsTime) {
  int calls = 0;
  DODelayedCall(0.6f, [&] { ++calls; });
  // Five frames make 0.5 s, one short of the delay; the sixth reaches 0.6 s.
  Frames(5, 0.1f);
  EXPECT_EQ(calls, 0);
  Frames(1, 0.1f);
  EXPECT_EQ(calls, 1);
  Frames(5, 0.1f);
  EXPECT_EQ(calls, 1);
}

// ---- control -----------------------------------------------------------------------------

struct KillCase {
  const char* name;
  bool complete;
  float expected;
  int completions;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class TweenKill : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, StopsWhereItIsOrJumpsToTheEnd) {
  float v = 0;
  int completed = 0;
  TweenHandle h = DOValue(&v, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(1, 0.25f);
  // Without completing, the value stays at 0.25 and the completion callback is skipped. With it,
  // the value jumps to 1 and the callback runs once.
  h.Kill(GetParam().complete);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FLOAT_EQ(v, GetParam().expected);
  EXPECT_EQ(completed, GetParam().completions);
  // The handle is inert from now on.
  h.Play();
  h.Complete();
  h.Rewind();
  // Setters on a dead handle can still be chained but do nothing. If this callback were stored and
  // run, the count would jump by 100.
  h.SetEase(Ease::InBack).OnComplete([&] { completed += 100; });
  Frames(4, 0.25f);
  EXPECT_FLOAT_EQ(v, GetParam().expected);
  EXPECT_EQ(completed, GetParam().completions);
  EXPECT_EQ(h.Get(), nullptr);  // the tween itself is gone
}

INSTANTIATE_TEST_SUITE_P(TweenKills, TweenKill,
                         ::testing::Values(KillCase{"WithoutComplete", false, 0.25f, 0},
                                           KillCase{"WithComplete", true, 1.f, 1}),
                         [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

TEST_F(TweenTest, CompleteBeforeTheFirstStepReadsTheStartAndShowsTheEnd) {
  SceneObject* o = SceneObject::Create("O");
  o->SetLocalPosition({1, 1, 0});
  int completed = 0;
  TweenHandle h = DOLocalMove(o, {2, 0, 0}, 1).SetRelative().SetDelay(5).OnComplete([&] { ++completed; });
  // Skips the 5 s of delay, but still has to read the start first, since the move is relative: (1,
  // 1) plus (2, 0) is (3, 1).
  h.Complete();
  EXPECT_EQ(o->LocalPosition(), (Vec3{3, 1, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RewindPutsTheStartValuesBackAndWaitsForPlay) {
  SceneObject* o = SceneObject::Create("O");
  o->SetPosition({1, 2, 0});
  int completed = 0;
  TweenHandle h = DOMove(o, {5, 2, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(1, 0.5f);
  ExpectVec(o->Position(), {3, 2, 0});
  // Rewinding also pauses: the tween stays active but is not playing, so the two frames that
  // follow must not move the object.
  h.Rewind();
  EXPECT_EQ(o->Position(), (Vec3{1, 2, 0}));
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  Frames(2, 0.5f);
  EXPECT_EQ(o->Position(), (Vec3{1, 2, 0}));
  h.Play();
  // After Play the time counts from 0 again, so half a second reaches the same middle point as
  // before.
  Frames(1, 0.5f);
  ExpectVec(o->Position(), {3, 2, 0});
  Frames(1, 0.5f);
  EXPECT_EQ(o->Position(), (Vec3{5, 2, 0}));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, RewindAllOfASequenceRestoresEveryStepInReverse) {
  // The crush score: pop, settle, hold, fade; stopped and rewound half-way through the fade.
  SceneObject* o = SceneObject::Create("CrushScore");
  auto* label = o->AddComponent<FakeImage>();
  DOSequence()
      .Append(DOScale(o, 1.5f, 0.133f))
      .Append(DOScale(o, 1.f, 0.133f))
      .Append(DOScale(o, 1.f, 0.75f))
      .Append(DOFade(label, 0.f, 0.5f));
  // The first three steps take 1.016 s, so 1.2 s is about 0.18 s into the fade.
  Frames(12, 0.1f);  // into the fade
  EXPECT_LT(label->GetAlpha(), 1);
  // Counts the sequence once and not its steps. It is found through the scale steps on this
  // object, and the fade on the label is taken back with it.
  EXPECT_EQ(manager.RewindAll(o), 1);
  EXPECT_EQ(manager.KillAll(o), 1);
  EXPECT_EQ(o->LocalScale(), Vec3::One());
  EXPECT_FLOAT_EQ(label->GetAlpha(), 1);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, RewindInsideOnCompleteLeavesTheStartValuesAndEndsTheTween) {
  SceneObject* anim = SceneObject::Create("NewRecordAnim");
  anim->SetPosition({0, 0, 0});
  // Rewinding normally leaves a tween paused and active. Here it has already completed, so the
  // start position comes back but the tween still ends.
  DOMove(anim, {4, 4, 0}, 0.4f).OnComplete([&] { manager.RewindAll(anim); });
  Frames(4, 0.1f);
  EXPECT_EQ(anim->Position(), Vec3::Zero());
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes) {
  float v = 0;
  TweenHandle h = DOValue(&v, 1, 1).SetEase(Ease::Linear);
  Frames(1, 0.25f);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  // A paused tween still exists but does not count as playing.
  EXPECT_FALSE(manager.AnyPlaying());
  // A full second, long enough to finish the tween if the pause did not hold.
  Frames(4, 0.25f);
  EXPECT_NEAR(v, 0.25f, 1e-6f);
  h.Play();
  Frames(3, 0.25f);
  EXPECT_FLOAT_EQ(v, 1);
}

TEST_F(TweenTest, CallbackKillingItsOwnSequenceStopsTheRest) {
  float v = 0;
  bool later = false;
  // Declared before it is assigned because the callback captures it by reference. The callback
  // first runs during an advance, when the handle is already set.
  SequenceHandle seq;
  seq = DOSequence()
            .AppendCallback([&] { seq.Kill(); })
            .Append(DOValue(&v, 1, 0.1f))
            .AppendCallback([&] { later = true; });
  // One step long enough for the whole sequence, so the kill has to stop the remaining steps
  // within the same advance.
  Frames(1, 1.f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FLOAT_EQ(v, 0);
  EXPECT_FALSE(later);
}

// ---- targets -----------------------------------------------------------------------------

TEST_F(TweenTest, KillAllStopsEveryTweenOnTheTargetOnly) {
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  auto* image = a->AddComponent<FakeImage>();
  float marker = 0;
  DOMove(a, {1, 0, 0}, 1);
  DOScale(a, 2.f, 1);
  DOSequence().AppendInterval(0.2f).Append(DOLocalRotate(a, 45, 1));  // holds a tween on a
  DOFade(image, 0, 1);
  DOMove(b, {1, 0, 0}, 1);
  // A tween on a plain variable has no object of its own; SetTarget lets KillAll find it through
  // one.
  DOValue(&marker, 1, 1).SetTarget(a);
  // The move, the scale, the sequence and the value tween. The sequence counts because a step
  // inside it turns this object, even though that step has not begun.
  EXPECT_EQ(manager.KillAll(a), 4);
  EXPECT_TRUE(manager.IsTweening(b));
  EXPECT_TRUE(manager.IsTweening(image));  // the image is its own target
  // A pointer to the component converts to the ColorTarget overload, which finds it.
  EXPECT_EQ(manager.KillAll(image), 1);
  EXPECT_FALSE(manager.IsTweening(a));
  // What is left is the move of the other object.
  EXPECT_EQ(manager.ActiveCount(), 1u);
}

TEST_F(TweenTest, KillAllWithCompleteShowsEndValuesAndRunsCallbacks) {
  SceneObject* a = SceneObject::Create("A");
  int completed = 0;
  DOMove(a, {1, 2, 0}, 1).OnComplete([&] { ++completed; });
  DOScale(a, 3.f, 1).OnComplete([&] { ++completed; });
  Frames(1, 0.1f);
  // Each tween jumps to its end and runs its callback, although only a tenth of the time has
  // passed.
  EXPECT_EQ(manager.KillAll(a, true), 2);
  EXPECT_EQ(a->Position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(a->LocalScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(completed, 2);
}

// ---- shake -------------------------------------------------------------------------------

std::vector<Vec3> ShakeTrack(TweenManager& m, SceneObject* o, uint32_t seed, bool fadeOut) {
  std::vector<Vec3> track;
  // Records the position after every step. The 0.3 s at 0.01 s a step give 30 entries, the last
  // one being the position the shake ends on.
  DOShakePosition(o, 0.3f, {0.3f, 0.2f, 0}, 50, 90, false, fadeOut, seed)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { track.push_back(o->LocalPosition()); });
  for (int i = 0; i < 30; ++i) m.Advance(0.01f, 0.01f);
  return track;
}

TEST_F(TweenTest, ShakeStaysWithinStrengthEndsAtItsStartAndRepeatsForASeed) {
  SceneObject* camera = SceneObject::Create("Main Camera");
  camera->SetLocalPosition({0, 0, -10});
  for (bool fadeOut : {true, false}) {
    const auto first = ShakeTrack(manager, camera, 42, fadeOut);
    ASSERT_EQ(first.size(), 30u);
    float widest = 0;
    for (const Vec3& p : first) {
      // The strength is a limit for each axis, with a little room for rounding.
      EXPECT_LE(std::abs(p.x), 0.3f + 1e-5f);
      EXPECT_LE(std::abs(p.y), 0.2f + 1e-5f);
      EXPECT_FLOAT_EQ(p.z, -10);
      widest = std::max(widest, std::abs(p.x) + std::abs(p.y));
    }
    EXPECT_GT(widest, 0.1f);                      // it does shake
    EXPECT_EQ(first.back(), (Vec3{0, 0, -10}));  // and comes back exactly
    // Compared exactly: the shake may depend on nothing but its seed and settings. It can be
    // repeated on the same object because the run before left it at its start.
    EXPECT_EQ(ShakeTrack(manager, camera, 42, fadeOut), first);
    EXPECT_NE(ShakeTrack(manager, camera, 43, fadeOut), first);
  }
}

TEST_F(TweenTest, ShakeFadesOut) {
  SceneObject* camera = SceneObject::Create("Main Camera");
  const auto track = ShakeTrack(manager, camera, 7, true);
  float early = 0, late = 0;
  // The object was never moved from its default position, so the length of a position serves as
  // its distance from the centre. This takes the peak of the first ten frames, the next line that
  // of the last ten.
  for (size_t i = 0; i < 10; ++i) early = std::max(early, track[i].Length());
  for (size_t i = 20; i < 30; ++i) late = std::max(late, track[i].Length());
  EXPECT_LT(late, early * 0.5f);
}

TEST_F(TweenTest, NewShakeOnAShakingObjectSnapsBackAndRestartsFromTheSameCentre) {
  SceneObject* camera = SceneObject::Create("Main Camera");
  camera->SetLocalPosition({1, 1, 0});
  TweenHandle first = DOShakePosition(camera, 0.3f, {0.3f, 0.2f, 0}, 50, 90, false, true, 1u);
  Frames(5, 0.01f);
  // Makes sure the object is off its centre; otherwise the check after the second shake would
  // prove nothing.
  ASSERT_NE(camera->LocalPosition(), (Vec3{1, 1, 0}));
  // Making the new shake ends the old one and puts the object back before any step is run.
  // Starting from the shaken position instead would shift the centre a little with each new shake.
  TweenHandle second = DOShakePosition(camera, 0.3f, {0.3f, 0.2f, 0}, 50, 90, false, true, 2u);
  EXPECT_EQ(camera->LocalPosition(), (Vec3{1, 1, 0}));  // put back at once
  EXPECT_FALSE(first.IsActive());
  Frames(5, 0.01f);
  EXPECT_NE(camera->LocalPosition(), (Vec3{1, 1, 0}));
  Frames(25, 0.01f);
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(camera->LocalPosition(), (Vec3{1, 1, 0}));
}

// ---- path --------------------------------------------------------------------------------

TEST_F(TweenTest, PathPassesThroughEveryPointAndEndsOnTheLast) {
  SceneObject* particle = SceneObject::Create("Particle");
  particle->SetPosition({0, 0, 0});
  const std::vector<Vec3> points = {{1, 1, 0}, {2, 0, 0}, {3, 1, 1}};
  TweenHandle h = DOPath(particle, points, 1, 10).SetEase(Ease::Linear);
  // One small step first, so that the tween has started and taken the object's position as the
  // first point of its curve.
  Frames(1, 0.01f);
  auto* path = dynamic_cast<PathTween*>(h.Get().get());
  ASSERT_NE(path, nullptr);
  // A reference into the tween, so it is read before the frames that finish the tween.
  const auto& poly = path->Polyline();
  // The start and ten samples for each of the three stretches make 31, so the waypoints sit at 10,
  // 20 and 30.
  ASSERT_EQ(poly.size(), 1u + 3 * 10);
  EXPECT_EQ(poly[0], Vec3::Zero());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(poly[(i + 1) * 10], points[i]);
  // The curve is smooth: no sample is far off the chords between the waypoints.
  for (const Vec3& p : poly) EXPECT_LT(p.y, 1.35f);
  // With the first step this makes 100 frames of 0.01 s, the whole duration.
  Frames(99, 0.01f);
  EXPECT_EQ(particle->Position(), points.back());
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, PathMovesAtConstantSpeedAndTheEaseShapesTheProgress) {
  // A path symmetric about x = 1: half the time reaches the middle point.
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  DOPath(a, {{1, 1, 0}, {2, 0, 0}}, 1, 10).SetEase(Ease::Linear);
  DOPath(b, {{1, 1, 0}, {2, 0, 0}}, 1, 10).SetEase(Ease::InQuart);
  // Half of the duration for both objects; only the ease differs.
  Frames(50, 0.01f);
  ExpectVec(a->Position(), {1, 1, 0}, 1e-4f);
  // The two chords add up to about 2.83, and a sixteenth of that is about 0.18, so x has to be
  // small but already above 0.
  EXPECT_LT(b->Position().x, 0.25f);  // in-quart: 1/16 of the way at half time
  EXPECT_GT(b->Position().x, 0.05f);
}

TEST_F(TweenTest, EmptyPathLeavesTheObjectAndStillCompletes) {
  SceneObject* o = SceneObject::Create("O");
  o->SetPosition({5, 5, 0});
  int completed = 0;
  // With no points there is nothing to move towards, but the time still runs, so code waiting for
  // the completion is not left hanging.
  DOPath(o, {}, 0.5f, 10).OnComplete([&] { ++completed; });
  Frames(5, 0.1f);
  EXPECT_EQ(o->Position(), (Vec3{5, 5, 0}));
  EXPECT_EQ(completed, 1);
}

// ---- objects going away ------------------------------------------------------------------

TEST_F(TweenTest, DestroyedObjectEndsItsTweensWithoutCallbacksOrUseAfterFree) {
  SceneObject* parent = SceneObject::Create("Parent");
  SceneObject* child = SceneObject::Create("Child", parent);
  SceneObject* other = SceneObject::Create("Other");
  auto* image = child->AddComponent<FakeImage>();
  int callbacks = 0;
  DOMove(child, {1, 1, 0}, 1).OnComplete([&] { ++callbacks; });
  DOShakePosition(parent, 1, 1.f);
  DOFade(image, 0, 1).OnComplete([&] { ++callbacks; });
  DOPath(child, {{1, 0, 0}}, 1);
  // The first step works on an object that survives, and only the second needs the child. The
  // whole sequence has to end all the same.
  DOSequence().Append(DOScale(other, 2.f, 1)).Append(DOScale(child, 2.f, 1)).OnComplete([&] { ++callbacks; });
  TweenHandle survivor = DOMove(other, {3, 0, 0}, 1);
  Frames(1, 0.1f);
  SceneObject::Destroy(parent);  // deferred: runs at the end of the frame
  // All six still run, because Destroy only marks the object until the flush.
  EXPECT_EQ(manager.ActiveCount(), 6u);
  SceneGraph::Instance().FlushDestroyed();  // the memory is gone now
  // Destroying the parent takes the child and its image along, and with them the move, the shake,
  // the fade, the path and the sequence. Only the survivor is left.
  EXPECT_EQ(manager.ActiveCount(), 1u);
  Frames(20, 0.1f);  // ASan reports any touch of the freed objects
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(survivor.IsActive());
  EXPECT_EQ(other->Position(), (Vec3{3, 0, 0}));
}

TEST_F(TweenTest, ObjectDestroyedByACallbackMidAdvanceIsNotTouchedByLaterTweens) {
  SceneObject* victim = SceneObject::Create("Victim");
  float v = 0;
  DOValue(&v, 1, 0.1f).OnComplete([&] {
    SceneObject::DestroyImmediate(victim);
    // Frees the object at once, while the manager is still in the middle of its advance.
    SceneGraph::Instance().FlushDestroyed();
  });
  // This tween has to be dropped without reading its target, whose memory is gone by the time its
  // turn comes.
  DOMove(victim, {1, 0, 0}, 1);  // steps after the first one in the same advance
  Frames(2, 0.1f);
  EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenTest, LinkedValueTweenEndsWithItsObject) {
  SceneObject* o = SceneObject::Create("Counter");
  float v = 0;
  // The tween writes to a plain float, so only the link ties its life to the object.
  TweenHandle h = DOValue(&v, 1, 1).SetLink(o);
  // Calls the manager's notification directly; the object itself stays alive.
  manager.OnObjectDestroyed(o);
  EXPECT_FALSE(h.IsActive());
}

Routine AwaitTween(TweenHandle h, std::vector<std::string>& log) {
  // The handle was passed by value and so lives in the routine itself. The log is a reference and
  // has to outlive it.
  co_await h.WaitForCompletion();
  log.push_back("resumed");
}

TEST_F(TweenTest, RoutineAwaitsTheEndOfATween) {
  std::vector<std::string> log;
  float v = 0;
  TweenHandle h = DOValue(&v, 1, 0.2f).OnComplete([&] { log.push_back("complete"); });
  RoutineScheduler::Instance().Start(nullptr, AwaitTween(h, log));
  auto frame = [&] {  // the frame loop's order: clock, routines, tweens
    Time::Advance(0.1);
    // Routines run before tweens, so a tween that ends in this frame can wake its waiter in the
    // next one at the earliest.
    RoutineScheduler::Instance().Tick();
    manager.AdvanceFrame();
  };
  frame();
  frame();  // 0.2 s: complete
  EXPECT_EQ(log, (std::vector<std::string>{"complete"}));  // the routine resumes in the frame after
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "resumed"}));
  // A killed tween releases its waiter too.
  TweenHandle killed = DOValue(&v, 0, 1);
  RoutineScheduler::Instance().Start(nullptr, AwaitTween(killed, log));
  killed.Kill();
  frame();
  // One more entry, from the waiter; a killed tween does not run its completion callback.
  EXPECT_EQ(log.size(), 3u);
  // The fixture does not reset the scheduler, and a routine left in it would hold a reference to
  // this test's log.
  RoutineScheduler::Instance().Clear();
}

// ---- frame loop --------------------------------------------------------------------------

TEST_F(TweenTest, InFrameLoopATweenMadeDuringAFrameStartsInTheNextFrame) {
  EngineOptions options;
  options.device = DeviceKind::Null;
  // With the manual clock and the fixed step each RunFrame counts as 0.1 s, however long it really
  // takes.
  options.manualClock = true;
  options.fixedStep = 0.1;
  std::string error;
  ASSERT_TRUE(Engine::Instance().Init(options, error)) << error;
  auto& engine = Engine::Instance();
  TweenManager::Install();
  TweenManager::Install();  // a second call replaces the first: still one step per frame
  engine.RunFrame();        // draws the first frame; then nothing needs another one
  // With nothing playing the loop may sleep. This is checked before any tween exists, so that the
  // 0 below can be put down to the tween.
  EXPECT_GT(engine.SecondsUntilNeeded(), 0.5);

  float betweenFrames = 0, inFrame = 0;
  DOValue(&betweenFrames, 1, 0.2f).SetEase(Ease::Linear);
  EXPECT_EQ(engine.SecondsUntilNeeded(), 0);  // a playing tween keeps the loop awake
  bool made = false;
  const int hook = engine.AddHook(FramePhase::AfterUpdate, [&] {
    // The hook runs every frame, but the tween is to be made once.
    if (made) return;
    made = true;
    DOValue(&inFrame, 1, 0.2f).SetEase(Ease::Linear);
  });
  engine.RunFrame();
  // One frame of 0.1 s out of 0.2 s. Had the second Install added another step, the tween would
  // already be at its end.
  EXPECT_NEAR(betweenFrames, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(inFrame, 0);  // made in this frame: held back
  engine.RunFrame();
  EXPECT_FLOAT_EQ(betweenFrames, 1);
  // One frame behind the other tween all the way: half-way now and finished in the next frame.
  EXPECT_NEAR(inFrame, 0.5f, 1e-6f);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(inFrame, 1);
  EXPECT_FALSE(manager.AnyPlaying());

  // The hook captures this test's variables by reference, so it is removed before they go out of
  // scope.
  engine.RemoveHook(hook);
  TweenManager::Uninstall();
  engine.Shutdown();
}

}  // namespace
}  // namespace engine
