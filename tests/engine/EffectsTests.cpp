// Particle effects, the animation controller and the keyframe runtime, driven frame by frame
// on the manual clock (no engine, no window).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ColorGradient.h"
#include "engine/effects/FloatCurve.h"
#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/util/Log.h"

using namespace engine;

namespace {

// One frame at 60 frames per second, the default step of the tests. Durations passed to Run turn
// into whole numbers of these steps, so 0.25 s is 15 frames.
constexpr float kStep = 1.f / 60;

// Something with a colour, the way images and sprite drawers are.
struct FakeGraphic : Component, ColorTarget {
  // Public, so that a test can read the opacity an animation wrote through SetColor without going
  // through the interface.
  Color color = Color::White();
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

// The clock and the scene graph are shared by the whole process, so both are reset around each
// test; objects or time left over would leak into the next one. Frame and Run stand in for the
// engine loop but run the component updates alone. Tests that need routines or drawn frames
// initialise the Engine themselves.
class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override {
    SceneGraph::Instance().Reset();
    Time::Reset();
  }
  // One frame of the loop: the clock, then every component that asked for Update.
  static void Frame(float dt = kStep) {
    // The clock moves first, so that the updates see this frame's time step and not the previous
    // one.
    Time::Advance(dt);
    SceneGraph::Instance().RunUpdates();
  }
  static void Run(float seconds, float dt = kStep) {
    // Rounding matters because the division can land just below a whole number, and truncating
    // would then lose a frame. Run(0.45f) gives 27 frames and Run(0.1f) gives 6.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) Frame(dt);
  }
  // A particle system that does not play by itself.
  static ParticleSystem* MakeSystem(ParticleSettings s, Vec3 at = {}) {
    // The object is active when the component is added, so a system that plays on awake would
    // start at once. The settings come in by value, so the caller's copy keeps its own flag.
    s.playOnAwake = false;
    auto* o = SceneObject::Create("Effect");
    o->SetLocalPosition(at);
    return o->AddComponent<ParticleSystem>(std::move(s));
  }
  // Emits count particles at time 0 and stops emitting after 0.1 s. The particle limit is far
  // above the counts used, so it does not interfere unless a test lowers it.
  static ParticleSettings Burst(int count, float lifetime = 1) {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, count}};
    s.startLifetime = lifetime;
    s.maxParticles = 1000;
    return s;
  }
};

// ---- particles ----

using ParticleSystemTest = EffectsTest;

TEST_F(ParticleSystemTest, BurstsEmitTheirCountCappedByMaxParticles) {
  struct Case {
    const char* name;
    std::vector<ParticleBurst> bursts;
    int maxParticles;
    float seconds;
    size_t expected;
  };
  const Case cases[] = {
      {"one burst at the start", {{0, 30}}, 100, kStep, 30},
      {"a later burst waits for its time", {{0, 5}, {0.05f, 7}}, 100, 0.03f, 5},
      {"both bursts once their times pass", {{0, 5}, {0.05f, 7}}, 100, 0.09f, 12},
      {"max particles caps a burst", {{0, 50}}, 20, kStep, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The five-second lifetime outlasts every case, so the number of live particles equals the
    // number emitted.
    ParticleSettings s = Burst(0, 5);
    s.bursts = c.bursts;
    s.maxParticles = c.maxParticles;
    ParticleSystem* ps = MakeSystem(s);
    ps->Play();
    // Summing 0.01 in floats can leave t a hair below the target, and the small margin prevents an
    // extra step then. For 0.03 s the loop makes three steps, which stay short of the second burst
    // at 0.05 s; for 0.09 s it makes nine, which pass it.
    for (float t = 0; t < c.seconds - 1e-6f; t += 0.01f) ps->Simulate(0.01f);
    EXPECT_EQ(ps->ParticleCount(), c.expected);
  }
}

// Emission lasts two seconds and particles live for ten, so after one second at 50 per second
// about 50 must exist and none has died.
TEST_F(ParticleSystemTest, RateSpreadsParticlesEvenlyWhateverTheFrameRate) {
  ParticleSettings s;
  s.duration = 2;
  s.rateOverTime = 50;
  s.startLifetime = 10;
  s.maxParticles = 1000;
  // The steps run from a normal frame to half a second. With dt 0.5 a single step has to give
  // birth to 25 particles at different moments: if they were all stamped with the end of the step,
  // the oldest would be 0.5 s old after one second, not about 0.98 s.
  for (float dt : {1.f / 60, 1.f / 7, 0.5f}) {
    SCOPED_TRACE(dt);
    ParticleSystem* ps = MakeSystem(s);
    ps->Play();
    const int steps = static_cast<int>(std::lround(1.0f / dt));
    for (int i = 0; i < steps; ++i) ps->Simulate(dt);
    EXPECT_NEAR(static_cast<float>(ps->ParticleCount()), 50.f, 1.f);
    // Each particle's age is the time since its own birth: the oldest is about a second old.
    EXPECT_NEAR(ps->Particle(0).age, 1.0f - 1.0f / 50, 0.02f);
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndTheEffectEnds) {
  ParticleSystem* ps = MakeSystem(Burst(10, 0.5f));
  int finished = 0;
  ps->onFinished = [&] { ++finished; };
  ps->Play();
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_TRUE(ps->WantsUpdate());
  // 27 frames bring the particles to 0.45 s of their 0.5 s life. The six frames that follow take
  // them to 0.55 s, past their death.
  Run(0.45f);
  EXPECT_EQ(ps->ParticleCount(), 10u);
  EXPECT_FALSE(ps->IsEmitting()) << "a 0.1 s effect stops emitting after 0.1 s";
  EXPECT_TRUE(ps->IsAlive()) << "its particles still live";
  Run(0.1f);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_FALSE(ps->WantsUpdate()) << "a finished effect asks for no frames";
  EXPECT_EQ(finished, 1);
  // More frames after the end must not raise the callback a second time.
  Run(0.2f);
  EXPECT_EQ(finished, 1);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndClearRemovesThem) {
  ParticleSettings s;
  s.looping = true;
  s.rateOverTime = 100;
  s.startLifetime = 1;
  s.maxParticles = 1000;
  ParticleSystem* ps = MakeSystem(s);
  ps->Play();
  // About 30 particles are born in 0.3 s. The guard of 20 below makes sure the comparisons after
  // Stop are made on a populated effect.
  Run(0.3f);
  const size_t live = ps->ParticleCount();
  ASSERT_GT(live, 20u);

  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), live);
  // The oldest particle is now about 0.5 s old, half of its lifetime, so the count can change only
  // if emission went on. One more second then outlives them all.
  Run(0.2f);
  EXPECT_EQ(ps->ParticleCount(), live) << "no particle is born or dies within its lifetime";
  Run(1.0f);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  Run(0.2f);
  ps->Clear();
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_TRUE(ps->IsEmitting()) << "Clear removes particles, emission goes on";
  ps->StopEmittingAndClear();
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  Run(0.2f);
  // With false, Stop also drops the live particles, with the same result as StopEmittingAndClear
  // above.
  ps->Stop(false);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayWhileEmittingDoesNotRestartButRestartDoes) {
  ParticleSystem* ps = MakeSystem(Burst(4, 5));
  ps->Play();
  ps->Simulate(kStep);
  // The system is still within its 0.1 s of emission, so this call has no effect. If it started
  // over, the burst would fire again and eight particles would be alive.
  ps->Play();
  ps->Simulate(kStep);
  EXPECT_EQ(ps->ParticleCount(), 4u) << "the burst fired once";
  // Restart removes the four live particles before the burst fires anew, which is why the count is
  // four again and not eight.
  ps->Restart();
  ps->Simulate(kStep);
  EXPECT_EQ(ps->ParticleCount(), 4u);
  // This step goes past the 0.1 s emission time, while the particles live for five seconds. The
  // next Play therefore adds four to the four still there.
  ps->Simulate(0.2f);
  ps->Play();  // finished emitting: plays again, live particles stay
  ps->Simulate(kStep);
  EXPECT_EQ(ps->ParticleCount(), 8u);
}

