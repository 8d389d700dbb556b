// Frame-loop costs: a headless frame with 200 idle components and 64 sprites on the null
// device (nothing changes, so nothing is drawn), and the same frame when every sprite moves.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

// Times Engine::RunFrame on the scene that BuildScene fills once InitEngine has started the
// engine. The engine is one shared instance, so both benchmarks keep the same order: init, build,
// run, then Shutdown before the other may start it again. One leaves the sprites alone; the other
// moves them before each frame.
struct Idle : engine::Component {};

std::vector<engine::SceneObject*> BuildScene() {
  auto* cam = engine::SceneObject::Create("Main Camera");
  cam->AddComponent<engine::Camera>();
  for (int i = 0; i < 200; ++i) engine::SceneObject::Create("idle" + std::to_string(i))->AddComponent<Idle>();
  std::vector<engine::SceneObject*> sprites;
  for (int i = 0; i < 64; ++i) {
    auto* o = engine::SceneObject::Create("block" + std::to_string(i));
    // Integer division gives the row, and the offset of 3.5 centres the 8 x 8 grid on the origin:
    // i = 10 is column 2, row 1, so (-1.5, -2.5).
    o->SetLocalPosition({(i % 8) - 3.5f, (i / 8) - 3.5f, 0});
    o->AddComponent<engine::SpriteRenderer>()->SetSprite("art/blocks/blue.svg");
    sprites.push_back(o);
  }
  return sprites;
}

void InitEngine() {
  std::string error;
  engine::EngineOptions o;
  o.device = engine::DeviceKind::Null;
  o.manualClock = true;
  engine::Engine::Instance().Init(o, error);
}

void BM_IdleFrame(benchmark::State& state) {
  InitEngine();
  BuildScene();
  auto& e = engine::Engine::Instance();
  e.RunFrame();  // the first frame draws
  for (auto _ : state) e.RunFrame();
  state.counters["drawn"] = static_cast<double>(e.FramesDrawn());
  e.Shutdown();
}
BENCHMARK(BM_IdleFrame);

void BM_MovingFrame(benchmark::State& state) {
  InitEngine();
  auto sprites = BuildScene();
  auto& e = engine::Engine::Instance();
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    // The step is added to the current position and t itself grows, so y rises by 0.01, then 0.02:
    // 0.03 after two frames.
    for (auto* s : sprites) s->SetLocalPosition(s->LocalPosition() + engine::Vec3{0, t, 0});
    e.RunFrame();
  }
  e.Shutdown();
}
BENCHMARK(BM_MovingFrame);

}  // namespace
