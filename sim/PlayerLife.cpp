/*
 * Lives through a player's days on a simulated clock and adds up rewards, videos, levels and
 * withdrawals. Live starts each day at its fixed time and plays levels until the day's minutes are
 * used up, offering rewards before each level and checking the withdrawal tiers after it. The
 * helpers share one Player, whose clock, balance and video count decide what the next step may
 * pay.
 */
#include "sim/PlayerLife.h"

#include <algorithm>

#include "engine/util/Random.h"
#include "game/rewards/RedAmountDraw.h"

namespace NimboBlocks::sim {

namespace {

constexpr double kDay = 86400.0;
constexpr double kLevelPopup = 4.0;  // the level-complete or game-over popup's count-up and its button

// Keeps references to the setup, the options and the generator, so it must not outlive them.
struct Player {
  Player(const SimSetup& s, const SimOptions& o, engine::Random& r) : setup(s), options(o), rng(r) {}
  const SimSetup& setup;
  const SimOptions& options;
  engine::Random& rng;
  PlayerOutcome out;
  PropWallet wallet;
  int64_t balance = 0;
  int loginDay = 0;
  double now = 0;            // seconds since the first start
  double played = 0;         // seconds of play
  double startCdEnd = 0, onlineCdEnd = 0;
  int onlineToday = 0;
  std::vector<int64_t> tierPaid;

  // `kind` is one of the outcome's totals. It grows together with the balance, but a withdrawal
  // lowers only the balance.
  void Credit(int64_t& kind, int64_t amount, bool video) {
    kind += amount;
    balance += amount;
    if (video) Watch();
  }
  void Watch() {
    ++out.videos;
    Spend(options.videoSeconds);
  }
  void Spend(double seconds) {
    now += seconds;
    played += seconds;
  }

  void OnlineReward() {
    const RedConfig& red = setup.config.redConfig;
    if (red.onlineRedAmountConfigs.empty() || onlineToday >= red.onlineRedMax || now < onlineCdEnd) return;
    ++onlineToday;
    Credit(out.online, RedAmountDraw(red.onlineRedAmountConfigs, rng), true);
    // Set after Credit, whose video moves the clock, so the wait starts when the video ends: a
    // reward at 100 s with a 30 s video and a wait of 60 s allows the next at 190 s.
    onlineCdEnd = now + red.onlineRedCd;
  }

  void LevelStartRewards(int level) {
    const RedConfig& red = setup.config.redConfig;
    // The popup levels are matched against `level - 1`, the level just passed, so a popup on level
    // 3 pays as level 4 starts.
    if (level == 1 && red.startRedSwitch && now >= startCdEnd && !red.startRedAmountConfigs.empty()) {
      Credit(out.start, RedAmountDraw(red.startRedAmountConfigs, rng), true);
      startCdEnd = now + red.startRedCd;
    } else if (red.levelRedSwitch && !red.levelRedAmountConfigs.empty() &&
               std::find(red.levelRedPopupLevels.begin(), red.levelRedPopupLevels.end(), level - 1) !=
                   red.levelRedPopupLevels.end()) {
      Credit(out.level, RedAmountDraw(red.levelRedAmountConfigs, rng), options.levelVideo);
    }
  }

  void CheckTiers(int day) {
    // Each tier pays at most once per check, and earlier tiers come first: a balance of 60 with
    // tiers of 30 and 50 pays the 30 and then falls short of the 50.
    for (size_t i = 0; i < setup.tiers.size(); ++i) {
      const WithdrawTier& t = setup.tiers[i];
      TierReach& reach = out.tiers[i];
      const bool countLeft = t.countLimit <= 0 || reach.withdrawals < t.countLimit;
      // The withdrawal under test counts towards the limit: with a limit of 100 and 50 a time, the
      // second passes at 100 and the third fails at 150.
      const bool amountLeft = t.amountLimit <= 0 || tierPaid[i] + t.cash <= t.amountLimit;
      const bool met = balance >= t.cash && loginDay >= t.loginDayLimit && out.videos + wallet.videosWatched >= t.videoNumLimit &&
                       out.bestScore >= t.levelLimit;
      if (!met || !countLeft || !amountLeft) continue;
      // Days count from 1, so 0 means not reached yet. The first reach is noted even when
      // withdrawals are switched off.
      if (reach.day == 0) {
        reach.day = day;
        reach.playMinutes = played / 60.0;
      }
      if (!options.withdraw) continue;
      balance -= t.cash;
      out.withdrawn += t.cash;
      tierPaid[i] += t.cash;
      ++reach.withdrawals;
    }
  }
};

}  // namespace

PlayerOutcome PlayerLife::Live(const SimSetup& setup, const SimOptions& options, Strategy strategy, engine::Random& rng) {
  Player p(setup, options, rng);
  p.out.tiers.assign(setup.tiers.size(), {});
  p.tierPaid.assign(setup.tiers.size(), 0);
  for (int i = 0; i < 3; ++i) p.wallet.stock[i] = setup.startStock[i];
  const RedConfig& red = setup.config.redConfig;
  int level = 1, score = 0;
  for (int day = 1; day <= options.days; ++day) {
    // 1. A new day: a login, the day's allowance of online rewards.
    p.now = (day - 1) * kDay;
    const double dayEnd = p.now + options.minutesPerDay * 60.0;
    ++p.loginDay;
    p.onlineToday = 0;
    if (day == 1 && red.nuserRedSwitch) p.Credit(p.out.nuser, options.nuserVideo ? red.nuserRedAmount : red.nuserTinyAmount, options.nuserVideo);
    // 2. Levels until the day's time is spent.
    while (p.now < dayEnd) {
      p.OnlineReward();
      if (level == 1) {
        p.wallet.NewGame();
        ++p.out.games;
      }
      p.LevelStartRewards(level);
      const LevelRules rules = setup.RulesFor(level, options);
      const int videosBefore = p.wallet.videosWatched;
      Board board = GenerateBoard(options.width, options.height, rules.level.maxColor, rules.level.difficulty, rng);
      const LevelOutcome o = LevelPlayer::Play(std::move(board), rules, score, strategy, p.wallet, rng);
      // Videos watched for props are counted by the wallet but take no time in Play, so their
      // difference is charged here: from 3 to 5 at 30 s adds 60 s.
      p.Spend(o.seconds + kLevelPopup + (p.wallet.videosWatched - videosBefore) * options.videoSeconds);
      ++p.out.levels;
      score += o.crushScore + o.bonus;
      p.out.bestScore = std::max(p.out.bestScore, score);
      // The score carries over from level to level; a failed level, or the last one passed, starts
      // a new game from zero.
      if (o.passed && level < options.maxLevels) {
        ++level;
      } else {
        level = 1;
        score = 0;
      }
      p.out.bestLevel = std::max(p.out.bestLevel, level);
      p.CheckTiers(day);
    }
  }
  // Added only after the last day, because CheckTiers sums both counts itself and would otherwise
  // count the wallet's videos twice.
  p.out.videos += p.wallet.videosWatched;
  p.out.balance = p.balance;
  p.out.playMinutes = p.played / 60.0;
  return p.out;
}

}  // namespace NimboBlocks::sim
