/*
 * Checks the calendar arithmetic on fixed numbers: day boundaries under a zone offset, Monday week
 * starts, login streaks and the parsing of offsets. Times are seconds since 1970 and days are
 * counted from 1970-01-01 as 0, so results before that date are negative.
 */
#include <gtest/gtest.h>

#include "Calendar.h"

namespace gwnet {
namespace {

TEST(CalendarTest, DaysChangeAtMidnightOfTheConfiguredZone) {
  const int beijing = 8 * 3600;
  const int64_t utcMidnight = 1798416000;  // 2026-12-28 00:00:00 UTC, a Monday
  EXPECT_EQ(Calendar::FormatDay(Calendar::DayNumber(utcMidnight, 0)), "2026-12-28");
  // 15:59:59 UTC is 23:59:59 in Beijing, one second later the next day begins there
  EXPECT_EQ(Calendar::FormatDateTime(utcMidnight + 15 * 3600 + 3599, beijing), "2026-12-28 23:59:59");
  // 16:00 UTC plus 8 hours is 24:00, the first second of Beijing's next day.
  EXPECT_EQ(Calendar::DayNumber(utcMidnight + 16 * 3600, beijing), Calendar::DayNumber(utcMidnight, 0) + 1);
  EXPECT_EQ(Calendar::FormatDateTime(utcMidnight - 1, -5 * 3600), "2026-12-27 18:59:59");
  // Second -1 belongs to day -1; division that truncates toward zero would give day 0, 1970-01-01.
  EXPECT_EQ(Calendar::FormatDay(Calendar::DayNumber(-1, 0)), "1969-12-31");
  EXPECT_EQ(Calendar::FormatDay(Calendar::DayNumber(951782400, 0)), "2000-02-29");
}

TEST(CalendarTest, WeeksStartOnMonday) {
  const int64_t monday = Calendar::DayNumber(1798416000, 0);
  for (int64_t offset = 0; offset < 7; ++offset) {
    EXPECT_EQ(Calendar::WeekStart(monday + offset), monday) << offset;
  }
  EXPECT_EQ(Calendar::WeekStart(monday - 1), monday - 7);
  // Day -3 is Monday 1969-12-29, so the week start must also hold for negative results.
  EXPECT_EQ(Calendar::WeekStart(0), -3);  // 1970-01-01 was a Thursday
}

TEST(CalendarTest, LoginDaysAndStreaks) {
  struct Case {
    const char* what;
    Calendar::LoginCount before;
    int64_t today;
    Calendar::LoginCount after;
  };
  // The triples read total days, streak, last day. A gap resets the streak to 1 but still adds to
  // the total; an earlier day changes nothing, so returning to day 100 cannot count it twice.
  const Case cases[] = {
      {"first login", {0, 0, -1}, 100, {1, 1, 100}},
      {"same day", {4, 2, 100}, 100, {4, 2, 100}},
      {"next day", {4, 2, 100}, 101, {5, 3, 101}},
      {"after a gap", {4, 2, 100}, 103, {5, 1, 103}},
      {"clock went back", {4, 2, 100}, 99, {4, 2, 100}},
  };
  for (const auto& c : cases) {
    auto after = Calendar::CountLogin(c.before, c.today);
    EXPECT_EQ(after.loginDay, c.after.loginDay) << c.what;
    EXPECT_EQ(after.continuousLoginDay, c.after.continuousLoginDay) << c.what;
    EXPECT_EQ(after.lastLoginDay, c.after.lastLoginDay) << c.what;
  }
}

TEST(CalendarTest, ZoneOffsets) {
  EXPECT_EQ(Calendar::ParseOffset("+08:00"), 8 * 3600);
  EXPECT_EQ(Calendar::ParseOffset("-05:30"), -(5 * 3600 + 1800));
  EXPECT_EQ(Calendar::ParseOffset("+0800"), 8 * 3600);
  EXPECT_EQ(Calendar::ParseOffset("Z"), 0);
  // "+15:00" is well formed but out of range, as are 60 minutes.
  for (const char* bad : {"", "8", "+8", "+08:60", "+15:00", "Asia/Shanghai", "+08:00x", "08:00"}) {
    EXPECT_FALSE(Calendar::ParseOffset(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace gwnet
