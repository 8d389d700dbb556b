// The balance simulator's speed: whole levels of the shipped configuration on 8 x 8 boards, each
// a new board generated and played to its end (the level-end bonus included). items_per_second
// is levels per second on one core. The argument is the level (1: three colours, 10: four,
// 20: five); "Props" lets the player reach for props when the last crush would fall short.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/util/Random.h"
#include "sim/LevelPlayer.h"
#include "sim/SimSetup.h"

using namespace NimboBlocks;
using namespace NimboBlocks::sim;

namespace {

const SimSetup& Shipped() {
  static SimSetup setup = [] {
    SimSetup s;
    std::string error;
    if (!s.Load(SimOptions{}, error)) std::fprintf(stderr, "sim_bench: %s\n", error.c_str());
    return s;
  }();
  return setup;
}

void WholeLevels(benchmark::State& state, Strategy strategy, bool props) {
  SimOptions options;
  options.props = props;
  const LevelRules rules = Shipped().RulesFor(static_cast<int>(state.range(0)), options);
  engine::Random rng(42);
  int64_t moves = 0;
  for (auto _ : state) {
    PropWallet wallet;
    wallet.stock[0] = wallet.stock[1] = wallet.stock[2] = 2;
    Board board = GenerateBoard(8, 8, rules.level.maxColor, rules.level.difficulty, rng);
    const LevelOutcome o = LevelPlayer::Play(std::move(board), rules, 0, strategy, wallet, rng);
    moves += o.moves;
    benchmark::DoNotOptimize(o.bonus);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["moves/level"] = benchmark::Counter(double(moves) / double(state.iterations()));
}

void BM_LargestNoProps(benchmark::State& s) { WholeLevels(s, Strategy::LARGEST, false); }
void BM_LargestProps(benchmark::State& s) { WholeLevels(s, Strategy::LARGEST, true); }
void BM_HintNoProps(benchmark::State& s) { WholeLevels(s, Strategy::HINT, false); }
void BM_RandomNoProps(benchmark::State& s) { WholeLevels(s, Strategy::RANDOM, false); }
void BM_GreedyNoProps(benchmark::State& s) { WholeLevels(s, Strategy::GREEDY, false); }

}  // namespace

BENCHMARK(BM_LargestNoProps)->Arg(1)->Arg(10)->Arg(20);
BENCHMARK(BM_LargestProps)->Arg(1)->Arg(10)->Arg(20);
BENCHMARK(BM_HintNoProps)->Arg(10);
BENCHMARK(BM_RandomNoProps)->Arg(10);
BENCHMARK(BM_GreedyNoProps)->Arg(10);
