/*
 * Turns epoch seconds into day numbers, week starts and date text for a zone given as a fixed
 * offset in seconds, and advances a player's login counts. The offset is added first and the sum
 * is floored to whole days, so the later steps work on plain local day numbers.
 */
#include "Calendar.h"

#include <chrono>
#include <cstdio>

namespace gwnet {

namespace {

// C++ division cuts toward zero, so one is taken off when a remainder is left and the signs
// differ: -1 / 86400 gives 0, corrected to -1, the day before the epoch.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct CivilDate {
  int64_t year;
  unsigned month;
  unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date.
CivilDate CivilFromDays(int64_t z) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{z}}};
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

}  // namespace

std::optional<int> Calendar::ParseOffset(const std::string& text) {
  if (text == "Z" || text == "UTC") {
    return 0;
  }
  int hours = 0;
  int minutes = 0;
  char sign = 0;
  char tail = 0;
  // Exactly 3 means that nothing follows the minutes; in "+08:00x" the tail matches too and the
  // count is 4.
  bool colon = std::sscanf(text.c_str(), "%c%2d:%2d%c", &sign, &hours, &minutes, &tail) == 3;
  // Without the length check "+080" would pass as 8 hours and 0 minutes.
  bool compact = !colon && text.size() == 5 &&
                 std::sscanf(text.c_str(), "%c%2d%2d%c", &sign, &hours, &minutes, &tail) == 3;
  // %2d takes a sign of its own, so "+-8:00" reads as -8 hours and is refused here.
  if ((!colon && !compact) || (sign != '+' && sign != '-') || hours > 14 || minutes > 59 ||
      hours < 0 || minutes < 0) {
    return std::nullopt;
  }
  int seconds = hours * 3600 + minutes * 60;
  return sign == '-' ? -seconds : seconds;
}

int64_t Calendar::DayNumber(int64_t epochSeconds, int offsetSeconds) {
  return FloorDiv(epochSeconds + offsetSeconds, 86400);
}

int64_t Calendar::WeekStart(int64_t day) {
  // 1970-01-01 was a Thursday: Monday-based weekday = (day + 3) mod 7.
  int64_t weekday = ((day + 3) % 7 + 7) % 7;
  // Day 0 has weekday 3, so its week starts on day -3.
  return day - weekday;
}

std::string Calendar::FormatDay(int64_t day) {
  CivilDate date = CivilFromDays(day);
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(date.year), date.month,
                date.day);
  return text;
}

std::string Calendar::FormatDateTime(int64_t epochSeconds, int offsetSeconds) {
  int64_t local = epochSeconds + offsetSeconds;
  int64_t day = FloorDiv(local, 86400);
  int64_t second = local - day * 86400;
  char text[48];
  std::snprintf(text, sizeof text, "%s %02d:%02d:%02d", FormatDay(day).c_str(),
                static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                static_cast<int>(second % 60));
  return text;
}

Calendar::LoginCount Calendar::CountLogin(const LoginCount& before, int64_t today) {
  LoginCount after = before;
  if (today <= before.lastLoginDay) {  // same day, or a clock that went back
    return after;
  }
  after.loginDay = before.loginDay + 1;
  // With a last login on day 10 and a streak of 4, day 11 gives 5 and day 13 gives 1.
  after.continuousLoginDay = (before.lastLoginDay == today - 1) ? before.continuousLoginDay + 1 : 1;
  after.lastLoginDay = today;
  return after;
}

}  // namespace gwnet
