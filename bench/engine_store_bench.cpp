// The save store and records at the sizes the game uses: the pause saves six records of about
// 5 KB in one transaction; start-up loads each record and reads it by field name.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "engine/store/SaveStore.h"
#include "engine/store/SqliteDatabase.h"

namespace {

namespace fs = std::filesystem;

// Times a SaveStore over SQLite and the JSON conversion of records, each apart from the other.
// MakeRecord builds repeatable data, and VisitFields gives the JSON layer the name and place of
// each field. The store benchmarks turn their records into text before the timed loop, so the loop
// measures the store alone, on a temporary folder that is deleted afterwards.
struct Cell {
  int x = 0, y = 0, color = 0;
  bool special = false;
  template <class V>
  void VisitFields(V& v) {
    v("x", x);
    v("y", y);
    v("color", color);
    v("special", special);
  }
};

struct SaveRecord {
  int level = 0;
  int64_t score = 0;
  float difficulty = 0.f;
  std::string nickname;
  std::vector<int> history;
  std::vector<Cell> cells;
  // The visitor gets each field by reference, so this one list serves both writing a record out
  // and filling it in. The strings are the names in the saved text, and cells goes on to
  // Cell::VisitFields for each element.
  template <class V>
  void VisitFields(V& v) {
    v("level", level);
    v("score", score);
    v("difficulty", difficulty);
    v("nickname", nickname);
    v("history", history);
    v("cells", cells);
  }
};

// A record whose text is about 5 KB (a 10 x 12 board and some history).
SaveRecord MakeRecord(int seed) {
  SaveRecord r;
  r.level = 12 + seed;
  r.score = 123456789 + seed;
  r.difficulty = 0.35f;
  r.nickname = "玩家" + std::to_string(seed);
  for (int i = 0; i < 80; ++i) r.history.push_back(i * 37 % 1000);
  for (int y = 0; y < 12; ++y) {
    // The colour stays within 0 to 4 and shifts with the seed: x = 3, y = 2, seed = 1 gives (21 +
    // 6 + 1) % 5 = 3. special is set where x + y is 0, 9 or 18.
    for (int x = 0; x < 10; ++x) r.cells.push_back({x, y, (x * 7 + y * 3 + seed) % 5, (x + y) % 9 == 0});
  }
  return r;
}

class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "nimbo-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the Xs in place, so pattern names the new folder once
    // the call succeeds.
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    store_ = std::make_unique<engine::SaveStore>(engine::SqliteDatabase::Open(dir_));
  }
  ~TempStore() {
    // The store must go before its folder does, so that no database file is still in use when it
    // is deleted. The error_code form of remove_all reports a failure without throwing, which
    // suits a destructor.
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  engine::SaveStore& Store() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<engine::SaveStore> store_;
};

void BM_SaveSixRecordsInOneTransaction(benchmark::State& state) {
  TempStore temp;
  std::vector<std::pair<std::string, std::string>> batch;
  for (const char* key : {"GameConfig", "UserData", "GameData", "GwUserData", "AudioDB", "FbIgData"}) {
    // The size is read before the entry is added, so the seeds run from 0 to 5 and the six records
    // differ.
    batch.emplace_back(key, engine::ToJsonText(MakeRecord(static_cast<int>(batch.size()))));
  }
  size_t bytes = 0;
  for (const auto& entry : batch) bytes += entry.second.size();
  for (auto _ : state) {
    if (!temp.Store().SaveMany(batch)) state.SkipWithError(temp.Store().LastError().c_str());
  }
  state.counters["bytes_per_batch"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveSixRecordsInOneTransaction)->Unit(benchmark::kMicrosecond);

void BM_LoadOneRecord(benchmark::State& state) {
  TempStore temp;
  const std::string text = engine::ToJsonText(MakeRecord(1));
  temp.Store().Save("UserData", text);
  for (auto _ : state) {
    auto loaded = temp.Store().Load("UserData");
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadOneRecord)->Unit(benchmark::kMicrosecond);

// Start-up: opening the file (WAL, integrity check, tables) that holds the six records.
void BM_OpenStoreWithSixRecords(benchmark::State& state) {
  // The folder is handled here and not by TempStore, because the store has to be opened anew in
  // the same folder on each iteration.
  std::string pattern = (fs::temp_directory_path() / "nimbo-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  {
    // The enclosing block ends this store before the loop, so the timed openings start from a file
    // it no longer holds.
    engine::SaveStore store(engine::SqliteDatabase::Open(pattern));
    for (int i = 0; i < 6; ++i) store.Save("Record" + std::to_string(i), engine::ToJsonText(MakeRecord(i)));
  }
  for (auto _ : state) {
    // The store is destroyed at the end of each iteration, so closing it is part of the figure
    // too.
    engine::SaveStore store(engine::SqliteDatabase::Open(pattern));
    benchmark::DoNotOptimize(store.IsPersistent());
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
}
BENCHMARK(BM_OpenStoreWithSixRecords)->Unit(benchmark::kMicrosecond);

void BM_RecordFromJsonText(benchmark::State& state) {
  const std::string text = engine::ToJsonText(MakeRecord(2));
  for (auto _ : state) {
    // A fresh record each time makes the vectors grow from empty, so their allocations are
    // counted.
    SaveRecord record;
    if (!engine::FromJsonText(text, record)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(record);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RecordFromJsonText)->Unit(benchmark::kMicrosecond);

void BM_RecordFromParsedJson(benchmark::State& state) {
  // Parsed once, outside the loop. BM_RecordFromJsonText uses the same seed, so the gap between
  // the two figures is what starting from text adds.
  const engine::Json json = engine::ToJson(MakeRecord(2));
  for (auto _ : state) {
    SaveRecord record;
    if (!engine::FromJson(json, record)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_RecordFromParsedJson)->Unit(benchmark::kMicrosecond);

void BM_RecordToJsonText(benchmark::State& state) {
  const SaveRecord record = MakeRecord(3);
  for (auto _ : state) {
    std::string text = engine::ToJsonText(record);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RecordToJsonText)->Unit(benchmark::kMicrosecond);

}  // namespace
