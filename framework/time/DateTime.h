#pragma once
// DateTime: a local calendar date-time, counted in 100-nanosecond ticks from 0001-01-01 00:00:00
// (proleptic Gregorian calendar, years 1 to 9999). The zero value is that first instant.
//
// Index: making · parts · arithmetic · the device clock and Unix time · text · JSON
//
// A DateTime carries no zone: it is the device's local time unless a function says UTC. The
// conversions to and from Unix time use the device's time zone (TZ).
// Its text, also its form in saved records, is "yyyy-MM-ddTHH:mm:ss", followed by ".fffffff"
// only when there is a fraction of a second.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Record.h"

namespace NimboFramework {

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  // ---- making ----
  constexpr DateTime() = default;
  // A valid date and time of day; anything out of range gives the zero date-time (use Make to
  // find out).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0, int64_t fractionTicks = 0);
  static constexpr DateTime FromTicks(int64_t ticks) { return DateTime(ticks, 0); }

  // ---- parts ----
  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int64_t FractionTicks() const { return ticks_ % kTicksPerSecond; }
  int DayOfWeek() const;  // 0 Sunday, 1 Monday, ... 6 Saturday
  DateTime Date() const { return FromTicks(ticks_ - ticks_ % kTicksPerDay); }  // midnight

  // ---- arithmetic ----
  DateTime AddTicks(int64_t ticks) const { return FromTicks(ticks_ + ticks); }
  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(int days) const { return AddTicks(days * kTicksPerDay); }
  // Seconds from `from` to `to` (negative when `to` is earlier).
  static double SecondsBetween(DateTime from, DateTime to);
  auto operator<=>(const DateTime&) const = default;

  // ---- the device clock and Unix time ----
  static DateTime DeviceNow();  // engine::WallClock, in local time
  static DateTime LocalFromUnixSeconds(double seconds);
  static DateTime LocalFromUnixMilliseconds(int64_t milliseconds);
  // A UTC calendar time as the same instant in local time.
  static DateTime LocalFromUtc(DateTime utc);
  double ToUnixSeconds() const;  // this local time as Unix time

  // ---- text ----
  std::string ToString() const;
  // Reads the text form (also with a space instead of 'T', a date alone, minutes without
  // seconds); nothing else is accepted.
  static std::optional<DateTime> Parse(std::string_view text);

 private:
  constexpr DateTime(int64_t ticks, int) : ticks_(ticks) {}
  int64_t ticks_ = 0;
};

// ---- JSON: a date-time is stored as its text ----
void WriteJsonValue(engine::Json& out, const DateTime& value);
bool ReadJsonValue(const engine::Json& in, DateTime& value, engine::JsonReadError& error);

}  // namespace NimboFramework
