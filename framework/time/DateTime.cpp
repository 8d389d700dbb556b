/*
 * Keeps a date-time as one count of 100-nanosecond ticks from 0001-01-01 and derives every part
 * from it on demand. No zone is stored, so whether a value is UTC or local is for the caller to
 * know. Conversions to local time all end in LocalFromUnixSeconds, which asks the platform for the
 * zone rules, and ToUnixSeconds goes the other way. The text form written by ToString is the one
 * Parse reads back, and JSON uses this pair.
 */
#include "framework/time/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/WallClock.h"
#include "engine/json/Json.h"

namespace NimboFramework {

namespace {

// Links the two day counts: chrono counts from 1970-01-01, the ticks from 0001-01-01. 1970-01-02
// is day 1 there and day 719163 here.
constexpr int64_t kDaysFrom0001To1970 = 719162;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  using namespace std::chrono;
  // The date must be a real one, as chrono does not check it in this conversion; Make does so
  // before calling.
  return sys_days{year_month_day{year{static_cast<int>(y)}, month{m}, day{d}}}.time_since_epoch().count();
}

struct Civil {
  int year;
  int month;
  int day;
};

Civil CivilFromDays(int64_t z) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{z}}};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

// `month` must be 1 to 12, as it indexes the table. Century years are leap only when divisible by
// 400: 2000 is, 1900 is not.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Rounds down where plain division rounds towards zero: -1 / 1000 is 0, but this gives -1.
// Remainders taken from it are therefore never negative for a positive divisor, which the times
// before 1970 rely on.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

Civil CivilOf(int64_t ticks) {
  return CivilFromDays(FloorDiv(ticks, DateTime::kTicksPerDay) - kDaysFrom0001To1970);
}

int64_t TickOfDay(int64_t ticks) { return ticks - FloorDiv(ticks, DateTime::kTicksPerDay) * DateTime::kTicksPerDay; }

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, size_t& pos, size_t count, int& out) {
  // `pos` and `out` change only when all the digits are there.
  if (pos + count > text.size()) return false;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// ---- making -----------------------------------------------------------------------------------

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : ticks_(Make(year, month, day, hour, minute, second).value_or(DateTime()).ticks_) {}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int64_t fractionTicks) {
  // The month is tested before DaysInMonth is called; moving that call forward would index its
  // table with an unchecked month.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  if (fractionTicks < 0 || fractionTicks >= kTicksPerSecond) return std::nullopt;
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysFrom0001To1970;
  int64_t seconds = hour * 3600 + minute * 60 + second;
  return FromTicks(days * kTicksPerDay + seconds * kTicksPerSecond + fractionTicks);
}