// The height must match the closed formula for coarse steps too. At speed 3 after 0.8 s it is 2 +
// 2.4 - 3.136 = 1.264. Adding gravity to the velocity and then moving by the new velocity would,
// in two steps of 0.4 s, fall 4.704 instead of 3.136, so the update has to include the half g t
// squared term within each step.
TEST_F(ParticleSystemTest, GravityPullsDownByHalfGTSquared) {
  struct Case {
    float speed;  // straight up
    float seconds;
    float dt;
  };
  const Case cases[] = {{0, 1, kStep}, {0, 0.5f, 0.1f}, {3, 0.8f, kStep}, {3, 0.8f, 0.4f}};
  const float g = 9.8f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " dt " << c.dt);
    ParticleSettings s = Burst(1, 5);
    s.gravity = g;
    s.startSpeed = c.speed;
    s.shape = EmitShape::Cone;
    // A cone with no opening sends the particle straight up, which keeps x at its start and makes
    // the vertical speed exactly startSpeed.
    s.coneAngle = 0;
    ParticleSystem* ps = MakeSystem(s, {1, 2, 0});
    ps->Play();
    const int steps = static_cast<int>(std::lround(c.seconds / c.dt));
    for (int i = 0; i < steps; ++i) ps->Simulate(c.dt);
    const float t = c.seconds;
    const ParticleView p = ps->Particle(0);
    EXPECT_NEAR(p.position.x, 1, 1e-4);
    EXPECT_NEAR(p.position.y, 2 + c.speed * t - 0.5f * g * t * t, 1e-3);
    EXPECT_NEAR(p.velocity.y, c.speed - g * t, 1e-3);
  }
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
  // A lifetime of one second makes the simulated seconds equal to the fraction of life at which
  // the curves are read.
  ParticleSettings s = Burst(1, 1);
  s.startSpeed = 0;
  s.startSize = 2;
  s.startColor = Color(1, 0.5f, 1, 1);
  s.colorOverLifetime = {{0, Color(1, 1, 1, 0)}, {0.5f, Color(1, 1, 0, 1)}, {1, Color(0, 1, 0, 0)}};
  s.sizeOverLifetime = {{0, 0}, {0.25f, 1}, {1, 0.5f}};
  struct Row {
    float life;
    Color color;  // start colour x gradient
    float size;
  };
  // In the first row, life 0.1 lies a fifth of the way from the key at 0 to the key at 0.5. The
  // gradient gives blue 0.8 and alpha 0.2, and the start colour halves green. The size curve is at
  // 0.1 / 0.25 = 0.4, times the start size 2, which makes 0.8.
  const Row rows[] = {
      {0.1f, {1, 0.5f, 0.8f, 0.2f}, 0.8f},
      {0.25f, {1, 0.5f, 0.5f, 0.5f}, 2},
      {0.5f, {1, 0.5f, 0, 1}, 2 * (1 - 0.5f * (0.25f / 0.75f))},
      {0.75f, {0.5f, 0.5f, 0, 0.5f}, 2 * (1 - 0.5f * (0.5f / 0.75f))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.life);
    ParticleSystem* ps = MakeSystem(s);
    ps->Play();
    // One step covers the whole time, in most rows longer than the 0.1 s of emission. The burst
    // must still fire at time 0 and the particle must age by the full step.
    ps->Simulate(r.life);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    const ParticleView p = ps->Particle(0);
    EXPECT_NEAR(p.color.r, r.color.r, 1e-4);
    EXPECT_NEAR(p.color.g, r.color.g, 1e-4);
    EXPECT_NEAR(p.color.b, r.color.b, 1e-4);
    EXPECT_NEAR(p.color.a, r.color.a, 1e-4);
    EXPECT_NEAR(p.size, r.size, 1e-4);
  }
}

