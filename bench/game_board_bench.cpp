// The board rules: the group search, generation and the colour refresh.
#include <benchmark/benchmark.h>

#include "engine/util/Random.h"
#include "game/board/BoardRules.h"

using namespace NimboBlocks;

namespace {

// Times three board rules, each with a fixed seed so that a run can be repeated. The board is
// built before the timed loop, except where generation is what is measured.
void BM_FindGroups(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  engine::Random rng(1);
  Board b = GenerateBoard(n, n, 5, 0.5f, rng);
  for (auto _ : state) benchmark::DoNotOptimize(FindGroups(b));
}
BENCHMARK(BM_FindGroups)->Arg(8)->Arg(20);

void BM_GenerateBoard(benchmark::State& state) {
  engine::Random rng(2);
  for (auto _ : state) benchmark::DoNotOptimize(GenerateBoard(8, 8, 5, 0.5f, rng));
}
BENCHMARK(BM_GenerateBoard);

void BM_Refresh(benchmark::State& state) {
  engine::Random rng(3);
  Board b = GenerateBoard(8, 8, 5, 0.9f, rng);
  int attempts = 0, runs = 0;
  for (auto _ : state) {
    // The generator carries over between iterations, so refreshes draw different numbers and the
    // attempts are averaged: 30 over 20 runs gives 1.5.
    auto r = RefreshColors(b, 5, 0.9f, rng);
    attempts += r.attempts;
    ++runs;
  }
  state.counters["attempts"] = runs ? double(attempts) / runs : 0;
}
BENCHMARK(BM_Refresh);

}  // namespace
