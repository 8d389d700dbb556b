/*
 * Plays one strategy's games and then its players, and gathers both into one StrategyFigures.
 * PlayGame adds each level to the entry for its number, so the entries build up over all games.
 * Every game and player gets its own generator, so its random draws do not depend on how many the
 * ones before it used.
 */
#include "sim/SimRun.h"

#include <chrono>

#include "engine/util/Random.h"

namespace NimboBlocks::sim {

namespace {

// Seed 1, game 2 gives 1000005; unsigned overflow simply wraps.
uint64_t GameSeed(uint64_t seed, uint64_t game) { return seed * 1000003ULL + game; }

// One game from level 1 until a level is failed (or the level cap is passed).
void PlayGame(const SimSetup& setup, const SimOptions& options, Strategy strategy, engine::Random& rng,
              StrategyFigures& f) {
  // One wallet serves the whole game, so stock spent on one level is missing on the next.
  PropWallet wallet;
  for (int i = 0; i < 3; ++i) wallet.stock[i] = setup.startStock[i];
  int score = 0, level = 1;
  for (;; ++level) {
    const LevelRules rules = setup.RulesFor(level, options);
    Board board = GenerateBoard(options.width, options.height, rules.level.maxColor, rules.level.difficulty, rng);
    const LevelOutcome o = LevelPlayer::Play(std::move(board), rules, score, strategy, wallet, rng);
    ++f.levelsPlayed;
    // Grows when a game first gets this far; later games find the entry there.
    if (f.levels.size() < size_t(level)) f.levels.resize(size_t(level));
    LevelFigures& lf = f.levels[size_t(level - 1)];
    lf.level = level;
    ++lf.attempts;
    lf.passes += o.passed;
    lf.scores.push_back(o.crushScore + o.bonus);
    lf.bonusSum += o.bonus;
    lf.movesSum += o.moves;
    lf.propsSum += o.propsUsed[0] + o.propsUsed[1] + o.propsUsed[2];
    lf.blocksLeftSum += o.blocksLeft;
    // Play was given the score from before this level, so it is added only now.
    score += o.crushScore + o.bonus;
    if (!o.passed || level >= options.maxLevels) {
      // Failing level 5 records 4; passing the last allowed level records that level.
      f.levelsPassed.push_back(o.passed ? level : level - 1);
      f.finalScores.push_back(score);
      return;
    }
  }
}

}  // namespace

StrategyFigures SimRun::Run(const SimSetup& setup, const SimOptions& options, Strategy strategy,
                            const std::function<void()>& tick) {
  const auto t0 = std::chrono::steady_clock::now();
  StrategyFigures f;
  f.strategy = strategy;
  // 1. The games, for the levels.
  for (int g = 0; g < options.games; ++g) {
    engine::Random rng(GameSeed(options.seed, uint64_t(g)));
    PlayGame(setup, options, strategy, rng, f);
    if (tick) tick();
  }
  // 2. The players, for the rewards.
  for (int p = 0; p < options.players; ++p) {
    // The changed seed keeps player p from repeating the random sequence of game p.
    engine::Random rng(GameSeed(options.seed ^ 0x5eed5eedULL, uint64_t(p)));
    f.players.push_back(PlayerLife::Live(setup, options, strategy, rng));
    f.levelsPlayed += f.players.back().levels;
    if (tick) tick();
  }
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return f;
}

}  // namespace NimboBlocks::sim
