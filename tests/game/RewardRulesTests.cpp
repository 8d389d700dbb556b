// The reward rules: the weighted amount draw, the waits against the time service's clock, the
// per-day cap of the online reward, the switches and the level list.
//
// Sections
//   1. fixture
//   2. weighted draw
//   3. waits
//   4. online cap and offers
#include <map>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/util/Random.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/time/TimeManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/rewards/RedManager.h"

using namespace NimboBlocks;
using NimboFramework::DateTime;
using NimboFramework::TimeManager;

namespace {

// ---- 1. fixture ---------------------------------------------------------------------------------

// The real configuration and user managers on a fresh store, and the time service on the
// device clock (no time server), in UTC.
class RewardRulesTest : public fwtest::FrameworkTest {
 protected:
  // Every test starts from the same random state because the shared generator is seeded last. The
  // settings file and its directory are in place before TimeManager::Initialize runs.
  void SetUp() override {
    FrameworkTest::SetUp();
    settings_.Write("TimeSetting.json", R"({"url": "", "timeoutSeconds": 1})");
    engine::Assets::SetSettingsDir(settings_.Path().string());
    TimeManager::Initialize();
    Frame();
    engine::Random::Global().Seed(12);
  }
  // Returns a reference into the live singleton, so a test's assignment is what RedManager's next
  // call sees.
  RedConfig& Red() { return GameConfigManager::Instance().data.redConfig; }
  UserData& User() { return UserDataManager::Instance().data; }
  // Moves the device clock on and lets the time service read it.
  void ClockForward(double seconds) {
    engine::WallClock::AddOffset(seconds);
    Frames(75);
  }

  fwtest::TempDir settings_;
  // As a member it is constructed before SetUp runs, so UTC already applies when the time service
  // starts.
  fwtest::ScopedTimeZone zone_{"UTC"};
};

// ---- 2. weighted draw ---------------------------------------------------------------------------

TEST_F(RewardRulesTest, TheDrawPicksABandByItsWeightThenAnAmountInItsRange) {
  // The bounds cover only what can be drawn, while max also counts bands that can't be chosen.
  // With {10, 20, 0} and {30, 40, 0} every draw is 0, yet the maximum is 40.
  struct Case {
    const char* name;
    std::vector<RedAmountConfig> table;
    int32_t low, high;   // every draw lies in low..high
    int32_t max;         // the table's maximum, shown by the popups
  };
  const std::vector<Case> cases = {
      {"a band of weight 0 is never chosen", {{10, 20, 0}, {50, 50, 3}}, 50, 50, 50},
      {"an empty table pays 0", {}, 0, 0, 0},
      {"weights adding up to 0 pay 0", {{10, 20, 0}, {30, 40, 0}}, 0, 0, 40},
      {"one band: its whole range", {{1, 3, 5}}, 1, 3, 3},
      {"max below min: its min", {{9, 4, 1}}, 9, 9, 9},
      {"a negative weight counts as 0", {{70, 80, -4}, {5, 5, 1}}, 5, 5, 80},
  };
  RedManager& red = RedManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Repetition checks the bounds only; that both ends of a range come up is left to the next
    // test.
    for (int i = 0; i < 200; ++i) {
      const int32_t amount = red.GetRedAmount(c.table);
      ASSERT_GE(amount, c.low);
      ASSERT_LE(amount, c.high);
    }
    EXPECT_EQ(RedManager::TableMax(c.table), c.max);
  }
}

