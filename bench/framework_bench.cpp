// Framework figures: the once-per-second tick, and the automatic save of every data manager at
// pause on the real save store.
//
// Sections
//   1. the tick with 100 listeners (and a frame between ticks)
//   2. six data managers with 5 KB records saved at pause (one transaction), against six saves
//   3. creating a data manager from its stored record
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneGraph.h"
#include "engine/store/SaveStore.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/core/UpdateManager.h"
#include "framework/data/DataRoot.h"
#include "framework/data/DataSingleton.h"

using namespace NimboFramework;

namespace {

// Times ticks, saves and loads that run through process-wide state: the scheduler, the scene
// graph, the singletons, the clock and the default save store. Reset clears all of these but the
// store, which TempStore opens and closes, and each benchmark calls it first and last so that none
// sees another's listeners or managers. Where records are saved, TempStore is made before the
// managers, and the last Reset runs while the store is still open.
void Reset() {
  engine::RoutineScheduler::Instance().Clear();
  engine::SceneGraph::Instance().Reset();
  SingletonRegistry::ResetAllForTests();
  engine::Time::Reset();
}

// ---- 1. the tick --------------------------------------------------------------------------------

struct Display {
  int ticks = 0;
  void OnTick() { ++ticks; }
};

void BM_TickWith100Listeners(benchmark::State& state) {
  Reset();
  std::vector<Display> displays(100);
  UpdateManager* manager = &UpdateManager::Instance();
  // AddEvent is given the address of each Display, so the vector gets its full size beforehand and
  // must not grow while they are registered.
  for (Display& d : displays) manager->AddEvent(&d, &Display::OnTick);
  engine::Time::Advance(1.0 / 60);
  engine::RoutineScheduler::Instance().Tick();  // the first tick
  for (auto _ : state) {
    engine::Time::Advance(1.0);  // one second gathered: the next frame ticks
    engine::RoutineScheduler::Instance().Tick();
  }
  benchmark::DoNotOptimize(displays[99].ticks);
  // One iteration is one tick that reaches 100 displays, so 1000 iterations in a second of
  // measured time show as 100000 listeners/s.
  state.counters["listeners/s"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
  Reset();
}
BENCHMARK(BM_TickWith100Listeners);

void BM_FrameBetweenTicks(benchmark::State& state) {
  Reset();
  std::vector<Display> displays(100);
  UpdateManager* manager = &UpdateManager::Instance();
  for (Display& d : displays) manager->AddEvent(&d, &Display::OnTick);
  // The first tick is used up before timing, which leaves the loop with passes where none is due.
  engine::Time::Advance(1.0 / 60);
  engine::RoutineScheduler::Instance().Tick();
  for (auto _ : state) {
    // A million iterations add only 0.001 s, far short of the one second between ticks.
    engine::Time::Advance(1e-9);  // time barely moves: no tick is due
    engine::RoutineScheduler::Instance().Tick();
  }
  Reset();
}
BENCHMARK(BM_FrameBetweenTicks);

// ---- 2. saving at pause -------------------------------------------------------------------------

struct Bulky : DataBase {
  std::string name = "player";
  std::vector<int> values;
  std::vector<std::string> notes;
  template <class V>
  void VisitFields(V& v) {
    v("name", name);
    v("values", values);
    v("notes", notes);
  }
};

// About 5 KB of JSON.
Bulky MakeBulky(int seed) {
  Bulky b;
  // The seed sets the starting value, so the six records differ: seed 1 runs from 1000 to 1000 +
  // 699 * 37 = 26863.
  for (int i = 0; i < 700; ++i) b.values.push_back(seed * 1000 + i * 37);
  for (int i = 0; i < 40; ++i) b.notes.push_back("note " + std::to_string(seed) + "-" + std::to_string(i) + " xxxxxxxxxx");
  return b;
}

class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbo-fw-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    // This opens the default store, which the managers use without being handed it; that is why
    // TempStore keeps only the path.
    engine::SaveStore::Open(path_);
  }
  ~TempStore() {
    // The store is closed first, so that its files are no longer in use when the folder is
    // deleted.
    engine::SaveStore::CloseDefault();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

// Six record classes: a record's class name is its store key.
struct Bulky1 : Bulky {};
struct Bulky2 : Bulky {};
struct Bulky3 : Bulky {};
struct Bulky4 : Bulky {};
struct Bulky5 : Bulky {};
struct Bulky6 : Bulky {};
// The class passes itself to DataSingleton, so each pair of record and seed is a type with an
// Instance of its own.
template <class R, int Seed>
class Manager : public DataSingleton<Manager<R, Seed>, R> {
 public:
  R Default() override {
    R r;
    // MakeBulky returns the base type, which cannot be assigned to R directly. Assigning through a
    // Bulky reference fills the base part, and the record classes used here add no fields to it.
    static_cast<Bulky&>(r) = MakeBulky(Seed);
    return r;
  }
};
using M1 = Manager<Bulky1, 1>;
using M2 = Manager<Bulky2, 2>;
using M3 = Manager<Bulky3, 3>;
using M4 = Manager<Bulky4, 4>;
using M5 = Manager<Bulky5, 5>;
using M6 = Manager<Bulky6, 6>;

// The first Instance call creates a manager, so this keeps construction out of the timed loops. It
// must also come before SaveAll, which is passed no list of managers.
void MakeSixManagers() {
  M1::Instance();
  M2::Instance();
  M3::Instance();
  M4::Instance();
  M5::Instance();
  M6::Instance();
}

void BM_PauseSavesSixManagersInOneTransaction(benchmark::State& state) {
  Reset();
  TempStore store;
  MakeSixManagers();
  DataRoot* root = &DataRoot::Instance();
  std::string text;
  // Serialised here just for its length: the counter gives the size of one record, not of the six
  // together.
  M1::Instance().PrepareAutoSave(text);
  for (auto _ : state) {
    M1::Instance().data.values[0]++;  // something changed since the last pause
    benchmark::DoNotOptimize(root->SaveAll());
  }
  state.counters["record bytes"] = static_cast<double>(text.size());
  Reset();
}
BENCHMARK(BM_PauseSavesSixManagersInOneTransaction)->Unit(benchmark::kMicrosecond);

void BM_SixSeparateSaves(benchmark::State& state) {
  Reset();
  TempStore store;
  MakeSixManagers();
  for (auto _ : state) {
    // Each manager is saved by a call of its own, where SaveAll takes the six together. The
    // records stay as they were built.
    M1::Instance().Save();
    M2::Instance().Save();
    M3::Instance().Save();
    M4::Instance().Save();
    M5::Instance().Save();
    M6::Instance().Save();
  }
  Reset();
}
BENCHMARK(BM_SixSeparateSaves)->Unit(benchmark::kMicrosecond);

void BM_SerialiseSixRecords(benchmark::State& state) {
  Reset();
  TempStore store;
  MakeSixManagers();
  // The shared base lets one loop serve six unrelated manager types.
  std::vector<DataSingletonBase*> managers{&M1::Instance(), &M2::Instance(), &M3::Instance(),
                                           &M4::Instance(), &M5::Instance(), &M6::Instance()};
  std::string text;
  for (auto _ : state) {
    for (DataSingletonBase* m : managers) {
      // The same string takes each record in turn, so its buffer can be reused from one to the
      // next.
      m->PrepareAutoSave(text);
      benchmark::DoNotOptimize(text.data());
    }
  }
  Reset();
}
BENCHMARK(BM_SerialiseSixRecords)->Unit(benchmark::kMicrosecond);

// ---- 3. loading ---------------------------------------------------------------------------------

void BM_CreateManagerFromItsStoredRecord(benchmark::State& state) {
  Reset();
  TempStore store;
  // Stores the record, so that the managers created in the loop find one to load.
  M1::Instance().Save();
  for (auto _ : state) {
    state.PauseTiming();
    // Drops the manager so that the next Instance call has to build it again. The store stays open
    // and keeps the record, and the pause leaves this work out of the figure.
    Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(M1::Instance());
  }
  Reset();
}
BENCHMARK(BM_CreateManagerFromItsStoredRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
