/*
 * Condenses the raw figures of each strategy's run into means, percentiles and shares, and writes
 * them as JSON or as a text table. Both outputs draw on the same helpers in the first section, so
 * they agree on how a percentile or a tier's share is worked out. They differ in units: the JSON
 * keeps money in fen and rates as shares from 0 to 1, while the table shows yuan and percent. The
 * rules of each level are asked from the setup again, because the figures hold only what was
 * played. Nothing here changes the runs.
 */
#include "sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/json/Json.h"

namespace NimboBlocks::sim {

namespace {

// Sections: 1. statistics · 2. JSON · 3. the table

// ---- 1. statistics ------------------------------------------------------------------------------

struct Spread {
  // The percentiles and the maximum are values from the sample, not interpolated ones. All stay 0
  // for an empty sample.
  double mean = 0, p10 = 0, p50 = 0, p90 = 0, max = 0;
};

// Takes the vector by value because it sorts it; the caller's figures keep their order of play.
template <class T>
Spread SpreadOf(std::vector<T> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (T x : v) sum += double(x);
  // Picks the element at q * (size - 1), rounded down. With 10 values p50 is index 4 (from 4.5)
  // and p90 is index 8 (from 8.1); with one value every percentile is that value. The empty sample
  // must have returned before this, since size() - 1 would wrap.
  auto at = [&](double q) { return double(v[size_t(q * double(v.size() - 1))]); };
  s.mean = sum / double(v.size());
  s.p10 = at(0.1);
  s.p50 = at(0.5);
  s.p90 = at(0.9);
  s.max = double(v.back());
  return s;
}

double Round2(double x) { return std::round(x * 100.0) / 100.0; }

// Gives 0 instead of dividing by zero, so a run with no games or no players still prints plain
// numbers.
double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

double LevelsPerSecond(const StrategyFigures& f) { return f.seconds > 0 ? double(f.levelsPlayed) / f.seconds : 0; }

// `get` picks one number from a player. The sum is kept as a double, so amounts in fen and play
// minutes go through the same code.
template <class F>
double MeanOver(const std::vector<PlayerOutcome>& players, F get) {
  double sum = 0;
  for (const PlayerOutcome& p : players) sum += double(get(p));
  return Ratio(sum, double(players.size()));
}

// The share and the withdrawals are taken over all players, but the days and minutes only over
// those who reached the tier.
struct TierFigures {
  double reachedShare = 0, dayMean = 0, dayMedian = 0, minutesMedian = 0, withdrawalsMean = 0;
};

// For example, four players with first days 3, 0, 5 and 9 give a share of 0.75, a mean day of 17 /
// 3 = 5.67 and a median day of 5. Each player's `tiers` must have an entry at `i`, in the order of
// the setup's tiers.
TierFigures TierOf(const std::vector<PlayerOutcome>& players, size_t i) {
  TierFigures t;
  std::vector<int> days;
  std::vector<double> minutes;
  double withdrawals = 0;
  for (const PlayerOutcome& p : players) {
    withdrawals += p.tiers[i].withdrawals;
    // Day 0 stands for never reached; counted as a day, it would pull the mean and the median
    // down.
    if (p.tiers[i].day == 0) continue;
    days.push_back(p.tiers[i].day);
    minutes.push_back(p.tiers[i].playMinutes);
  }
  t.reachedShare = Ratio(double(days.size()), double(players.size()));
  const Spread day = SpreadOf(days);
  t.dayMean = day.mean;
  t.dayMedian = day.p50;
  t.minutesMedian = SpreadOf(minutes).p50;
  t.withdrawalsMean = Ratio(withdrawals, double(players.size()));
  return t;
}

// ---- 2. JSON ------------------------------------------------------------------------------------

engine::Json SpreadJson(const Spread& s) {
  return {{"mean", Round2(s.mean)}, {"p10", s.p10}, {"p50", s.p50}, {"p90", s.p90}, {"max", s.max}};
}

}  // namespace

// Builds one entry per run, in the order of `runs`, each with its games, levels, players and
// tiers, next to the options that produced them. Means are rounded to two decimals, while
// percentiles go out as they are.
std::string SimReport::Json(const SimSetup& setup, const SimOptions& o, const std::vector<StrategyFigures>& runs) {
  engine::Json root;
  root["config"] = {{"source", setup.configSource}, {"version", setup.config.version}};
  root["tiersSource"] = setup.tiersSource;
  root["options"] = {{"games", o.games},
                     {"players", o.players},
                     {"days", o.days},
                     {"minutesPerDay", o.minutesPerDay},
                     {"thinkSeconds", o.thinkSeconds},
                     {"videoSeconds", o.videoSeconds},
                     {"nuserVideo", o.nuserVideo},
                     {"levelVideo", o.levelVideo},
                     {"props", o.props},
                     {"withdraw", o.withdraw},
                     {"maxLevels", o.maxLevels},
                     {"board", {{"width", o.width}, {"height", o.height}}},
                     {"seed", o.seed}};
  // Created as an array, so an empty list of runs still gives an array. The same holds for the
  // levels and tiers below.
  engine::Json strategies = engine::Json::array();
  for (const StrategyFigures& f : runs) {
    engine::Json s;
    s["strategy"] = StrategyName(f.strategy);
    s["levelsPlayed"] = f.levelsPlayed;
    s["seconds"] = Round2(f.seconds);
    s["levelsPerSecond"] = std::round(LevelsPerSecond(f));
    s["games"] = {{"count", f.levelsPassed.size()},
                  {"levelsPassed", SpreadJson(SpreadOf(f.levelsPassed))},
                  {"finalScore", SpreadJson(SpreadOf(f.finalScores))}};
    engine::Json levels = engine::Json::array();
    for (const LevelFigures& l : f.levels) {
      const LevelRules rules = setup.RulesFor(l.level, o);
      const double n = double(l.attempts);
      // The pass rate is rounded as a percentage and then divided by 100, which keeps four
      // decimals of the share: 2 passes in 3 attempts give 66.67 / 100 = 0.6667. The means divide
      // by the attempts at this level, not by the number of games.
      levels.push_back({{"level", l.level},
                        {"target", rules.level.targetScore},
                        {"maxColor", rules.level.maxColor},
                        {"difficulty", Round2(rules.level.difficulty)},
                        {"attempts", l.attempts},
                        {"passes", l.passes},
                        {"passRate", Round2(100 * Ratio(l.passes, n)) / 100},
                        {"score", SpreadJson(SpreadOf(l.scores))},
                        {"bonusMean", Round2(Ratio(double(l.bonusSum), n))},
                        {"movesMean", Round2(Ratio(double(l.movesSum), n))},
                        {"propsMean", Round2(Ratio(double(l.propsSum), n))},
                        {"blocksLeftMean", Round2(Ratio(double(l.blocksLeftSum), n))}});
    }
    s["levels"] = std::move(levels);
    const auto& ps = f.players;
    engine::Json tiers = engine::Json::array();
    for (size_t i = 0; i < setup.tiers.size(); ++i) {
      // Index `i` means the same tier in the setup and in each player's outcome, so the id and
      // cash belong to these figures.
      const TierFigures t = TierOf(ps, i);
      tiers.push_back({{"id", setup.tiers[i].id},
                       {"cash", setup.tiers[i].cash},
                       {"reachedShare", Round2(100 * t.reachedShare) / 100},
                       {"dayMedian", t.dayMedian},
                       {"dayMean", Round2(t.dayMean)},
                       {"playMinutesMedian", Round2(t.minutesMedian)},
                       {"withdrawalsMean", Round2(t.withdrawalsMean)}});
    }
    // Credits, withdrawals and balances are means in fen per player. With no players the count and
    // the means are 0.
    s["players"] = {
        {"count", ps.size()},
        {"credits",
         {{"nuser", Round2(MeanOver(ps, [](auto& p) { return p.nuser; }))},
          {"start", Round2(MeanOver(ps, [](auto& p) { return p.start; }))},
          {"level", Round2(MeanOver(ps, [](auto& p) { return p.level; }))},
          {"online", Round2(MeanOver(ps, [](auto& p) { return p.online; }))},
          {"total", Round2(MeanOver(ps, [](auto& p) { return p.Credited(); }))}}},
        {"withdrawnMean", Round2(MeanOver(ps, [](auto& p) { return p.withdrawn; }))},
        {"balanceMean", Round2(MeanOver(ps, [](auto& p) { return p.balance; }))},
        {"videosMean", Round2(MeanOver(ps, [](auto& p) { return p.videos; }))},
        {"gamesMean", Round2(MeanOver(ps, [](auto& p) { return p.games; }))},
        {"levelsMean", Round2(MeanOver(ps, [](auto& p) { return p.levels; }))},
        {"bestScoreMean", Round2(MeanOver(ps, [](auto& p) { return p.bestScore; }))},
        {"bestLevelMean", Round2(MeanOver(ps, [](auto& p) { return p.bestLevel; }))},
        {"playMinutesMean", Round2(MeanOver(ps, [](auto& p) { return p.playMinutes; }))},
        {"tiers", std::move(tiers)}};
    strategies.push_back(std::move(s));
  }
  root["strategies"] = std::move(strategies);
  return root.dump(2) + "\n";
}

// ---- 3. the table -------------------------------------------------------------------------------

namespace {

// The attribute lets the compiler check the arguments against the format string. It sits on a
// separate declaration because GCC does not accept it at the end of a function definition.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
  // Bounds one call, not the whole table: vsnprintf cuts a longer piece at 511 characters and
  // still ends it with a null. Long rows are therefore put together from several calls.
  char buf[512];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// Takes a double so that a mean with a fraction of a fen can be passed: 1234.5 fen is 12.345 yuan
// before rounding to two decimals.
std::string Yuan(double fen) { return Format("%.2f", fen / 100.0); }

}  // namespace

std::string SimReport::Table(const SimSetup& setup, const SimOptions& o, const std::vector<StrategyFigures>& runs) {
  std::string out;
  out += Format("configuration %s (version %s); board %dx%d; %d games and %d players x %d days x %.0f min per strategy%s\n\n",
                setup.configSource.c_str(), setup.config.version.c_str(), o.width, o.height, o.games, o.players, o.days,
                o.minutesPerDay, o.props ? "" : "; no props");
  // 1. Pass rate and median level score per level, one column pair per strategy.
  size_t levels = 0;
  // Strategies get to different depths, so the table has as many rows as the deepest one needs.
  for (const auto& f : runs) levels = std::max(levels, f.levels.size());
  out += "level  target col  diff";
  for (const auto& f : runs) out += Format(" | %-7s pass%%  p50 score", StrategyName(f.strategy));
  out += "\n";
  for (size_t i = 0; i < levels; ++i) {
    // Row `i` is level i + 1, as index 0 of the figures holds level 1.
    const LevelRules rules = setup.RulesFor(int(i + 1), o);
    out += Format("%5zu %7d %3d %5.2f", i + 1, rules.level.targetScore, rules.level.maxColor, rules.level.difficulty);
    for (const auto& f : runs) {
      // A strategy that never got this far gets a blank cell. The size test has to come first, as
      // it keeps the index in range.
      if (i >= f.levels.size() || f.levels[i].attempts == 0) {
        out += " |                        ";
        continue;
      }
      const LevelFigures& l = f.levels[i];
      // Attempts are the games that reached the level, so they shrink from row to row: 1000
      // attempts with 850 passes print 85.0, and the next level starts from at most 850.
      out += Format(" | %7d %5.1f %10.0f", l.attempts, 100 * Ratio(l.passes, l.attempts), SpreadOf(l.scores).p50);
    }
    out += "\n";
  }
  out += "(per strategy: games that reached the level, the share passed, the median points won in it)\n\n";
  // 2. Games and speed.
  out += "strategy  levels passed mean/p50/p90   final score mean   levels/s\n";
  for (const auto& f : runs) {
    const Spread passed = SpreadOf(f.levelsPassed);
    // The percentiles are whole levels taken from single games, so printing them without decimals
    // loses nothing; the mean keeps two.
    out += Format("%-8s  %8.2f %4.0f %4.0f %18.0f %10.0f\n", StrategyName(f.strategy), passed.mean, passed.p50, passed.p90,
                  SpreadOf(f.finalScores).mean, LevelsPerSecond(f));
  }
  // 3. Rewards per player, in yuan.
  out += Format("\ncredits per player over %d days (yuan, mean)\n", o.days);
  out += "strategy   new-user   start   level  online   total  withdrawn  videos  games  levels  best score\n";
  for (const auto& f : runs) {
    const auto& ps = f.players;
    // Money columns go through Yuan and counts are printed directly. The strings Yuan returns live
    // until the end of the whole expression, so their c_str() pointers hold while Format runs.
    out += Format("%-8s %10s %7s %7s %7s %7s %10s %7.1f %6.1f %7.1f %11.0f\n", StrategyName(f.strategy),
                  Yuan(MeanOver(ps, [](auto& p) { return p.nuser; })).c_str(),
                  Yuan(MeanOver(ps, [](auto& p) { return p.start; })).c_str(),
                  Yuan(MeanOver(ps, [](auto& p) { return p.level; })).c_str(),
                  Yuan(MeanOver(ps, [](auto& p) { return p.online; })).c_str(),
                  Yuan(MeanOver(ps, [](auto& p) { return p.Credited(); })).c_str(),
                  Yuan(MeanOver(ps, [](auto& p) { return p.withdrawn; })).c_str(),
                  MeanOver(ps, [](auto& p) { return p.videos; }), MeanOver(ps, [](auto& p) { return p.games; }),
                  MeanOver(ps, [](auto& p) { return p.levels; }), MeanOver(ps, [](auto& p) { return p.bestScore; }));
  }
  // 4. Withdrawal tiers.
  out += "\nwithdrawal tiers: share of players that reach each, and the median day it happens\n";
  out += "tier   yuan  days videos  best score";
  for (const auto& f : runs) out += Format(" | %-7s reach%%  day", StrategyName(f.strategy));
  out += "\n";
  for (size_t i = 0; i < setup.tiers.size(); ++i) {
    const WithdrawTier& t = setup.tiers[i];
    // The conditions come from the setup and are the same for every strategy, so they are printed
    // once. The casts give the arguments the types that the format expects.
    out += Format("%4d %6s %5d %6d %11lld", t.id, Yuan(double(t.cash)).c_str(), t.loginDayLimit, t.videoNumLimit,
                  static_cast<long long>(t.levelLimit));
    for (const auto& f : runs) {
      const TierFigures tf = TierOf(f.players, i);
      // Without a player who reached the tier, the median would be 0 and read like a real day, so
      // a dash is printed instead.
      if (tf.reachedShare > 0)
        out += Format(" |         %5.1f %4.0f", 100 * tf.reachedShare, tf.dayMedian);
      else
        out += Format(" |         %5.1f    -", 0.0);
    }
    out += "\n";
  }
  return out;
}

}  // namespace NimboBlocks::sim