TEST_F(RewardRulesTest, TwoEqualBandsShareTheDrawsAndBothEndsOfARangeComeUp) {
  RedManager& red = RedManager::Instance();
  // The bands don't overlap, so the amount alone tells which one was chosen.
  const std::vector<RedAmountConfig> table = {{100, 200, 1}, {300, 300, 1}};
  std::map<std::string, int> seen;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    const int32_t amount = red.GetRedAmount(table);
    if (amount == 300) {
      ++seen["300"];
    } else {
      ASSERT_GE(amount, 100);
      ASSERT_LE(amount, 200);
      ++seen["100..200"];
      // Half of 4000 draws spread over 101 amounts gives each end about 20 hits, so a count of
      // zero points to an unreachable end rather than bad luck.
      if (amount == 100) ++seen["100"];
      if (amount == 200) ++seen["200"];
    }
  }
  // Expects 2000 with a tolerance of 200, about six standard deviations for an even split.
  EXPECT_NEAR(seen["300"], draws / 2, draws / 20);
  EXPECT_GT(seen["100"], 0);
  EXPECT_GT(seen["200"], 0);
}

TEST_F(RewardRulesTest, EachRewardDrawsFromItsOwnTableAndShowsItsOwnMaximum) {
  // One selectable band holding a single amount makes each draw certain, and different amounts per
  // table expose a mix-up. The zero-weight bands can only raise the maximum, to 23 and 40.
  Red().startRedAmountConfigs = {{11, 11, 1}};
  Red().onlineRedAmountConfigs = {{22, 22, 1}, {5, 23, 0}};
  Red().levelRedAmountConfigs = {{33, 33, 1}, {1, 40, 0}};
  RedManager& red = RedManager::Instance();
  EXPECT_EQ(red.GetStartRedAmount(), 11);
  EXPECT_EQ(red.GetOnlineRedAmount(), 22);
  EXPECT_EQ(red.GetLevelRedAmount(), 33);
  EXPECT_EQ(red.GetStartRedMax(), 11);
  EXPECT_EQ(red.GetOnlineRedMax(), 23);
  EXPECT_EQ(red.GetLevelRedMax(), 40);
}

// ---- 3. waits -----------------------------------------------------------------------------------

TEST_F(RewardRulesTest, AWaitIsTheWholeSecondsLeftTruncatedTowardsZero) {
  const DateTime now(2026, 12, 24, 10, 0, 0);
  struct Case {
    double endAfterSeconds;
    int32_t wait;
  };
  // The negative cases tell truncation from rounding down: -0.6 gives 0 and -1.5 gives -1, where a
  // floor would give -1 and -2.
  const std::vector<Case> cases = {{0.4, 0}, {0.999, 0}, {1.0, 1}, {95.7, 95}, {-0.6, 0}, {-1.5, -1}, {600, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endAfterSeconds);
    EXPECT_EQ(RedManager::SecondsUntil(now.AddSeconds(c.endAfterSeconds), now), c.wait);
  }
  // A timer never set lies thousands of years back: the nearest end of the 32-bit range.
  EXPECT_EQ(RedManager::SecondsUntil(DateTime(), now), INT32_MIN);
  // Nearly 8000 years is about 250 billion seconds, far beyond 32 bits, so the result is clamped
  // instead of wrapping.
  EXPECT_EQ(RedManager::SecondsUntil(DateTime(9999, 1, 1), now), INT32_MAX);
}

TEST_F(RewardRulesTest, TheStartRewardIsValidOnceItsWaitHasPassedAndOnlyWithItsSwitch) {
  RedManager& red = RedManager::Instance();
  Red().startRedSwitch = true;
  EXPECT_TRUE(red.IsStartRedValid()) << "a timer never set";
  User().startRedCdEnd = TimeManager::Now().AddSeconds(0.4);
  EXPECT_EQ(red.StartRedCd(), 0);
  EXPECT_TRUE(red.IsStartRedValid()) << "less than a second left counts as none";
  User().startRedCdEnd = TimeManager::Now().AddSeconds(30);
  // Exactly 30 needs the service's clock to stand still between the two reads; any elapsed
  // fraction would truncate to 29.
  EXPECT_EQ(red.StartRedCd(), 30);
  EXPECT_FALSE(red.IsStartRedValid());
  ClockForward(31);
  EXPECT_LE(red.StartRedCd(), 0);
  EXPECT_TRUE(red.IsStartRedValid());
  // The wait is already over here, so only the switch can turn the answer to false.
  Red().startRedSwitch = false;
  EXPECT_FALSE(red.IsStartRedValid());
}

