// The calendar value: validity, weekdays, text, Unix time in a time zone, and its JSON form.
#include <string>

#include "FrameworkTestSupport.h"
#include "framework/core/RecordText.h"
#include "framework/data/TimeValue.h"
#include "framework/time/DateParser.h"
#include "framework/time/DateTime.h"

using namespace NimboFramework;

namespace {

// Checks DateTime and DateParser against tables of inputs and expected values, and carries dates
// through RecordText inside a small record. Make, Parse and the DateParser functions answer with
// an optional, so a refused input is an ordinary table row that expects no value. Tests that
// convert between UTC and local time first fix the zone through ScopedTimeZone, since the results
// would otherwise depend on the machine. That zone is process-wide state, put back when the scoped
// object goes out of scope.
TEST(DateTimeTest, MakeAcceptsOnlyRealDatesAndTimes) {
  struct Case {
    int y, mo, d, h, mi, s;
    bool valid;
  };
  // The February rows cover the leap rule: 2024 divides by 4, 1900 divides by 100 but not by 400
  // and so has no 29th, and 2000 divides by 400 and has one. The other rows sit on or just past a
  // limit, such as hour 24, second 60 and year 0.
  const Case cases[] = {
      {2024, 2, 29, 0, 0, 0, true},   {2023, 2, 29, 0, 0, 0, false}, {1900, 2, 29, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, true},   {1, 1, 1, 0, 0, 0, true},      {9999, 12, 31, 23, 59, 59, true},
      {2024, 13, 1, 0, 0, 0, false},  {2024, 4, 31, 0, 0, 0, false}, {2024, 1, 1, 24, 0, 0, false},
      {2024, 1, 1, 0, 60, 0, false},  {2024, 1, 1, 0, 0, 60, false}, {0, 1, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
    std::optional<DateTime> t = DateTime::Make(c.y, c.mo, c.d, c.h, c.mi, c.s);
    // A mismatch ends the whole test here, so the rows after it are not tried.
    ASSERT_EQ(t.has_value(), c.valid);
    if (!t) continue;
    EXPECT_EQ(t->Year(), c.y);
    EXPECT_EQ(t->Month(), c.mo);
    EXPECT_EQ(t->Day(), c.d);
    EXPECT_EQ(t->Hour(), c.h);
    EXPECT_EQ(t->Minute(), c.mi);
    EXPECT_EQ(t->Second(), c.s);
  }
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  // The constructor cannot report bad fields: its result equals a genuine 0001-01-01. Code that
  // must tell the two apart has to go through Make.
  EXPECT_EQ(DateTime(2023, 2, 29), DateTime());  // out of range: the zero date-time
}

TEST(DateTimeTest, DayOfWeekCountsSundayAsZero) {
  struct Case {
    DateTime date;
    int dayOfWeek;
  };
  // The row at 23:59:59 shows that the time of day does not push a date into the next weekday.
  const Case cases[] = {
      {DateTime(2024, 1, 7), 0},  {DateTime(2024, 1, 1), 1},  {DateTime(1994, 11, 15), 2},
      {DateTime(2000, 2, 29), 2}, {DateTime(1, 1, 1), 1},     {DateTime(2024, 1, 6, 23, 59, 59), 6},
      {DateTime(1970, 1, 1), 4},  {DateTime(9999, 12, 31), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek) << c.date.ToString();
}

TEST(DateTimeTest, ArithmeticCrossesDaysMonthsAndYears) {
  EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 30).AddSeconds(45), DateTime(2024, 1, 1, 0, 0, 15));
  EXPECT_EQ(DateTime(2024, 3, 1).AddDays(-1), DateTime(2024, 2, 29));
  EXPECT_EQ(DateTime(2024, 1, 7, 12, 0, 0).Date(), DateTime(2024, 1, 7));
  // The sign follows the argument order: positive when the second date is the later one.
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(DateTime(2024, 1, 1), DateTime(2024, 1, 2)), 86400);
  EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(DateTime(2024, 1, 2), DateTime(2024, 1, 1)), -86400);
  // A quarter of a second is 2,500,000 ticks, which makes 10,000,000 ticks to the second.
  EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.25).FractionTicks(), 2'500'000);
}