TEST(ParticleCurves, HoldTheirEndValuesOutsideTheKeysAndFallBackWhenEmpty) {
  // At 0.5 the curve is halfway between the keys at 0.2 and 0.8, so it gives 3. If the keys kept
  // the order written here, the lookup would not find that interval.
  const FloatCurve curve{{0.8f, 4}, {0.2f, 2}};  // keys sorted on construction
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 2);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 4);
  // The second argument is the value returned by a curve without keys. An empty gradient gives
  // white instead, which leaves a start colour unchanged when multiplied.
  EXPECT_FLOAT_EQ(FloatCurve{}.Evaluate(0.5f, 7), 7);
  const ColorGradient fade = ColorGradient::Fade(Color(0.2f, 0.4f, 0.6f), 1, 0);
  EXPECT_EQ(fade.Evaluate(-1), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FLOAT_EQ(fade.Evaluate(0.25f).a, 0.75f);
  EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), Color::White());
}

TEST_F(ParticleSystemTest, ASeedReplaysTheSameEffect) {
  ParticleSettings s = ParticlePresets::Crush(Color::FromRgb(0x3080ff));
  s.seed = 42;
  s.varyEachPlay = false;
  auto positions = [](ParticleSystem* ps) {
    std::vector<float> out;
    for (size_t i = 0; i < ps->ParticleCount(); ++i) {
      out.push_back(ps->Particle(i).position.x);
      out.push_back(ps->Particle(i).position.y);
      out.push_back(ps->Particle(i).size);
    }
    return out;
  };
  // Restart puts the system back to time 0 before the twelve fixed steps, so the same system can
  // be played again and compared. The steps are identical each time, so the floats can be compared
  // exactly.
  auto play = [&](ParticleSystem* ps) {
    ps->Restart();
    for (int i = 0; i < 12; ++i) ps->Simulate(kStep);
    return positions(ps);
  };
  ParticleSystem* a = MakeSystem(s);
  ParticleSystem* b = MakeSystem(s);
  const std::vector<float> first = play(a);
  // 30 particles with three values each. The check also keeps the comparisons below from passing
  // on empty lists.
  ASSERT_EQ(first.size(), 90u);
  EXPECT_EQ(play(b), first) << "same seed, same particles";
  EXPECT_EQ(play(a), first) << "a replay without variation repeats itself";

  s.seed = 43;
  EXPECT_NE(play(MakeSystem(s)), first);
  s.seed = 42;
  // The seed is 42 as before, so a difference between the two plays of one system can come only
  // from the variation.
  s.varyEachPlay = true;
  ParticleSystem* c = MakeSystem(s);
  const std::vector<float> c1 = play(c);
  EXPECT_NE(play(c), c1) << "with variation, the next play differs";
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAndLocalOnesFollowTheEmitter) {
  for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    ParticleSettings s = Burst(1, 5);
    s.startSpeed = 0;
    s.space = space;
    ParticleSystem* ps = MakeSystem(s, {1, 1, 0});
    ps->Play();
    ps->Simulate(kStep);
    // The emitter moves from x = 1 to x = 4 after the birth. The particle has no speed of its own,
    // so its x shows directly whether it is tied to the world or to the emitter.
    ps->Object()->SetLocalPosition({4, 1, 0});
    ps->Simulate(kStep);
    EXPECT_NEAR(ps->Particle(0).position.x, space == SimulationSpace::World ? 1 : 4, 1e-5);
  }
}

TEST_F(ParticleSystemTest, TrailsKeepAFewRecentPositionsAndForgetOldOnes) {
  ParticleSettings s = Burst(1, 5);
  s.startSpeed = 5;
  s.trail.enabled = true;
  s.trail.maxPoints = 4;
  s.trail.lifetime = 0.1f;
  s.trail.minVertexDistance = 0.01f;
  ParticleSystem* ps = MakeSystem(s);
  ps->Play();
  ps->Simulate(kStep);
  EXPECT_EQ(ps->Particle(0).trailPoints, 2) << "birth place and present place";
  // Each step moves the particle 5 / 60, about 0.083, well over the minimum distance, so each step
  // offers a new point. The 0.1 s lifetime spans six steps, which means the limit of four points
  // is reached before age removes them.
  for (int i = 0; i < 10; ++i) ps->Simulate(kStep);
  EXPECT_EQ(ps->Particle(0).trailPoints, 4) << "capped at maxPoints";
  ps->ClearTrails();
  EXPECT_EQ(ps->Particle(0).trailPoints, 0);

  // A particle at rest keeps no new positions, and the old ones age out.
  s.startSpeed = 0;
  ParticleSystem* still = MakeSystem(s);
  still->Play();
  // Twelve steps are 0.2 s, twice the lifetime of a trail point, so the point from the birth has
  // expired by then.
  for (int i = 0; i < 12; ++i) still->Simulate(kStep);
  EXPECT_LE(still->Particle(0).trailPoints, 1) << "at most its present place, which draws nothing";
}

TEST_F(ParticleSystemTest, EmitterTrailFollowsAMovingEmitterAndFadesAfterStop) {
  ParticleSettings s = ParticlePresets::ScoreTrail(Color::White());
  ParticleSystem* ps = MakeSystem(s);
  ps->Play();
  for (int i = 0; i < 10; ++i) {
    // The move comes before the step, so each step finds the emitter at a new place. Ten steps
    // over positions 0 to 1.8 therefore leave ten points.
    ps->Object()->SetLocalPosition({i * 0.2f, 0, 0});
    ps->Simulate(kStep);
  }
  EXPECT_EQ(ps->EmitterTrailPoints(), 10u);
  ps->Stop();
  // After Stop the trail fades by age alone. It must still show after 0.2 s and be gone after 0.5
  // s, and the effect counts as alive for as long as a part of it remains.
  ps->Simulate(0.2f);
  EXPECT_TRUE(ps->IsAlive());
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->EmitterTrailPoints(), 0u);
  EXPECT_FALSE(ps->IsAlive()) << "trail and particles are gone: the effect can go back to its pool";
}