TEST_F(RewardRulesTest, TheOnlineWaitNeverReadsBelowZeroThroughGetOnlineRedCd) {
  RedManager& red = RedManager::Instance();
  // OnlineRedCd keeps the sign of an expired wait, and GetOnlineRedCd raises it to 0.
  User().onlineRedCdEnd = TimeManager::Now().AddSeconds(-50);
  EXPECT_EQ(red.OnlineRedCd(), -50);
  EXPECT_EQ(red.GetOnlineRedCd(), 0);
  User().onlineRedCdEnd = TimeManager::Now().AddSeconds(95.5);
  EXPECT_EQ(red.OnlineRedCd(), 95);
  EXPECT_EQ(red.GetOnlineRedCd(), 95);
}

// ---- 4. online cap and offers -------------------------------------------------------------------

TEST_F(RewardRulesTest, TheOnlineRewardStopsAtTheDailyCapWhateverTheWaitAndComesBackNextDay) {
  RedManager& red = RedManager::Instance();
  UserDataManager* user = &UserDataManager::Instance();
  Red().onlineRedMax = 3;
  struct Case {
    int takenToday;
    double waitLeft;
    bool valid;
  };
  // Both conditions must hold: fewer taken than the cap of 3, and no wait left. Four taken shows
  // that a count past the cap is refused too, not just one equal to it.
  const std::vector<Case> cases = {{0, -10, true}, {2, -10, true}, {2, 40, false}, {3, -10, false}, {3, -99999, false}, {4, -10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.takenToday) + " taken, wait " + std::to_string(c.waitLeft));
    user->SetOnlineRedCount(c.takenToday);
    User().onlineRedCdEnd = TimeManager::Now().AddSeconds(c.waitLeft);
    EXPECT_EQ(red.IsOnlineRedValid(), c.valid);
  }
  // Three taken today: the next day the count starts again.
  user->SetOnlineRedCount(3);
  User().onlineRedCdEnd = TimeManager::Now();
  const DateTime now = DateTime::DeviceNow();
  // Jumps to five seconds past the next midnight: from 10:00:00 that is 50400 + 5 seconds.
  ClockForward(DateTime::SecondsBetween(now, now.Date().AddDays(1)) + 5);
  EXPECT_TRUE(red.IsOnlineRedValid());
  EXPECT_EQ(user->OnlineRedCount(), 0);
  // A cap of 0 never offers it.
  Red().onlineRedMax = 0;
  // The count is 0 and the wait has passed, so the cap alone refuses: 0 taken is not below 0.
  EXPECT_FALSE(red.IsOnlineRedValid());
}

TEST_F(RewardRulesTest, TheLevelRewardFollowsItsListOnlyWhileItsSwitchIsOn) {
  RedManager& red = RedManager::Instance();
  Red().levelRedPopupLevels = {3, 4};
  struct Case {
    bool on;
    int level;
    bool popup;
  };
  // The last case has a listed level with the switch off, so the switch overrides the list.
  const std::vector<Case> cases = {{true, 4, true}, {true, 3, true}, {true, 5, false}, {true, 0, false}, {false, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.on ? " on" : " off"));
    Red().levelRedSwitch = c.on;
    // The popup needs switch and list together, while IsLevelRedEnable follows the switch alone:
    // level 5 with the switch on gives false, then true.
    EXPECT_EQ(red.IsPopupLevelRed(c.level), c.popup);
    EXPECT_EQ(red.IsLevelRedEnable(), c.on);
  }
  // The loop left the level switch off, so this also shows that the two switches are independent.
  Red().nuserRedSwitch = true;
  EXPECT_TRUE(red.IsNuserRedEnable());
}

}  // namespace
