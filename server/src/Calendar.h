#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace gwnet {

// Calendar days and weeks in the operator's time zone (a fixed offset from UTC), counted as
// whole days since 1970-01-01 in that zone. Pure functions; the clock is read by the caller.
class Calendar {
public:
  struct LoginCount {
    int64_t loginDay = 0;            // calendar days with at least one login
    int64_t continuousLoginDay = 0;  // days in a row up to the last login
    int64_t lastLoginDay = -1;       // day number of the last login, -1 before the first
  };

  // "+08:00", "-05:30", "+0800", "Z" or "UTC"; nothing for anything else.
  static std::optional<int> ParseOffset(const std::string& text);

  static int64_t DayNumber(int64_t epochSeconds, int offsetSeconds);
  // The Monday that starts the week of `day`.
  static int64_t WeekStart(int64_t day);
  // "2026-12-23"
  static std::string FormatDay(int64_t day);
  // "2026-12-23 16:05:09" in the zone.
  static std::string FormatDateTime(int64_t epochSeconds, int offsetSeconds);

  // A login on `today`: a new day counts once; the streak grows when the last login was the
  // day before and starts again at 1 otherwise. A day at or before the last login
  // changes nothing.
  static LoginCount CountLogin(const LoginCount& before, int64_t today);
};

}  // namespace gwnet