TEST_F(ParticleSystemTest, DeactivationClearsAndPlayOnAwakePlaysOnEveryActivation) {
  // Built without MakeSystem on purpose, because that helper turns off playing on awake, which is
  // what this test is about.
  auto* o = SceneObject::Create("Crush");
  auto* ps = o->AddComponent<ParticleSystem>(ParticlePresets::Crush(Color::White()));
  EXPECT_TRUE(ps->IsEmitting()) << "plays on awake";
  Frame();
  EXPECT_EQ(ps->ParticleCount(), 30u);
  // The counter separates the two ways an effect can end: being deactivated leaves it at 0, and
  // playing to the end after the second activation raises it to 1.
  int finished = 0;
  ps->onFinished = [&] { ++finished; };
  o->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_EQ(finished, 0) << "deactivation is an end from outside";
  o->SetActive(true);
  Frame();
  EXPECT_EQ(ps->ParticleCount(), 30u);
  Run(1.0f);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(SceneGraph::Instance().AnyUpdateWanted()) << "a finished effect lets the loop sleep";
}

TEST_F(ParticleSystemTest, ACompoundEffectPlaysStopsAndLivesWithItsChildren) {
  ParticleSystem* root = MakeSystem(Burst(3, 0.2f));
  ParticleSettings longer = Burst(2, 1);
  // The child is made without MakeSystem, so it has to be told here not to play by itself.
  // Otherwise the check that the root's Play starts it would prove nothing.
  longer.playOnAwake = false;
  auto* flash = SceneObject::Create("Flash", root->Object())->AddComponent<ParticleSystem>(longer);
  root->Play();
  EXPECT_TRUE(flash->IsEmitting());
  // By now the root's particles, which live 0.2 s, are gone, while the two of the child have half
  // their life left. IsAlive includes the children unless it is passed false.
  Run(0.5f);
  EXPECT_EQ(root->ParticleCount(), 0u);
  EXPECT_FALSE(root->IsAlive(false));
  EXPECT_TRUE(root->IsAlive()) << "its child still shows particles";
  // Emission ended after 0.1 s in both systems, so clearing the root and its child leaves nothing
  // alive.
  root->Clear();
  EXPECT_FALSE(root->IsAlive());

  root->Play(false);
  EXPECT_FALSE(flash->IsEmitting()) << "only the effect itself";
  flash->Play();
  // The child was started on its own here, and stopping the root must still reach it.
  root->Stop();
  EXPECT_FALSE(flash->IsEmitting());
}

