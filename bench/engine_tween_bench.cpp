// Cost of the tween pass of one frame: advancing N running tweens by one 60 Hz step.
// Mixes what the game runs at once: block moves (world position, in-back), scale pops,
// fades of colour targets and a few sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/ColorTarget.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

class Swatch : public ColorTarget {
 public:
  Color GetColor() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }

 private:
  Color color_;
};

// Starts `count` tweens that loop for ever, so that all of them run throughout the measurement.
void StartTweens(int count, std::vector<SceneObject*>& objects, std::vector<Swatch>& swatches) {
  SceneObject* board = SceneObject::Create("Board");
  board->SetLocalPosition({-3, 2, 0});
  for (int i = 0; i < count; ++i) {
    SceneObject* o = SceneObject::Create("Block", board);
    objects.push_back(o);
    switch (i % 4) {
      case 0: DOMove(o, {float(i), -5, 0}, 0.3f).SetEase(Ease::InBack).SetLoops(-1, LoopType::Yoyo); break;
      case 1: DOScale(o, 1.5f, 0.133f).SetLoops(-1, LoopType::Yoyo); break;
      case 2: DOFade(&swatches[i], 0, 2).SetLoops(-1); break;
      case 3:
        DOSequence()
            .Append(DOScale(o, 0.f, 0.3f))
            .AppendCallback([] {})
            .Append(DOScale(o, 1.f, 0.3f))
            .SetLoops(-1);
        break;
    }
  }
}

void BM_AdvanceRunningTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<SceneObject*> objects;
  std::vector<Swatch> swatches(count);
  auto& manager = TweenManager::Instance();
  StartTweens(count, objects, swatches);
  manager.Advance(1.f / 60, 1.f / 60);  // every tween started
  for (auto _ : state) manager.Advance(1.f / 60, 1.f / 60);
  state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
  state.SetItemsProcessed(state.iterations() * count);
  manager.Clear();
  SceneGraph::Instance().Reset();
}
BENCHMARK(BM_AdvanceRunningTweens)->Arg(200)->Arg(1000);

void BM_StartAndFinishMove(benchmark::State& state) {
  // A 0.3 s block move from creation to completion: 18 frames at 60 Hz.
  SceneObject* o = SceneObject::Create("Block");
  auto& manager = TweenManager::Instance();
  for (auto _ : state) {
    DOMove(o, {1, 1, 0}, 0.3f).SetEase(Ease::InBack).OnComplete([] {});
    for (int f = 0; f < 18; ++f) manager.Advance(1.f / 60, 1.f / 60);
  }
  manager.Clear();
  SceneGraph::Instance().Reset();
}
BENCHMARK(BM_StartAndFinishMove);

void BM_KillAllOnTarget(benchmark::State& state) {
  // KillAll scans every running tween: 200 others running, one target with two tweens.
  std::vector<SceneObject*> objects;
  std::vector<Swatch> swatches(200);
  auto& manager = TweenManager::Instance();
  StartTweens(200, objects, swatches);
  SceneObject* label = SceneObject::Create("Label");
  for (auto _ : state) {
    state.PauseTiming();
    DOScale(label, 1.5f, 1);
    DOLocalMove(label, {0, 50, 0}, 1);
    manager.Advance(0, 0);  // sweeps the ones ended last time round
    state.ResumeTiming();
    benchmark::DoNotOptimize(manager.KillAll(label));
  }
  manager.Clear();
  SceneGraph::Instance().Reset();
}
BENCHMARK(BM_KillAllOnTarget);

}  // namespace