// ---- parts ------------------------------------------------------------------------------------

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
int DateTime::Hour() const { return static_cast<int>(TickOfDay(ticks_) / (3600 * kTicksPerSecond)); }
// Whole minutes since midnight, less the full hours: 13:05 is minute 785, and 785 % 60 is 5.
int DateTime::Minute() const { return static_cast<int>(TickOfDay(ticks_) / (60 * kTicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TickOfDay(ticks_) / kTicksPerSecond % 60); }

int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  int64_t days = FloorDiv(ticks_, kTicksPerDay);
  // Day 0 is a Monday and must give 1, hence the + 1; Sunday is 0. The second modulo keeps day
  // counts below zero in range: day -2 gives -1, then 6, a Saturday.
  return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

// ---- arithmetic -------------------------------------------------------------------------------

DateTime DateTime::AddSeconds(double seconds) const {
  // Rounded to the nearest tick, since a double such as 0.1 is not exact and cutting it off could
  // lose one.
  return AddTicks(static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}

double DateTime::SecondsBetween(DateTime from, DateTime to) {
  // A plain difference of ticks, negative when `to` is the earlier; no zone or daylight-saving
  // change between the two is taken into account.
  return static_cast<double>(to.ticks_ - from.ticks_) / kTicksPerSecond;
}

// ---- the device clock and Unix time -----------------------------------------------------------

DateTime DateTime::DeviceNow() { return LocalFromUnixSeconds(engine::WallClock::Now()); }

DateTime DateTime::LocalFromUnixSeconds(double seconds) {
  // Rounding down keeps the fraction positive: -0.25 becomes second -1 plus 7500000 ticks.
  double whole = std::floor(seconds);
  auto fraction = static_cast<int64_t>(std::llround((seconds - whole) * kTicksPerSecond));
  // Rounding can yield a full second: 0.99999999 comes to 10000000 ticks. It is carried over,
  // because Make refuses such a fraction.
  if (fraction >= kTicksPerSecond) {
    whole += 1;
    fraction -= kTicksPerSecond;
  }
  std::time_t t = static_cast<std::time_t>(whole);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return DateTime();
  // The tm fields count years from 1900 and months from 0. A leap second reported as 60 is held at
  // 59, which Make accepts.
  auto made = Make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec > 59 ? 59 : local.tm_sec, fraction);
  return made.value_or(DateTime());
}

DateTime DateTime::LocalFromUnixMilliseconds(int64_t milliseconds) {
  int64_t whole = FloorDiv(milliseconds, 1000);
  DateTime local = LocalFromUnixSeconds(static_cast<double>(whole));
  // The milliseconds are added as whole ticks, 10000 each, so they never pass through a double.
  // For -1 the whole second is -1 and the remaining 999 ms add 9990000 ticks.
  return local.AddTicks((milliseconds - whole * 1000) * 10'000);
}

DateTime DateTime::LocalFromUtc(DateTime utc) {
  int64_t unixTicks = utc.ticks_ - kDaysFrom0001To1970 * kTicksPerDay;
  int64_t whole = FloorDiv(unixTicks, kTicksPerSecond);
  // Only whole seconds go through the double; for present-day times it could not hold seconds and
  // single ticks together exactly.
  return LocalFromUnixSeconds(static_cast<double>(whole)).AddTicks(unixTicks - whole * kTicksPerSecond);
}

double DateTime::ToUnixSeconds() const {
  std::tm local{};
  local.tm_year = Year() - 1900;
  local.tm_mon = Month() - 1;
  local.tm_mday = Day();
  local.tm_hour = Hour();
  local.tm_min = Minute();
  local.tm_sec = Second();
  // A negative value makes mktime work out for itself whether daylight saving applies. In the hour
  // repeated when it ends, one local reading stands for two instants, so the way back is not
  // unique.
  local.tm_isdst = -1;
  std::time_t t = std::mktime(&local);
  return static_cast<double>(t) + static_cast<double>(FractionTicks()) / kTicksPerSecond;
}

// ---- text -------------------------------------------------------------------------------------

std::string DateTime::ToString() const {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                Minute(), Second());
  std::string text = buffer;
  if (int64_t fraction = FractionTicks(); fraction != 0) {
    // Padded with leading zeros, because the place of each digit counts: 50000 ticks, 5 ms, must
    // read ".0050000".
    std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
    text += buffer;
  }
  return text;
}

// Stricter than DateParser::General: months, days and hours need two digits, and a zone or an
// eighth fraction digit makes the text unreadable.
std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // 1. The date: yyyy-MM-dd.
  size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
    return std::nullopt;
  if (pos == text.size()) return Make(year, month, day);
  // 2. The time of day: HH:mm, then :ss and a fraction of up to seven digits.
  if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
  ++pos;
  if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute))
    return std::nullopt;
  int64_t fraction = 0;
  if (pos < text.size()) {
    if (!Expect(text, pos, ':') || !Digits(text, pos, 2, second)) return std::nullopt;
    if (pos < text.size()) {
      if (!Expect(text, pos, '.')) return std::nullopt;
      size_t digits = 0;
      for (; pos < text.size() && digits < 7; ++pos, ++digits) {
        if (text[pos] < '0' || text[pos] > '9') return std::nullopt;
        fraction = fraction * 10 + (text[pos] - '0');
      }
      if (digits == 0 || pos != text.size()) return std::nullopt;
      // ".25" has been read as 25; five more zeros make it 2500000 ticks, a quarter of a second.
      for (; digits < 7; ++digits) fraction *= 10;
    }
  }
  return Make(year, month, day, hour, minute, second, fraction);
}

// ---- JSON -------------------------------------------------------------------------------------

void WriteJsonValue(engine::Json& out, const DateTime& value) { out = value.ToString(); }

bool ReadJsonValue(const engine::Json& in, DateTime& value, engine::JsonReadError& error) {
  if (!in.is_string()) return engine::json_detail::Refuse(in, "a date-time text", error);
  std::optional<DateTime> parsed = DateTime::Parse(in.get_ref<const std::string&>());
  if (!parsed) {
    error.message = "expected a date-time such as \"2024-01-07T12:00:00\", got \"" +
                    in.get_ref<const std::string&>() + "\"";
    return false;
  }
  // Assigned only after a successful parse, so a refused text leaves the caller's value as it was.
  value = *parsed;
  return true;
}

}  // namespace NimboFramework