TEST_F(ParticleSystemTest, UsesGameTimeUnlessToldToUseRealTime) {
  ParticleSettings s = Burst(3, 0.2f);
  ParticleSystem* game = MakeSystem(s);
  s.useUnscaledTime = true;
  ParticleSystem* real = MakeSystem(s);
  game->Play();
  real->Play();
  // One frame at normal speed lets both bursts fire before the game time stops. After that, 0.5 s
  // passes on the real clock alone, more than the 0.2 s lifetime.
  Frame();
  Time::SetTimeScale(0);
  Run(0.5f);
  EXPECT_EQ(game->ParticleCount(), 3u) << "frozen while the game is paused";
  EXPECT_EQ(real->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAndItsTrailSegmentsThroughTheCamera) {
  Screen::SetSize({720, 1280});
  auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  NullDevice device({720, 1280});
  DrawContext ctx{device, cam};
  // Each call wraps a single system in its own frame, so the device's count for that frame belongs
  // to that system alone.
  auto drawCalls = [&](ParticleSystem* ps) {
    device.BeginFrame(Color::Black());
    ps->Draw(ctx);
    device.EndFrame();
    return device.DrawCallsLastFrame();
  };
  ParticleSettings s = Burst(5, 5);
  s.startSpeed = 2;
  s.startSize = 0.3f;
  ParticleSystem* plain = MakeSystem(s);
  plain->Play();
  for (int i = 0; i < 5; ++i) plain->Simulate(kStep);
  EXPECT_EQ(drawCalls(plain), 5);

  s.trail.enabled = true;
  // With no minimum distance each step adds a trail point, so five steps give enough segments. The
  // check asks for more than 20 draws: five dots and over three segments per particle on average.
  s.trail.minVertexDistance = 0;
  ParticleSystem* trailed = MakeSystem(s);
  trailed->Play();
  for (int i = 0; i < 5; ++i) trailed->Simulate(kStep);
  EXPECT_GT(drawCalls(trailed), 5 + 5 * 3) << "several segments per particle";

  s.trail.enabled = false;
  s.sprite = "art/blocks/blue.svg";
  ParticleSystem* sprites = MakeSystem(s);
  sprites->Play();
  sprites->Simulate(kStep);
  EXPECT_EQ(drawCalls(sprites), 5) << "a sprite instead of the dot, one draw each";

  // The camera stays at the origin, so particles born around x = 100 lie outside its view and must
  // cost no draw call.
  ParticleSystem* away = MakeSystem(Burst(5, 5), {100, 0, 0});
  away->Play();
  away->Simulate(kStep);
  EXPECT_EQ(drawCalls(away), 0) << "off screen";
}

TEST_F(ParticleSystemTest, FrameLoopDrawsTheEffectAndSleepsOnceItIsDone) {
  // The null device needs no window, and the manual clock makes each RunFrame advance time without
  // waiting for real time.
  EngineOptions options;
  options.device = DeviceKind::Null;
  options.manualClock = true;
  std::string error;
  ASSERT_TRUE(Engine::Instance().Init(options, error)) << error;
  SceneObject::Create("Main Camera")->AddComponent<Camera>();
  Engine::Instance().RunFrame();
  ASSERT_GT(Engine::Instance().SecondsUntilNeeded(), 0) << "nothing moves yet";

  auto* ps = SceneObject::Create("PS_BlockCrush_0")->AddComponent<ParticleSystem>(ParticlePresets::Crush(Color::White()));
  // Zero means that a frame is wanted now, and a positive value means that the loop may sleep.
  // Adding a playing effect has to switch it to zero at once, or the loop could sleep through the
  // start of the effect.
  EXPECT_EQ(Engine::Instance().SecondsUntilNeeded(), 0);
  Engine::Instance().RunFrame();
  EXPECT_TRUE(Engine::Instance().LastFrameDrawn());
  EXPECT_GE(Engine::Instance().Device()->DrawCallsLastFrame(), 30);
  // The limit of 60 frames makes an effect that does not end fail the check below instead of
  // hanging the test.
  for (int i = 0; i < 60 && ps->IsAlive(); ++i) {
    Engine::Instance().RunFrame();
    EXPECT_TRUE(Engine::Instance().LastFrameDrawn()) << "every frame of a live effect is drawn";
  }
  EXPECT_FALSE(ps->IsAlive());
  Engine::Instance().RunFrame();  // the frame that shows it gone
  EXPECT_GT(Engine::Instance().SecondsUntilNeeded(), 0) << "a finished effect lets the loop sleep";
  // The fixture resets the scene and the clock but does not shut the engine down, so the test does
  // it itself.
  Engine::Instance().Shutdown();
}

// ---- animator ----

class AnimatorTest : public EffectsTest {
 protected:
  // A root with a child "Sprite" carrying a colour.
  void SetUp() override {
    // The base set-up resets the clock before any object is made, so animators added later start
    // from a fresh time.
    EffectsTest::SetUp();
    root = SceneObject::Create("Root");
    sprite = SceneObject::Create("Sprite", root);
    graphic = sprite->AddComponent<FakeGraphic>();
  }
  SceneObject* root = nullptr;
  SceneObject* sprite = nullptr;
  FakeGraphic* graphic = nullptr;
};

TEST_F(AnimatorTest, TriggerEntersTheStateAndExitTimeReturnsToIdle) {
  auto* a = root->AddComponent<Animator>(MakeBlockController("Sprite"));
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  Frame();
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->WantsUpdate()) << "a block at rest asks for no frames";

  // Setting a trigger makes the animator ask for updates straight away, but the state changes only
  // in the next update. Without the first part a resting animator would sleep on and miss the
  // trigger.
  a->SetTrigger("Bounce");
  EXPECT_TRUE(a->IsPlaying());
  Frame();
  EXPECT_EQ(a->CurrentStateName(), "Bounce");
  Run(0.06f);
  EXPECT_GT(sprite->LocalScale().x, 1.05f) << "squashed wide";
  EXPECT_LT(sprite->LocalScale().y, 0.95f);
  EXPECT_EQ(root->LocalScale(), Vec3::One()) << "only the path's object moves";

  Run(0.25f);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(sprite->LocalScale(), Vec3::One());
  // Back in "Idle", one further update lets the rest state finish, and after that the animator
  // stops asking for frames.
  Frame();
  EXPECT_FALSE(a->WantsUpdate());

  // A trigger restarts "Bounce" from any state, itself included.
  a->SetTrigger("Bounce");
  Frame();
  Run(0.1f);
  // Kept to show that the second trigger really starts the clip over: the state name stays the
  // same, so only the smaller normalized time can reveal it.
  const float mid = a->CurrentNormalizedTime();
  a->SetTrigger("Bounce");
  Frame();
  EXPECT_EQ(a->CurrentStateName(), "Bounce");
  EXPECT_LT(a->CurrentNormalizedTime(), mid);
  a->SetTrigger("Fall");
  Frame();
  EXPECT_EQ(a->CurrentStateName(), "Fall");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItAndResetTriggerDropsIt) {
  auto c = AnimatorController::Builder()
               .State("A", AnimationClip(0.2f))
               .State("B", AnimationClip(0.2f))
               .Transition("A", "B").IfTrigger("Go").AtExitTime(1)
               .Build();
  auto* a = root->AddComponent<Animator>(c);
  // The transition needs both the trigger and the end of the 0.2 s clip, so the trigger has to
  // stay set across frames. After six frames "A" is at 0.1 s; seven more bring it to about 0.217 s
  // and "B" follows.
  a->SetTrigger("Go");
  Run(0.1f);
  EXPECT_EQ(a->CurrentStateName(), "A") << "exit time not reached yet";
  Run(0.12f);
  EXPECT_EQ(a->CurrentStateName(), "B");
  a->Play("A");
  // 0.3 s takes "A" past its exit time again, so a trigger that was still set would lead to "B".
  Run(0.3f);
  EXPECT_EQ(a->CurrentStateName(), "A") << "the trigger was used up";
  a->SetTrigger("Go");
  a->ResetTrigger("Go");
  Run(0.3f);
  EXPECT_EQ(a->CurrentStateName(), "A");
}

TEST_F(AnimatorTest, NormalizedTimeReachesOneAtTheClipLengthAndGrowsPastIt) {
  AnimationClip clip(0.5f);
  // The position runs from 0 to 2 in half a second, so 0.25 s shows as normalized time 0.5 and x =
  // 1. After the end the time keeps growing while the position holds.
  clip.Position({{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}});
  auto* a = root->AddComponent<Animator>(AnimatorController::Builder().State("Move", clip).Build());
  EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 0);
  Run(0.25f);
  EXPECT_NEAR(a->CurrentNormalizedTime(), 0.5f, 1e-3);
  EXPECT_NEAR(root->LocalPosition().x, 1, 1e-3);
  Run(0.25f);
  EXPECT_NEAR(a->CurrentNormalizedTime(), 1, 1e-3);
  Run(0.5f);
  EXPECT_NEAR(a->CurrentNormalizedTime(), 2, 1e-3);
  EXPECT_NEAR(root->LocalPosition().x, 2, 1e-6) << "held at the last key";
  EXPECT_FALSE(a->WantsUpdate());
  Time::Advance(0.5);  // while it sleeps the clock still counts
  EXPECT_NEAR(a->CurrentNormalizedTime(), 3, 1e-3);
  a->Play("Move");
  EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 0) << "a state entered after a rest starts at its start";
  Run(0.25f);
  EXPECT_NEAR(a->CurrentNormalizedTime(), 0.5f, 1e-3);

  // A looping state counts its loops, and speed scales its clock.
  AnimationClip loop(0.5f, true);
  loop.Position({{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}});
  auto* other = SceneObject::Create("Looper");
  // Speed 2 turns 0.6 s into 1.2 s of clip time, which is 2.4 lengths of the 0.5 s clip. The
  // fraction 0.4 puts x at 0.8.
  auto* b = other->AddComponent<Animator>(AnimatorController::Builder().State("Spin", loop, 2).Build());
  Run(0.6f);
  EXPECT_NEAR(b->CurrentNormalizedTime(), 2.4f, 1e-3);
  EXPECT_NEAR(other->LocalPosition().x, 0.8f, 1e-3) << "0.2 s into its third loop";
  EXPECT_TRUE(b->IsPlaying());
}

