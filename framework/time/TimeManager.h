#pragma once
// TimeManager: the synchronised time of the game, with week and countdown arithmetic and the
// formatting of durations.
//
// Index: the synchronised time · calendar arithmetic · durations as text · Unix time · lifecycle
//
// Now() is a stored value, not a running clock. It is set to the device's local time by Init
// (TimeManager::Initialize() at start-up), then to the time read from the time server's Date
// header at the end of every poll (the device's local time when the poll fails), one second of
// real time apart; coming back from the background adds the time spent away. The server is the
// "TimeSetting" settings asset. Polls that fail are quiet: only a missing Date header is logged
// ("DATE is null"), once until a Date is read again.
//
// The frame loop must poll engine::HttpClient (a Network hook) for the polls to end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "framework/core/AutoSingleton.h"
#include "framework/time/DateTime.h"

namespace NimboFramework {

class TimeManager : public AutoSingleton<TimeManager> {
 public:
  // ---- the synchronised time ----
  static DateTime Now() { return now_; }
  static DateTime Today() { return now_.Date(); }
  // The device's own date today (midnight), not derived from Now.
  static DateTime GetToday();
  // Creates the singleton and calls Init: Now becomes the device's local time.
  static void Initialize();
  void Init() override;

  // ---- calendar arithmetic ----
  // The Monday of the week of Now (or of `someDate`), at the same time of day; Sunday ends the week.
  static DateTime GetMondayDate();
  static DateTime GetMondayDate(DateTime someDate);
  // The Sunday that ends that week, at the same time of day.
  static DateTime GetSundayDate();
  static DateTime GetSundayDate(DateTime someDate);
  // Whole seconds from Now until the local date-time written in `timeEndStr` (see
  // DateParser::General), truncated towards zero, never below 0. Empty gives 0; a text that is
  // not a date-time gives 0 and one log line.
  static int64_t GetLeftTime(std::string_view timeEndStr);

  // ---- durations as text (negative seconds count as 0) ----
  // "mm:ss" below an hour ("01:15"), "hh:mm:ss" from an hour on ("01:01:15").
  static std::string ConvertSecondsToHmsTimeString(int64_t s);
  // Always "hh:mm:ss" ("00:01:15").
  static std::string ConvertSecondsToHms(int64_t s);
  // Days, hours, minutes: with three or more "|"-separated pieces in `param` each follows its
  // number ("天|时|分": "01天02时03分"); an empty `param` gives "dd:hh:mm"; otherwise the whole of
  // `param` stands between the numbers ("-": "01-02-03").
  static std::string ConvertSecondsToDHM(int64_t s, std::string_view param = {});

  // ---- Unix time ----
  // The local date-time of a Unix time in milliseconds. A text that is not a whole number gives
  // the zero date-time and one log line.
  static DateTime GetTime(int64_t timestamp);
  static DateTime GetTime(std::string_view timestamp);
  // The device clock as Unix time in milliseconds, not derived from Now.
  static int64_t GetNowTimeStamp();

  // The time a poll result gives: the Date header's time, or `fallback` (see DateParser).
  static DateTime ServerTime(const engine::HttpResponse& response, DateTime fallback, bool& dateMissing);

 protected:
  void OnStart() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine PollLoop();

  static inline DateTime now_;
  std::optional<DateTime> _exitTime;  // device time when the application last went to the background
  bool paused_ = false;
  bool dateMissingLogged_ = false;
};

}  // namespace NimboFramework
