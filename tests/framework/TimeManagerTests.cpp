// The time service: duration texts, week and countdown arithmetic, Unix time, and the polling of
// a loopback time server with its fallbacks, pauses and resumes.
#include <chrono>
#include <string>
#include <thread>

#include "FrameworkTestSupport.h"
#include "framework/time/TimeManager.h"
#include "framework/time/TimeSetting.h"

using namespace NimboFramework;
using engine::Engine;
using engine::WallClock;
using fwtest::LoopbackServer;

namespace {

// ---- texts and arithmetic -----------------------------------------------------------------------

TEST(TimeTextTest, CountdownTexts) {
  // The two forms differ in the hours: the first leaves them out below 3600 seconds, the second
  // always writes three parts.
  struct Case {
    int64_t seconds;
    const char* hmsTimeString;
    const char* hms;
  };
  // 3675 is 1 * 3600 + 1 * 60 + 15, so 01:01:15. Hours do not roll over into days, so 360000 gives
  // 100, and a negative count reads as zero.
  const Case cases[] = {
      {0, "00:00", "00:00:00"},          {75, "01:15", "00:01:15"},
      {3599, "59:59", "00:59:59"},       {3600, "01:00:00", "01:00:00"},
      {3675, "01:01:15", "01:01:15"},    {86399, "23:59:59", "23:59:59"},
      {360000, "100:00:00", "100:00:00"}, {-5, "00:00", "00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(TimeManager::ConvertSecondsToHmsTimeString(c.seconds), c.hmsTimeString);
    EXPECT_EQ(TimeManager::ConvertSecondsToHms(c.seconds), c.hms);
  }
}

TEST(TimeTextTest, DaysHoursMinutesTexts) {
  struct Case {
    int64_t seconds;
    const char* param;
    const char* text;
  };
  // 93780 is 86400 + 2 * 3600 + 3 * 60, so 1 day, 2 hours and 3 minutes. With three pieces each
  // follows its number; an empty param puts a colon between the numbers. Two digits are the least
  // width, not a limit, as 100 days shows.
  const Case cases[] = {
      {93780, "天|时|分", "01天02时03分"},
      {93789, "天|时|分", "01天02时03分"},  // seconds are dropped
      {93780, "d|h|m|s", "01d02h03m"},       // pieces past the third are not used
      {93780, "", "01:02:03"},
      {93780, "-", "01-02-03"},
      {93780, "天|时", "01天|时02天|时03"},  // fewer than three pieces: the whole param between
      {0, "天|时|分", "00天00时00分"},
      {100 * 86400, "", "100:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.param) + " " + std::to_string(c.seconds));
    EXPECT_EQ(TimeManager::ConvertSecondsToDHM(c.seconds, c.param), c.text);
  }
  EXPECT_EQ(TimeManager::ConvertSecondsToDHM(93780), "01:02:03");  // absent param
}

TEST(TimeTextTest, MondayAndSundayOfTheWeekKeepTheTimeOfDay) {
  struct Case {
    DateTime day;
    DateTime monday;
    DateTime sunday;
  };
  // Weeks run from Monday to Sunday. 7 January 2024 is a Sunday, so its Monday lies six days back
  // and not one day ahead. 2 March 2024 is a Saturday; five days back, through 29 February, is 26
  // February.
  const Case cases[] = {
      {DateTime(2024, 1, 7, 12, 0, 0), DateTime(2024, 1, 1, 12, 0, 0), DateTime(2024, 1, 7, 12, 0, 0)},
      {DateTime(2024, 1, 1), DateTime(2024, 1, 1), DateTime(2024, 1, 7)},
      {DateTime(2024, 1, 3, 8, 30, 0), DateTime(2024, 1, 1, 8, 30, 0), DateTime(2024, 1, 7, 8, 30, 0)},
      {DateTime(2024, 1, 6, 23, 59, 59), DateTime(2024, 1, 1, 23, 59, 59), DateTime(2024, 1, 7, 23, 59, 59)},
      {DateTime(2024, 3, 2), DateTime(2024, 2, 26), DateTime(2024, 3, 3)},  // across a leap day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.ToString());
    EXPECT_EQ(TimeManager::GetMondayDate(c.day), c.monday);
    EXPECT_EQ(TimeManager::GetSundayDate(c.day), c.sunday);
  }
}

TEST(TimeTextTest, UnixMillisecondsToLocalTime) {
  // In a POSIX zone text the sign is reversed: CST-8 is eight hours ahead of UTC. The expected
  // times are local, so they hold only while this zone is set.
  fwtest::ScopedTimeZone zone("CST-8");
  EXPECT_EQ(TimeManager::GetTime(int64_t{784887151000}), DateTime(1994, 11, 15, 16, 12, 31));
  EXPECT_EQ(TimeManager::GetTime("784887151000"), DateTime(1994, 11, 15, 16, 12, 31));
  EXPECT_EQ(TimeManager::GetTime(int64_t{0}), DateTime(1970, 1, 1, 8, 0, 0));
  // Spaces around the number and a leading plus are accepted.
  EXPECT_EQ(TimeManager::GetTime(" +784887151000 "), DateTime(1994, 11, 15, 16, 12, 31));
  // Times before 1970 work as well: one second before the epoch is 07:59:59 in this zone.
  EXPECT_EQ(TimeManager::GetTime("-1000"), DateTime(1970, 1, 1, 7, 59, 59));
  fwtest::LogCapture log;
  // Each bad text yields a default DateTime and one log line, five in all. The last one is made of
  // digits but is too large for 64 bits.
  for (const char* bad : {"", "12x", "1.5", "1 2", "99999999999999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(TimeManager::GetTime(std::string_view(bad)), DateTime());
  }
  EXPECT_EQ(log.Lines().size(), 5u);
}

// ---- the service --------------------------------------------------------------------------------

class TimeManagerTest : public fwtest::FrameworkTest {
 protected:
  // Writes to the shared settings; the tests call it before the first poll. An empty url means
  // that no server is asked.
  void UseServer(const std::string& url, double timeout = 5) {
    TimeSetting::Instance().url = url;
    TimeSetting::Instance().timeoutSeconds = timeout;
  }
  // Runs frames until `polls` requests have been answered and the last answer was applied.
  bool PollsDone(const LoopbackServer& server, int polls) {
    // The request count alone could be reached while the client still has a request in flight, so
    // both conditions are needed.
    return FramesUntil([&] { return server.Requests() >= polls && !engine::HttpClient::Instance().HasActive(); });
  }
  // Positive when b is the later of the two.
  static double SecondsFrom(DateTime a, DateTime b) { return DateTime::SecondsBetween(a, b); }
};

TEST_F(TimeManagerTest, InitializeSetsNowToTheDeviceTimeAndTodayIsItsDate) {
  TimeManager::Initialize();
  DateTime device = DateTime::DeviceNow();
  // The device clock is read a moment after Initialize stored its own reading, hence a tolerance
  // and not equality.
  EXPECT_LT(std::abs(SecondsFrom(TimeManager::Now(), device)), 1.0);
  EXPECT_EQ(TimeManager::Today(), TimeManager::Now().Date());
  EXPECT_EQ(TimeManager::GetToday(), device.Date());
  // Now is a stored value: the device clock moving on does not move it; GetToday follows the device.
  WallClock::AddOffset(86400);
  EXPECT_EQ(TimeManager::Today(), TimeManager::Now().Date());
  EXPECT_EQ(TimeManager::GetToday(), device.Date().AddDays(1));
  // The stamp is in milliseconds and follows the device clock, too: taken from the stored Now it
  // would be 86,400,000 off after the jump above.
  EXPECT_NEAR(static_cast<double>(TimeManager::GetNowTimeStamp()), WallClock::Now() * 1000, 50);
}

TEST_F(TimeManagerTest, GetLeftTimeCountsWholeSecondsFromNow) {
  TimeManager::Initialize();
  DateTime now = TimeManager::Now();
  struct Case {
    std::string end;
    int64_t left;
  };
  // The ends are built from the stored Now, which does not move during the test, so the time the
  // loop takes cannot change the results. Fractions are dropped: 90.7 leaves 90 and 0.5 leaves 0.
  const Case cases[] = {
      {now.AddSeconds(90.7).ToString(), 90},
      {now.AddSeconds(0.5).ToString(), 0},
      {now.AddSeconds(-30).ToString(), 0},  // already past
      {now.AddDays(1).ToString(), 86400},
      {"", 0},
  };
  fwtest::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    EXPECT_EQ(TimeManager::GetLeftTime(c.end), c.left);
  }
  // An empty end is a normal case and logs nothing, unlike the unreadable text below, which also
  // gives 0 but logs one line.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(TimeManager::GetLeftTime("next tuesday"), 0);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(TimeManagerTest, APollWithADateHeaderSetsNowToTheServerTime) {
  fwtest::ScopedTimeZone zone("CST-8");
  LoopbackServer server([](const std::string&) {
    // The header is in GMT and the zone is eight hours ahead, so 08:12:31 has to arrive in Now as
    // 16:12:31.
    return LoopbackServer::Answer(200, "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n", "<html>ignored</html>");
  });
  UseServer(server.Url());
  TimeManager::Initialize();
  EXPECT_EQ(server.Requests(), 0);  // the first poll starts on the first frame
  ASSERT_TRUE(PollsDone(server, 1));
  // The request being over does not yet mean that Now is set; one more frame lets the manager take
  // up the answer.
  Frame();
  EXPECT_EQ(TimeManager::Now(), DateTime(1994, 11, 15, 16, 12, 31));
  EXPECT_TRUE(server.Heads()[0].starts_with("GET / HTTP/1.1\r\n")) << server.Heads()[0];
}

TEST_F(TimeManagerTest, PollsRepeatOneSecondOfRealTimeApartEvenWithGameTimeStopped) {
  LoopbackServer server([](const std::string&) {
    return LoopbackServer::Answer(200, "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n");
  });
  UseServer(server.Url());
  TimeManager::Initialize();
  // Scaled time stands still from here on, so a wait measured in it would never end and the second
  // poll would not come.
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(PollsDone(server, 1));
  Frame();  // the answer is applied; the one-second wait begins
  // At sixty frames a second, 55 frames are about 0.92 s, just short of the next poll.
  Frames(55);
  // A request sent too early gets time to reach the server before the count is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.Requests(), 1);
  ASSERT_TRUE(PollsDone(server, 2));
  ASSERT_TRUE(PollsDone(server, 3));
}

TEST_F(TimeManagerTest, FailedPollsFallBackToTheDeviceClockQuietly) {
  struct Case {
    const char* what;
    std::string answer;  // empty: nobody listens
    double timeout;
    size_t logLines;
  };
  // Every row must end on the device clock. The first Date is readable but comes with status 500,
  // so it must not be used. Only an answer without the header is logged.
  const Case cases[] = {
      {"nobody listens", "", 5, 0},
      {"a server error, even with a Date", LoopbackServer::Answer(500, "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n"), 5, 0},
      {"an empty Date", LoopbackServer::Answer(200, "Date: \r\n"), 5, 0},
      {"an unreadable Date", LoopbackServer::Answer(200, "Date: soon\r\n"), 5, 0},
      {"no Date at all", LoopbackServer::Answer(200, ""), 5, 1},
      {"no answer within the time-out", "slow", 0.2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer = c.answer;
    // "slow" is a marker and not an answer: the handler then sleeps 0.6 s against a time-out of
    // 0.2 s, so its readable Date comes too late.
    LoopbackServer server([answer](const std::string&) {
      if (answer != "slow") return answer;
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
      return LoopbackServer::Answer(200, "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n");
    });
    // The local server exists in every row; for the empty answer the url points at a refusing port
    // instead.
    UseServer(c.answer.empty() ? "http://127.0.0.1:" + std::to_string(fwtest::RefusingPort()) + "/" : server.Url(),
              c.timeout);
    fwtest::LogCapture log;
    TimeManager::Initialize();
    // The device clock is moved on an hour: a fallback shows as Now following it.
    WallClock::AddOffset(3600);
    // After the jump Now is 3600 s behind the device, so the difference starts near -3600 and
    // passes -60 only once a fallback has set Now again. A Now taken from the 1994 header would be
    // decades behind and would run into the limit.
    ASSERT_TRUE(FramesUntil([] { return DateTime::SecondsBetween(DateTime::DeviceNow(), TimeManager::Now()) > -60; },
                            1.0 / 60, 10));
    // Three more polls: a missing Date is told once, not every second.
    double start = engine::Time::unscaledTime();
    // Steps of 0.1 s over 3.2 s leave room for three waits of one second.
    FramesUntil([&] { return engine::Time::unscaledTime() - start > 3.2; }, 0.1, 10);
    EXPECT_LT(std::abs(DateTime::SecondsBetween(DateTime::DeviceNow(), TimeManager::Now())), 60);
    EXPECT_EQ(log.Lines().size(), c.logLines);
    // The other two rows are left out: one never reaches this server, and the other gives up on
    // its requests.
    if (!c.answer.empty() && c.answer != "slow") {
      EXPECT_GE(server.Requests(), 3);
    }
    if (c.logLines) {
      EXPECT_EQ(log.Lines()[0], "DATE is null");
    }
    // Nothing may reach into the next row: open requests are cancelled before the engine shuts
    // down, then the singletons go, and the clock offset returns to 0. Otherwise the jumps would
    // add up from row to row.
    engine::HttpClient::Instance().CancelAll();
    Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    WallClock::AddOffset(-WallClock::Offset());
  }
}

TEST_F(TimeManagerTest, WithNoServerSetEveryPollTakesTheDeviceClock) {
  UseServer("");
  TimeManager::Initialize();
  Frame();
  WallClock::AddOffset(7200);
  // 61 frames of a sixtieth are just over one second, so a poll falls after the jump and brings
  // Now up by the two hours.
  Frames(61);
  EXPECT_LT(std::abs(DateTime::SecondsBetween(DateTime::DeviceNow(), TimeManager::Now())), 1.0);
  EXPECT_FALSE(engine::HttpClient::Instance().HasActive());
}

TEST_F(TimeManagerTest, ComingBackFromTheBackgroundAddsTheTimeAwayToNow) {
  UseServer("");
  TimeManager::Initialize();
  struct Case {
    const char* what;
    double away;
    double moved;
  };
  // A clock turned back gives a negative time away, which counts as 0: Now does not run backwards.
  const Case cases[] = {
      {"90 s away", 90, 90},
      {"the device clock turned back", -90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DateTime before = TimeManager::Now();
    // The order matters: pausing notes the departure, the offset stands for the time away, and
    // resuming adds the difference to Now.
    Engine::Instance().SetPaused(true);
    WallClock::AddOffset(c.away);
    Engine::Instance().SetPaused(false);
    EXPECT_NEAR(SecondsFrom(before, TimeManager::Now()), c.moved, 0.5);
  }
}

TEST_F(TimeManagerTest, AResumeWithoutARecordedDepartureLeavesNowAlone) {
  UseServer("");
  Engine::Instance().SetPaused(true);  // paused before the manager existed
  // Initialize runs while already paused, so the manager has not seen the departure and has
  // nothing to measure the resume against.
  TimeManager::Initialize();
  DateTime before = TimeManager::Now();
  Engine::Instance().SetPaused(false);
  EXPECT_NEAR(SecondsFrom(before, TimeManager::Now()), 0, 0.5);
}

TEST_F(TimeManagerTest, APollThatEndsInTheBackgroundStartsTheTimeAwayAfresh) {
  UseServer("");
  TimeManager::Initialize();
  Frame();
  Engine::Instance().SetPaused(true);
  WallClock::AddOffset(100);
  Frames(61);  // a poll ends while paused: Now is the device time, 100 s on
  DateTime polled = TimeManager::Now();
  WallClock::AddOffset(20);
  Engine::Instance().SetPaused(false);
  // The poll already brought in the first 100 s. Only the 20 s after it may be added on resume;
  // measured from the original departure they would be 120, with 100 counted twice.
  EXPECT_NEAR(SecondsFrom(polled, TimeManager::Now()), 20, 0.5);  // not 120
}

}  // namespace