TEST_F(AnimatorTest, PopupOpensOnEveryActivationAndClosesWhenIsOpenGoesFalse) {
  // Adding the animator to an active object counts as an activation, so the opening pose is there
  // before any frame has run and the popup does not flash at full size first.
  auto* a = root->AddComponent<Animator>(MakePopupController(0.3f, 0.2f));
  // Activation: "Open" from its start, posed at once, with "IsOpen" true.
  EXPECT_EQ(a->CurrentStateName(), "Open");
  EXPECT_TRUE(a->GetBool("IsOpen"));
  EXPECT_TRUE(a->HasParameter("IsOpen"));
  EXPECT_TRUE(a->HasState("Close"));
  EXPECT_NEAR(root->LocalScale().x, 0.6f, 1e-5);
  EXPECT_NEAR(graphic->color.a, 0, 1e-5) << "opacity through the child's colour";
  Run(0.2f);
  EXPECT_LT(a->CurrentNormalizedTime(), 1);
  EXPECT_GT(root->LocalScale().x, 1.0f) << "overshoots before settling";
  Run(0.1f);
  // The time is a sum of 18 float steps and can end slightly below 1, hence the small margin.
  EXPECT_GE(a->CurrentNormalizedTime(), 1 - 1e-4);
  EXPECT_EQ(root->LocalScale(), Vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(graphic->color.a, 1);
  Run(0.5f);
  EXPECT_EQ(a->CurrentStateName(), "Open") << "stays open while IsOpen holds";

  // Closing: "IsOpen" false leads to "Close", which plays through in its length.
  a->SetBool("IsOpen", false);
  // The transition is taken in the update. At most one frame of "Close" has passed afterwards,
  // 1/60 of 0.2 s or about 0.083, which is why the limit of 0.1 holds.
  Frame();
  EXPECT_EQ(a->CurrentStateName(), "Close");
  EXPECT_LT(a->CurrentNormalizedTime(), 0.1f);
  Run(0.2f);
  EXPECT_GE(a->CurrentNormalizedTime(), 1);
  EXPECT_NEAR(graphic->color.a, 0, 1e-5);
  EXPECT_NEAR(root->LocalScale().x, 0.6f, 1e-5);

  // Shown again: "Open" from its start, "IsOpen" true again.
  root->SetActive(false);
  EXPECT_EQ(a->CurrentStateName(), "");
  root->SetActive(true);
  EXPECT_EQ(a->CurrentStateName(), "Open");
  EXPECT_FLOAT_EQ(a->CurrentNormalizedTime(), 0);
  EXPECT_TRUE(a->GetBool("IsOpen"));
}

TEST_F(AnimatorTest, PopupShownAgainWhileClosingGoesBackToOpen) {
  auto* a = root->AddComponent<Animator>(MakePopupController(0.3f, 0.2f));
  Run(0.4f);
  a->SetBool("IsOpen", false);
  // Half of the 0.2 s closing has played. The way back to "Open" must not wait for the rest of it.
  Run(0.1f);
  ASSERT_EQ(a->CurrentStateName(), "Close");
  a->SetBool("IsOpen", true);
  Frame();
  EXPECT_EQ(a->CurrentStateName(), "Open");
}

// A popup as the framework writes it: an opening watch on every activation and a closing wait,
// both reading only the current state's name and normalized time and "IsOpen". It is added
// before its animator, so its enable handling runs first.
struct PopupProbe : Component {
  // Has to be set before the object is first activated, because the watch started in OnEnable
  // reads it.
  Animator* animator = nullptr;
  std::vector<double> openedAt, closedAt;
  void OnEnable() override { StartRoutine(OpeningWatch()); }
  // The name and the time are checked together: normalized time reaches 1 in other states as well,
  // and being in "Open" alone would report the start of the opening.
  Routine OpeningWatch() {
    while (!(animator->IsInState("Open") && animator->CurrentNormalizedTime() >= 1)) co_await NextFrame();
    openedAt.push_back(Time::time());
  }
  void Close() {
    // "IsOpen" being false also means that a close is under way, so a second call returns here and
    // starts no second wait.
    if (!animator->GetBool("IsOpen")) return;
    animator->SetBool("IsOpen", false);
    StartRoutine(ClosingWait());
  }
  // Waits until "Close" has played through and then deactivates the popup. The flag follows
  // "IsOpen" in each waiting frame, so a popup that is asked to open again is not hidden: its
  // animator returns to "Open" and the end condition is not met.
  Routine ClosingWait() {
    bool wantToClose = true;
    while (!(animator->IsInState("Close") && animator->CurrentNormalizedTime() >= 1)) {
      wantToClose = !animator->GetBool("IsOpen");
      co_await NextFrame();
    }
    if (!wantToClose) co_return;
    closedAt.push_back(Time::time());
    Object()->SetActive(false);
  }
};

TEST_F(AnimatorTest, PopupRoutinesSeeTheOpeningAndClosingEndInTheFrameLoop) {
  EngineOptions options;
  options.device = DeviceKind::Null;
  options.manualClock = true;
  std::string error;
  ASSERT_TRUE(Engine::Instance().Init(options, error)) << error;
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().RunFrame();
  };
  // Created inactive, so that the probe and the animator are both attached and linked before the
  // first activation starts the watch.
  auto* popup = SceneObject::Create("BeginPopup", nullptr, false);
  auto* probe = popup->AddComponent<PopupProbe>();
  probe->animator = popup->AddComponent<Animator>(MakePopupController(0.3f, 0.2f));
  const double shownAt = Time::time();
  popup->SetActive(true);
  frames(30);
  ASSERT_EQ(probe->openedAt.size(), 1u);
  EXPECT_NEAR(probe->openedAt[0] - shownAt, 0.3, 0.02) << "the end of the opening, not its start";
  EXPECT_GT(Engine::Instance().SecondsUntilNeeded(), 0) << "an open popup at rest lets the loop sleep";

  const double closeAt = Time::time();
  probe->Close();
  probe->Close();  // ignored: it is closing
  frames(30);
  ASSERT_EQ(probe->closedAt.size(), 1u);
  EXPECT_NEAR(probe->closedAt[0] - closeAt, 0.2, 0.04);
  EXPECT_FALSE(popup->ActiveSelf());

  // Shown again: the opening plays in full before the watch sees its end.
  const double reshownAt = Time::time();
  popup->SetActive(true);
  frames(30);
  ASSERT_EQ(probe->openedAt.size(), 2u);
  EXPECT_NEAR(probe->openedAt[1] - reshownAt, 0.3, 0.02);

  // Shown again while closing: "IsOpen" true again, so the earlier close does not deactivate it.
  probe->Close();
  // A few frames are enough to be in "Close" but not at its end, so the popup is shown again with
  // the closing wait still running.
  frames(3);
  probe->animator->SetBool("IsOpen", true);
  frames(30);
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_EQ(probe->closedAt.size(), 1u);
  EXPECT_EQ(probe->animator->CurrentStateName(), "Open");

  // Hidden at once while fully open, then shown: no stale "Open" at 1 ends the watch early.
  const size_t opened = probe->openedAt.size();
  popup->SetActive(false);
  const double shownAgainAt = Time::time();
  popup->SetActive(true);
  frames(30);
  ASSERT_EQ(probe->openedAt.size(), opened + 1);
  EXPECT_NEAR(probe->openedAt.back() - shownAgainAt, 0.3, 0.02);
  Engine::Instance().Shutdown();
}

