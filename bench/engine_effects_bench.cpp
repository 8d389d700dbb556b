// Costs of the effects layer per frame: one crush effect (30 particles with trails) simulated
// and drawn, and 20 animators sampling their clips.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/ColorTarget.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticlePresets.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SkeletonAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

constexpr float kStep = 1.f / 60;

struct Graphic : Component, ColorTarget {
  Color color;
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

ParticleSystem* MakeCrush() {
  ParticleSettings s = ParticlePresets::Crush(Color::FromRgb(0x3080ff));
  s.playOnAwake = false;
  return SceneObject::Create("PS_BlockCrush_0")->AddComponent<ParticleSystem>(s);
}

// One frame of a crush effect: its 30 particles and their trails move; it plays again when done.
void BM_CrushEffectSimulate(benchmark::State& state) {
  ParticleSystem* ps = MakeCrush();
  ps->Play();
  size_t particles = 0;
  for (auto _ : state) {
    if (!ps->IsAlive()) ps->Play();
    ps->Simulate(kStep);
    particles += ps->ParticleCount();
  }
  state.counters["particles/frame"] = benchmark::Counter(double(particles) / state.iterations());
  SceneGraph::Instance().Reset();
}
BENCHMARK(BM_CrushEffectSimulate);

// Drawing the same effect through a camera on the null device (the work before the device).
void BM_CrushEffectDraw(benchmark::State& state) {
  Screen::SetSize({720, 1280});
  auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  NullDevice device({720, 1280});
  DrawContext ctx{device, cam};
  ParticleSystem* ps = MakeCrush();
  ps->Play();
  for (int i = 0; i < 8; ++i) ps->Simulate(kStep);  // trails have filled
  int calls = 0;
  for (auto _ : state) {
    device.BeginFrame(Color::Black());
    ps->Draw(ctx);
    device.EndFrame();
    calls = device.DrawCallsLastFrame();
  }
  state.counters["draw calls"] = calls;
  SceneGraph::Instance().Reset();
}
BENCHMARK(BM_CrushEffectDraw);

// 20 popups animating at once: a looping clip of scale and opacity, sampled every frame.
void BM_TwentyAnimatorsSampling(benchmark::State& state) {
  AnimationClip pulse(0.5f, true);
  pulse.UniformScale({{0, 0.6f, KeyInterp::Smooth}, {0.35f, 1.05f, KeyInterp::Smooth}, {0.5f, 0.6f}})
      .Opacity({{0, 0}, {0.3f, 1}, {0.5f, 0}});
  auto controller = AnimatorController::Builder().Bool("IsOpen", true).State("Open", pulse).Build();
  std::vector<Animator*> animators;
  for (int i = 0; i < 20; ++i) {
    auto* o = SceneObject::Create("Popup");
    SceneObject::Create("Panel", o)->AddComponent<Graphic>();
    animators.push_back(o->AddComponent<Animator>(controller));
  }
  for (auto _ : state) {
    Time::Advance(kStep);
    for (Animator* a : animators) a->Update();
  }
  SceneGraph::Instance().Reset();
  Time::Reset();
}
BENCHMARK(BM_TwentyAnimatorsSampling);

// 20 blocks bouncing through the whole frame pass (triggers, exit times, then rest).
void BM_TwentyBlocksBounceFramePass(benchmark::State& state) {
  std::vector<Animator*> animators;
  auto controller = MakeBlockController("Sprite");
  for (int i = 0; i < 20; ++i) {
    auto* o = SceneObject::Create("Block");
    SceneObject::Create("Sprite", o);
    animators.push_back(o->AddComponent<Animator>(controller));
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 20 == 0)
      for (Animator* a : animators) a->SetTrigger("Bounce");
    Time::Advance(kStep);
    SceneGraph::Instance().RunUpdates();
  }
  SceneGraph::Instance().Reset();
  Time::Reset();
}
BENCHMARK(BM_TwentyBlocksBounceFramePass);

// A keyframe animation of 6 bones, looping.
void BM_SkeletonSixBones(benchmark::State& state) {
  auto data = std::make_shared<SkeletonData>();
  AnimationClip idle(1, true);
  auto* root = SceneObject::Create("Anim");
  for (int b = 0; b < 6; ++b) {
    const std::string bone = "Bone" + std::to_string(b);
    SceneObject::Create(bone, root);
    idle.Rotation({{0, 0}, {0.5f, 20.f * b}, {1, 0}}, bone).Position({{0, {0, 0, 0}}, {1, {0, 0.1f * b, 0}}}, bone);
  }
  data->Add("idle", idle);
  auto* sk = root->AddComponent<SkeletonAnimation>(data);
  sk->SetAnimation("idle", true);
  for (auto _ : state) sk->Advance(kStep);
  SceneGraph::Instance().Reset();
}
BENCHMARK(BM_SkeletonSixBones);

}  // namespace