TEST(DateTimeTest, TextFormReadsBackAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    std::optional<DateTime> parsed;
    const char* written;  // ToString of the parsed value; null when it is the text itself
  };
  // A fraction may be shorter than seven digits when read but is written with all seven, so ".25"
  // comes back as ".2500000", and a zero fraction is left out. A trailing Z is refused because
  // this form carries no zone; DateParser handles texts that do.
  const Case cases[] = {
      {"2024-01-07T12:00:00", DateTime(2024, 1, 7, 12, 0, 0), nullptr},
      {"0001-01-01T00:00:00", DateTime(), nullptr},
      {"2024-01-07T12:00:00.5000000", DateTime(2024, 1, 7, 12, 0, 0).AddSeconds(0.5), nullptr},
      {"2024-01-07T12:00:00.25", DateTime(2024, 1, 7, 12, 0, 0).AddSeconds(0.25), "2024-01-07T12:00:00.2500000"},
      {"2024-01-07", DateTime(2024, 1, 7), "2024-01-07T00:00:00"},
      {"2024-01-07 08:30", DateTime(2024, 1, 7, 8, 30, 0), "2024-01-07T08:30:00"},
      {"2024-1-7", std::nullopt, nullptr},
      {"2024-02-30", std::nullopt, nullptr},
      {"2024-01-07T25:00:00", std::nullopt, nullptr},
      {"2024-01-07T12:00:00Z", std::nullopt, nullptr},
      {"2024-01-07T12:00:00.", std::nullopt, nullptr},
      {"", std::nullopt, nullptr},
      {"yesterday", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<DateTime> parsed = DateTime::Parse(c.text);
    // Compares the optionals themselves, so a refused row passes only when Parse gives nothing.
    EXPECT_EQ(parsed, c.parsed);
    if (parsed) {
      EXPECT_EQ(parsed->ToString(), c.written ? c.written : c.text);
    }
  }
}

TEST(DateTimeTest, UnixTimeFollowsTheDeviceTimeZone) {
  // The sign in a POSIX TZ text is reversed: it is what must be added to local time to reach UTC,
  // so "-8" lies east of Greenwich.
  fwtest::ScopedTimeZone zone("CST-8");  // UTC+8 with no daylight saving
  const int64_t ms = 784887151000;       // 1994-11-15 08:12:31 UTC
  EXPECT_EQ(DateTime::LocalFromUnixMilliseconds(ms), DateTime(1994, 11, 15, 16, 12, 31));
  EXPECT_EQ(DateTime::LocalFromUnixMilliseconds(ms + 250).FractionTicks(), 2'500'000);
  // One millisecond before the epoch has to round down to the earlier second: local 08:00:00 less
  // 1 ms is 07:59:59 plus 0.999 s. Rounding toward zero would land in the wrong second.
  EXPECT_EQ(DateTime::LocalFromUnixMilliseconds(-1), DateTime(1970, 1, 1, 7, 59, 59).AddSeconds(0.999));
  EXPECT_DOUBLE_EQ(DateTime(1994, 11, 15, 16, 12, 31).ToUnixSeconds(), 784887151.0);
  // 20:00 UTC plus eight hours is 04:00 on the following day, so the date has to move as well.
  EXPECT_EQ(DateTime::LocalFromUtc(DateTime(1994, 11, 15, 20, 0, 0)), DateTime(1994, 11, 16, 4, 0, 0));
  // Replaces the zone while the first object is still alive. Destruction runs in reverse, so this
  // one restores "CST-8" and the first then restores the setting from before the test.
  fwtest::ScopedTimeZone west("EST5");  // UTC-5
  EXPECT_EQ(DateTime::LocalFromUnixMilliseconds(ms), DateTime(1994, 11, 15, 3, 12, 31));
}

// A record with a dated number, a dated flag and a list of dates. VisitFields is its only
// description for RecordText, so the names given there are the member names in the text and their
// order is the written order.
struct Daily {
  TimeValue<int> count;
  TimeValue<bool> flag;
  std::vector<DateTime> seen;
  template <class V>
  void VisitFields(V& v) {
    v("count", count);
    v("flag", flag);
    v("seen", seen);
  }
};