TEST_F(AnimatorTest, DisabledAnimatorSamplesNothing) {
  auto* a = root->AddComponent<Animator>(MakeBlockController("Sprite"));
  a->SetEnabled(false);
  // A scale that differs from the rest pose, so that any write by the disabled animator would
  // show, and so would the pose written when it is enabled again.
  sprite->SetLocalScale({2, 2, 1});
  a->SetTrigger("Bounce");
  a->Play("Bounce");
  Run(0.3f);
  EXPECT_EQ(sprite->LocalScale(), Vec3(2, 2, 1));
  EXPECT_EQ(a->CurrentStateName(), "");
  EXPECT_FALSE(a->IsPlaying());
  a->SetEnabled(true);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  EXPECT_EQ(sprite->LocalScale(), Vec3::One()) << "enabled again: the rest pose";
}

TEST_F(AnimatorTest, ABoneDestroyedMidAnimationIsLeftAloneAndOneMadeAgainIsFound) {
  auto* a = root->AddComponent<Animator>(MakeBlockController("Sprite"));
  a->SetTrigger("Bounce");
  Run(0.05f);
  SceneObject::Destroy(sprite);
  // Removes the object now, in the middle of the bounce, so the next samples meet a path with no
  // object behind it.
  SceneGraph::Instance().FlushDestroyed();
  Run(0.05f);  // samples with the bone gone: nothing to write, nothing freed touched
  EXPECT_EQ(a->CurrentStateName(), "Bounce");
  auto* again = SceneObject::Create("Sprite", root);
  // The animator must look the path up again when it plays. If it kept the old result, the new
  // object would stay at scale one.
  a->SetTrigger("Bounce");
  Run(0.06f);
  EXPECT_NE(again->LocalScale(), Vec3::One()) << "the new bone of that path is animated";
}

TEST_F(AnimatorTest, RealTimeModeRunsWhileTheGameIsPaused) {
  auto* game = root->AddComponent<Animator>(MakePopupController(0.3f, 0.2f));
  auto* other = SceneObject::Create("Other");
  // The second popup gets its own colour, so the two animators share no object and each shows its
  // own clock.
  other->AddComponent<FakeGraphic>();
  auto* real = other->AddComponent<Animator>(MakePopupController(0.3f, 0.2f));
  real->updateMode = AnimatorUpdateMode::RealTime;
  Time::SetTimeScale(0);
  Run(0.4f);
  EXPECT_FLOAT_EQ(game->CurrentNormalizedTime(), 0);
  EXPECT_GE(real->CurrentNormalizedTime(), 1);
}

TEST_F(AnimatorTest, StateCompletedIsRaisedOncePerPlayThrough) {
  auto* a = root->AddComponent<Animator>(MakeBlockController());
  std::vector<std::string> done;
  a->StateCompleted.Add([&](const std::string& s) { done.push_back(s); });
  a->SetTrigger("Fall");
  Run(0.5f);
  // "Idle" appears twice, once before "Fall" takes over and once after the return. It is not
  // repeated while the animator rests for the remainder of the 0.5 s.
  EXPECT_EQ(done, (std::vector<std::string>{"Idle", "Fall", "Idle"}));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  std::vector<std::string> lines;
  LogSink old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto c = AnimatorController::Builder()
               .State("A", AnimationClip(1))
               .Transition("A", "Nowhere").IfTrigger("Go")
               .Build();
  // A transition to a state that does not exist is dropped while building, so the animator does
  // not have to deal with a missing target later.
  EXPECT_TRUE(c->Transitions().empty());
  auto* a = root->AddComponent<Animator>(c);
  a->Play("Missing");
  a->SetBool("Go", true);  // a trigger, not a bool
  EXPECT_FALSE(a->GetBool("Missing"));
  // The sink writes into a local list, so the previous one is put back before that list goes out
  // of scope and before the checks can add output of their own.
  SetLogSink(old);
  EXPECT_EQ(a->CurrentStateName(), "A");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
  EXPECT_NE(lines[1].find("Missing"), std::string::npos);
  EXPECT_FALSE(root->AddComponent<Animator>()->HasController());
}

