// Pools and popups: a take and a return from a warm pool, the same for a batch of 64 (a board's
// worth of blocks), and showing a popup that the manager already holds, visible (brought to the
// top) or hidden (its enable handling runs again; one routine pass included).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/popup/PopupBase.h"
#include "framework/popup/PopupManager.h"
#include "framework/res/PoolManager.h"
#include "framework/res/PoolObject.h"
#include "framework/res/ResManager.h"

namespace {

using NimboFramework::PoolManager;
using NimboFramework::PoolObject;
using NimboFramework::PopupManager;
using NimboFramework::ResManager;

class BenchPopup : public NimboFramework::PopupBase {};
class OtherPopup : public NimboFramework::PopupBase {};

void Begin() {
  std::string error;
  engine::EngineOptions o;
  o.device = engine::DeviceKind::Null;
  o.manualClock = true;
  engine::Engine::Instance().Init(o, error);
  ResManager::RegisterTemplate("BenchChip", [](engine::SceneObject& root) { root.AddComponent<PoolObject>(); });
  ResManager::RegisterTemplate("BenchPopup", [](engine::SceneObject& root) {
    engine::RectTransform::Of(&root);
    root.AddComponent<BenchPopup>();
  });
  ResManager::RegisterTemplate("OtherPopup", [](engine::SceneObject& root) {
    engine::RectTransform::Of(&root);
    root.AddComponent<OtherPopup>();
  });
}

void End() {
  engine::Engine::Instance().Shutdown();
  NimboFramework::SingletonRegistry::ResetAllForTests();
  engine::Time::Reset();
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
  Begin();
  PoolManager& pools = PoolManager::Instance();
  engine::SceneObject* board = engine::SceneObject::Create("Board");
  pools.CreateObject("BenchChip", true, board)->GetComponent<PoolObject>()->Recycle();
  for (auto _ : state) {
    engine::Time::Advance(0.2);  // past the 0.1 s before a returned object is reused
    engine::SceneObject* chip = pools.CreateObject("BenchChip", true, board);
    chip->GetComponent<PoolObject>()->Recycle();
  }
  state.counters["idle"] = static_cast<double>(pools.IdleCount("BenchChip"));
  End();
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_PoolTakeAndReturn64(benchmark::State& state) {
  Begin();
  PoolManager& pools = PoolManager::Instance();
  engine::SceneObject* board = engine::SceneObject::Create("Board");
  std::vector<PoolObject*> taken(64);
  for (auto _ : state) {
    engine::Time::Advance(0.2);
    for (auto& chip : taken) chip = pools.CreateObject<PoolObject>("BenchChip", true, board);
    for (PoolObject* chip : taken) chip->Recycle();
  }
  state.SetItemsProcessed(state.iterations() * 64);
  state.counters["idle"] = static_cast<double>(pools.IdleCount("BenchChip"));
  End();
}
BENCHMARK(BM_PoolTakeAndReturn64);

void BM_ShowCachedVisiblePopup(benchmark::State& state) {
  Begin();
  PopupManager& popups = PopupManager::Instance();
  popups.Show<BenchPopup>();
  popups.Show<OtherPopup>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(popups.Show<BenchPopup>());  // brought to the top
    benchmark::DoNotOptimize(popups.Show<OtherPopup>());
  }
  state.SetItemsProcessed(state.iterations() * 2);
  End();
}
BENCHMARK(BM_ShowCachedVisiblePopup);

void BM_ShowCachedHiddenPopup(benchmark::State& state) {
  Begin();
  PopupManager& popups = PopupManager::Instance();
  popups.Show<BenchPopup>()->Object()->SetActive(false);
  for (auto _ : state) {
    BenchPopup* popup = popups.Show<BenchPopup>();  // enable handling, opening watch
    popup->Object()->SetActive(false);
    engine::RoutineScheduler::Instance().Tick();  // forgets the stopped watch, as a frame does
  }
  End();
}
BENCHMARK(BM_ShowCachedHiddenPopup);

}  // namespace
