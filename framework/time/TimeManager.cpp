/*
 * Keeps one shared time value, now_, from which the week dates and countdowns are worked out. An
 * endless poll, started in OnStart, asks the configured address, turns the answer into a time
 * through ServerTime and overwrites now_, with the device clock as the fallback. Between polls
 * now_ stands still, except that a return from the background moves it forward. The poll and the
 * pause handler share now_, paused_ and _exitTime. Until Init or a poll has stored something, now_
 * is the zero date-time.
 */
#include "framework/time/TimeManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/net/HttpAwait.h"
#include "engine/util/Log.h"
#include "framework/core/Debugger.h"
#include "framework/time/DateParser.h"
#include "framework/time/TimeSetting.h"

namespace NimboFramework {

namespace {

constexpr float kPollIntervalSeconds = 1.0f;  // real time between the end of a poll and the next

// Pads to at least two digits but never cuts: 7 gives "07", 100 hours give "100". The buffer holds
// the longest 64-bit value, 20 characters and the terminator.
std::string D2(int64_t n) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(n));
  return buffer;
}

// Empty pieces are kept, so "a||b" gives three, and a text without the separator gives one. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

// ---- the synchronised time --------------------------------------------------------------------

DateTime TimeManager::GetToday() { return DateTime::DeviceNow().Date(); }

void TimeManager::Initialize() {
  if (TimeManager* manager = TryInstance()) manager->Init();
}

void TimeManager::Init() { now_ = DateTime::DeviceNow(); }

// ---- calendar arithmetic ----------------------------------------------------------------------

DateTime TimeManager::GetMondayDate() { return GetMondayDate(now_); }

DateTime TimeManager::GetMondayDate(DateTime someDate) {
  // Sunday is 0 but closes the week, so it goes back six days; Wednesday (3) goes back 3 - 1 = 2.
  int day = someDate.DayOfWeek();
  return someDate.AddDays(day == 0 ? -6 : -(day - 1));
}

DateTime TimeManager::GetSundayDate() { return GetSundayDate(now_); }

DateTime TimeManager::GetSundayDate(DateTime someDate) {
  int day = someDate.DayOfWeek();
  return someDate.AddDays(day == 0 ? 0 : 7 - day);
}

int64_t TimeManager::GetLeftTime(std::string_view timeEndStr) {
  if (timeEndStr.empty()) return 0;
  std::optional<DateTime> end = DateParser::General(timeEndStr);
  if (!end) {
    engine::LogWarn("TimeManager: \"" + std::string(timeEndStr) + "\" is not a date-time; no time is left");
    return 0;
  }
  double seconds = DateTime::SecondsBetween(now_, *end);
  return seconds <= 0 ? 0 : static_cast<int64_t>(std::trunc(seconds));
}

// ---- durations as text ------------------------------------------------------------------------

std::string TimeManager::ConvertSecondsToHmsTimeString(int64_t s) {
  if (s < 0) s = 0;
  if (s < 3600) return D2(s % 3600 / 60) + ":" + D2(s % 60);
  return D2(s / 3600) + ":" + D2(s % 3600 / 60) + ":" + D2(s % 60);
}

std::string TimeManager::ConvertSecondsToHms(int64_t s) {
  if (s < 0) s = 0;
  return D2(s / 3600) + ":" + D2(s % 3600 / 60) + ":" + D2(s % 60);
}

std::string TimeManager::ConvertSecondsToDHM(int64_t s, std::string_view param) {
  if (s < 0) s = 0;
  // The seconds left over are dropped: 93784 is 1 day, 2 hours, 3 minutes and 4 seconds, and the 4
  // is not shown.
  int64_t days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60;
  std::vector<std::string_view> pieces = Split(param, '|');
  if (pieces.size() >= 3)
    return D2(days) + std::string(pieces[0]) + D2(hours) + std::string(pieces[1]) + D2(minutes) +
           std::string(pieces[2]);
  // Two pieces are not enough for labels, so "a|b" is used whole as the separator, bar included.
  if (param.empty()) return D2(days) + ":" + D2(hours) + ":" + D2(minutes);
  std::string between(param);
  return D2(days) + between + D2(hours) + between + D2(minutes);
}

// ---- Unix time --------------------------------------------------------------------------------

DateTime TimeManager::GetTime(int64_t timestamp) { return DateTime::LocalFromUnixMilliseconds(timestamp); }

DateTime TimeManager::GetTime(std::string_view timestamp) {
  // A whole number, with optional spaces around it and an optional sign.
  std::string_view digits = timestamp;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check rejects trailing characters such as "12x"; a number too large for 64 bits comes
  // back as an error.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    engine::LogWarn("TimeManager: \"" + std::string(timestamp) +
                    "\" is not a Unix time in milliseconds; the zero date-time is used");
    return DateTime();
  }
  return GetTime(value);
}

int64_t TimeManager::GetNowTimeStamp() {
  return static_cast<int64_t>(std::floor(engine::WallClock::Now() * 1000));
}

// ---- lifecycle --------------------------------------------------------------------------------

DateTime TimeManager::ServerTime(const engine::HttpResponse& response, DateTime fallback, bool& dateMissing) {
  dateMissing = false;
  if (!response.ok) return fallback;
  std::optional<std::string> date = response.Header("Date");
  if (!date) {
    // Set only for a successful answer without the header. A failed request or an unreadable date
    // also gives the fallback, but leaves this false.
    dateMissing = true;
    return fallback;
  }
  return DateParser::ServerDate(*date).value_or(fallback);
}

void TimeManager::OnStart() { StartRoutine(PollLoop()); }

engine::Routine TimeManager::PollLoop() {
  for (;;) {
    // The settings are read again in each round, so a changed address takes effect at the next
    // poll.
    std::string url = TimeSetting::Instance().url;
    double timeoutSeconds = TimeSetting::Instance().timeoutSeconds;
    DateTime polled;
    if (url.empty()) {
      polled = DateTime::DeviceNow();  // no time server: the device clock
    } else {
      // 1-2. A GET of the site's root, no body; wait for its end.
      engine::HttpResponse response = co_await engine::HttpGetAsync(url, timeoutSeconds);
      // 3. The Date header's time, or the device's local time.
      bool dateMissing = false;
      // The fallback clock is read after the wait, so a poll that timed out still stores the
      // present time, not the time it was sent.
      polled = ServerTime(response, DateTime::DeviceNow(), dateMissing);
      if (dateMissing && !dateMissingLogged_) Debugger::Log("DATE is null");
      // A failed request leaves the flag as it was; otherwise one failure between two answers
      // without a Date would cause the message to be logged again.
      if (response.ok) dateMissingLogged_ = dateMissing;
    }
    // 4. Store it. While in the background, the time away counts from here on.
    now_ = polled;
    // The value just stored already covers the time away so far; keeping the old departure would
    // add that stretch a second time on return.
    if (paused_) _exitTime = DateTime::DeviceNow();
    // 5-6. One second of real time, then again.
    co_await engine::WaitForSecondsRealtime(kPollIntervalSeconds);
  }
}

void TimeManager::OnApplicationPause(bool paused) {
  paused_ = paused;
  if (paused) {
    _exitTime = DateTime::DeviceNow();
    return;
  }
  // Back from the background: move Now on by the device time spent away (not when the clock
  // went back, nor without a recorded departure).
  if (!_exitTime) return;
  double away = DateTime::SecondsBetween(*_exitTime, DateTime::DeviceNow());
  // Cleared so that a second resume without a new departure adds nothing.
  _exitTime.reset();
  if (away > 0) now_ = now_.AddSeconds(away);
}

}  // namespace NimboFramework