// ---- keyframe runtime ----

class EffectsSkeletonTest : public AnimatorTest {
 protected:
  // Two clips with easy numbers. "swing" turns the child from 0 to 90 degrees and fades it out in
  // 0.5 s, so half the time gives 45 degrees and opacity 0.5. "pop" names no path and scales the
  // object that carries the component.
  static std::shared_ptr<SkeletonData> Data() {
    auto data = std::make_shared<SkeletonData>();
    AnimationClip swing(0.5f);
    swing.Rotation({{0, 0}, {0.5f, 90}}, "Sprite").Opacity({{0, 1}, {0.5f, 0}}, "Sprite");
    AnimationClip pop(0.2f);
    pop.UniformScale({{0, 0}, {0.2f, 1}});
    data->Add("swing", swing).Add("pop", pop);
    return data;
  }
};

TEST_F(EffectsSkeletonTest, LoopingAnimationWrapsAndCompletesEachLoop) {
  auto* sk = root->AddComponent<SkeletonAnimation>(Data());
  int completes = 0;
  sk->Complete.Add([&](const std::string& name) {
    EXPECT_EQ(name, "swing");
    ++completes;
  });
  sk->SetAnimation("swing", true);
  Run(0.25f);
  EXPECT_NEAR(sprite->LocalRotation(), 45, 1e-2) << "a bone moved by its path";
  EXPECT_NEAR(graphic->color.a, 0.5f, 1e-3);
  // The total of 1.25 s is two full loops and half of a third, so two completions are reported and
  // the pose is the same as after 0.25 s.
  Run(1.0f);
  EXPECT_EQ(completes, 2);
  EXPECT_NEAR(sprite->LocalRotation(), 45, 1e-2) << "wrapped";
  EXPECT_FALSE(sk->IsComplete());
  EXPECT_TRUE(sk->WantsUpdate());
}

TEST_F(EffectsSkeletonTest, SinglePlayCompletesOnceAndQueuedAnimationFollows) {
  auto* sk = root->AddComponent<SkeletonAnimation>(Data());
  std::vector<std::string> ends;
  sk->onComplete = [&](const std::string& n) { ends.push_back(n); };
  sk->SetAnimation("pop", false);
  // "pop" ends at 0.2 s and the delay adds 0.1 s, so the hand-over is due at 0.3 s. At 0.25 s the
  // finished "pop" still holds its last pose; at 0.35 s "swing" is already 0.05 s in.
  sk->AddAnimation("swing", false, 0.1f);
  Run(0.25f);
  EXPECT_EQ(sk->AnimationName(), "pop") << "waits the delay after the end";
  EXPECT_EQ(root->LocalScale(), Vec3(1, 1, 1));
  Run(0.1f);
  EXPECT_EQ(sk->AnimationName(), "swing");
  EXPECT_NEAR(sk->TrackTime(), 0.05f, 0.02f) << "time past the hand-over goes on";
  EXPECT_FALSE(sk->IsComplete());
  Run(0.6f);
  EXPECT_TRUE(sk->IsComplete());
  EXPECT_EQ(ends, (std::vector<std::string>{"pop", "swing"}));
  EXPECT_NEAR(sprite->LocalRotation(), 90, 1e-4);
  EXPECT_FALSE(sk->WantsUpdate());

  // The unknown name is expected to log a line, and the empty sink keeps that out of the test
  // output. The failed call returns false and leaves the current animation in place.
  LogSink old = SetLogSink([](LogLevel, std::string_view) {});
  EXPECT_FALSE(sk->SetAnimation("missing", true));
  SetLogSink(old);
  EXPECT_EQ(sk->AnimationName(), "swing");
  sk->ClearTrack();
  EXPECT_EQ(sk->AnimationName(), "");
}

TEST_F(EffectsSkeletonTest, QueuedAfterALoopStartsAtTheEndOfTheRunningLoop) {
  auto* sk = root->AddComponent<SkeletonAnimation>(Data());
  sk->SetAnimation("swing", true);
  // The second loop runs from 0.5 s to 1.0 s. A queued animation has to wait for its end: at 0.9 s
  // "swing" still plays, and at 1.05 s "pop" has taken over.
  Run(0.7f);  // in the second loop
  sk->AddAnimation("pop", false);
  Run(0.2f);
  EXPECT_EQ(sk->AnimationName(), "swing");
  Run(0.15f);
  EXPECT_EQ(sk->AnimationName(), "pop");
}

TEST_F(EffectsSkeletonTest, AutoPlayRestartsTheStartingAnimationOnEveryActivation) {
  // Inactive at first, so that the starting animation can be set before the activation that plays
  // it.
  auto* o = SceneObject::Create("Anim", nullptr, false);
  SceneObject::Create("Sprite", o)->AddComponent<FakeGraphic>();
  auto* sk = o->AddComponent<SkeletonAnimation>(Data());
  sk->startingAnimation = "swing";
  sk->startingLoop = false;
  o->SetActive(true);
  EXPECT_EQ(sk->AnimationName(), "swing");
  EXPECT_FALSE(sk->Loop());
  Run(0.6f);
  EXPECT_TRUE(sk->IsComplete());
  // The animation had finished, so a restart shows as a track that is incomplete and back at time
  // 0.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(sk->IsComplete());
  EXPECT_FLOAT_EQ(sk->TrackTime(), 0);

  auto* active = root->AddComponent<SkeletonAnimation>(Data(), "swing", true);
  EXPECT_EQ(active->AnimationName(), "swing") << "created active: plays at once";
  EXPECT_TRUE(active->Loop());
}

TEST_F(EffectsSkeletonTest, TimeScaleSpeedsTheTrack) {
  auto* sk = root->AddComponent<SkeletonAnimation>(Data());
  sk->timeScale = 2;
  sk->SetAnimation("swing", false);
  // At double speed 0.25 s covers the whole 0.5 s clip.
  Run(0.25f);
  EXPECT_TRUE(sk->IsComplete());
}

}  // namespace