TEST(DateTimeTest, TimeValuesAndDatesAreStoredInTheirTextForm) {
  Daily fresh;
  EXPECT_EQ(fresh.count.key, DateTime());
  EXPECT_EQ(fresh.count.value, 0);
  EXPECT_FALSE(fresh.flag.value);
  // Compares the exact text, so a change in member order, spacing or the zero date's form fails
  // here.
  EXPECT_EQ(RecordText::Write(fresh),
            R"({"count":{"key":"0001-01-01T00:00:00","value":0},"flag":{"key":"0001-01-01T00:00:00","value":false},"seen":[]})");

  Daily d;
  d.count = {DateTime(2024, 1, 7), 3};
  d.flag = {DateTime(2024, 1, 8), true};
  d.seen = {DateTime(2024, 1, 7, 9, 30, 0)};
  Daily back;
  // Reads into a separate, fresh record, so the values checked below can only have come from the
  // text.
  ASSERT_TRUE(RecordText::Read(RecordText::Write(d), back));
  EXPECT_EQ(back.count, d.count);
  EXPECT_EQ(back.flag, d.flag);
  EXPECT_EQ(back.seen, d.seen);

  std::string error;
  Daily refused;
  // A date must be text: the number 20240107 is refused even though its digits look like one. The
  // error names the path to the member, and for a list the index too, as in "seen[0]".
  EXPECT_FALSE(RecordText::Read(R"({"count": {"key": 20240107, "value": 1}})", refused, &error));
  EXPECT_NE(error.find("count.key"), std::string::npos) << error;
  EXPECT_FALSE(RecordText::Read(R"({"seen": ["2024-13-01"]})", refused, &error));
  EXPECT_NE(error.find("seen[0]"), std::string::npos) << error;
}

// ---- DateParser ---------------------------------------------------------------------------------

TEST(DateParserTest, ServerDateReadsTheDateHeaderIntoLocalTime) {
  fwtest::ScopedTimeZone zone("CST-8");
  const DateTime instant(1994, 11, 15, 16, 12, 31);  // 08:12:31 UTC seen from UTC+8
  struct Case {
    const char* value;
    std::optional<DateTime> local;
  };
  // Rows with a zone are brought to UTC and then to local time: 03:12:31 at -05:00 is 08:12:31
  // UTC, which is 16:12:31 here. Letter case and extra spaces do not matter, but left-over words,
  // missing seconds or a wrong weekday refuse the whole text.
  const Case cases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", instant},
      {"Tue, 15 Nov 1994 16:12:31 +08:00", instant},
      {"Tue, 15 Nov 1994 16:12:31 +0800", instant},
      {"Tue, 15 Nov 1994 16:12:31 GMT+08:00", instant},
      {"Tue, 15 Nov 1994 08:12:31 +00:00", instant},
      {"Tue, 15 Nov 1994 03:12:31 -05:00", instant},
      {"tue, 15 nov 1994 08:12:31 gmt", instant},
      {"Tue,  15 Nov 1994 08:12:31 GMT ", instant},
      {"Tue, 15 Nov 1994 08:12:31 UTC", instant},
      {"1994-11-15T08:12:31Z", instant},
      {"1994-11-15 08:12:31", DateTime(1994, 11, 15, 8, 12, 31)},  // no zone: as it reads
      {"Tue, 15 Nov 1994 08:12:31", DateTime(1994, 11, 15, 8, 12, 31)},
      {"Wed, 15 Nov 1994 08:12:31 GMT", std::nullopt},  // the weekday disagrees
      {"Tue, 15 Nov 1994 08:12:31 GMT extra", std::nullopt},
      {"Tue, 15 Nov 1994 16:12:31 +08:00 later", std::nullopt},
      {"Tue, 31 Nov 1994 08:12:31 GMT", std::nullopt},
      {"Tue, 15 Nov 1994 08:12 GMT", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"not a date", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DateParser::ServerDate(c.value), c.local);
  }
}

TEST(DateParserTest, GeneralTextsTakeTheirZoneIntoAccount) {
  fwtest::ScopedTimeZone zone("CST-8");
  struct Case {
    const char* text;
    std::optional<DateTime> local;
  };
  // Looser than DateTime::Parse: slashes and one-digit months, days and hours are accepted. A text
  // with a zone is shifted, so 04:00Z becomes 12:00, while one without is taken as it reads. An
  // hour without minutes, or a date without a day, is refused.
  const Case cases[] = {
      {"2024-01-07 12:00:00", DateTime(2024, 1, 7, 12, 0, 0)},
      {"2024/1/7 9:05", DateTime(2024, 1, 7, 9, 5, 0)},
      {"2024-01-07T12:00:00.5", DateTime(2024, 1, 7, 12, 0, 0).AddSeconds(0.5)},
      {"2024-01-07", DateTime(2024, 1, 7)},
      {"2024-01-07T04:00:00Z", DateTime(2024, 1, 7, 12, 0, 0)},
      {"2024-01-07T12:00:00+08:00", DateTime(2024, 1, 7, 12, 0, 0)},
      {"2024-01-07 12:00:00 later", std::nullopt},
      {"2024-01-07 12", std::nullopt},
      {"2024-1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateParser::General(c.text), c.local);
  }
}

}  // namespace
