// A whole level of the board in its scene, on the manual clock with the null device: a new
// board enters, then the hinted group is crushed and the board collapses, again and again,
// until no group is left. Reports the frames one level takes and the cost of a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/app/EngineServices.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/SaveStore.h"
#include "engine/util/Random.h"
#include "framework/core/SingletonRegistry.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/LevelManager.h"

using namespace NimboBlocks;

namespace {

class Scene {
 public:
  Scene() {
    std::string error;
    engine::EngineOptions opts;
    opts.device = engine::DeviceKind::Null;
    opts.manualClock = true;
    engine::Engine::Instance().Init(opts, error);
    engine::InstallEngineServices();
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbo-level-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    engine::SaveStore::Open(dir_);
    engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    UserDataManager::Instance().data.isFinishTutorial = true;
    GameConfigManager::Instance().data.levelConfigs = {LevelConfig{1, 0, 5, 0.5f}};
    engine::SceneObject::Create("LevelManager")->AddComponent<LevelManager>()->InitLevelConfig();
    field = GameField::Create();
  }
  ~Scene() {
    engine::UninstallEngineServices();
    engine::Engine::Instance().Shutdown();
    NimboFramework::SingletonRegistry::ResetAllForTests();
    engine::SaveStore::CloseDefault();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    engine::Time::Reset();
  }

  // One level; returns the frames it took.
  int PlayLevel(uint64_t seed) {
    engine::Random::Global().Seed(seed);
    int frames = 0;
    auto runUntilReady = [&] {
      for (int i = 0; i < 2000 && !field->IsAllBlockReady(); ++i, ++frames) engine::Engine::Instance().RunFrame();
    };
    field->Init();
    field->InitBlocks();
    runUntilReady();
    while (!field->matches.empty()) {
      field->ShowMatchGuide();
      std::vector<Block*> group;
      for (int idx : field->HintCells()) group.push_back(GameField::blocks[size_t(idx)]);
      for (Block* b : group) b->Destroy();
      field->CheckMoveDown();
      runUntilReady();
    }
    return frames;
  }

  GameField* field = nullptr;

 private:
  std::string dir_;
};

void BM_PlayLevel(benchmark::State& state) {
  Scene scene;
  uint64_t seed = 1;
  int64_t frames = 0, levels = 0;
  for (auto _ : state) {
    frames += scene.PlayLevel(seed++);
    ++levels;
  }
  state.counters["frames_per_level"] = levels ? double(frames) / double(levels) : 0;
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayLevel)->Unit(benchmark::kMillisecond);

}  // namespace
