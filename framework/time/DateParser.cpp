/*
 * Turns date texts into local DateTime values by moving a cursor over the text and giving nothing
 * as soon as a piece does not fit. ServerDate picks a rule from markers in the text and falls back
 * to General, which picks a grammar from the first character. Both grammars build the written time
 * through DateTime::Make, so impossible dates are refused there. A zone is applied last, by going
 * to UTC and from there to local time.
 */
#include "framework/time/DateParser.h"

#include <array>
#include <cctype>
#include <string>

namespace NimboFramework {

namespace {

// ---- reading helpers --------------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  // The '\0' given at the end matches no digit, space or expected character, so the reading loops
  // stop there without a bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  bool TakeSpaces() {  // at least one
    size_t start = pos_;
    while (Peek() == ' ') ++pos_;
    return pos_ > start;
  }
  // Between `min` and `max` digits.
  bool Number(size_t min, size_t max, int& out) {
    // Reading stops after `max` digits and leaves the rest: for a four-digit year, "20245-1-1"
    // gives 2024 and the caller then fails on the '5'. With too few digits the cursor has already
    // moved, so callers must give up rather than try another form.
    size_t count = 0;
    int value = 0;
    while (count < max && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (Peek() - '0');
      ++pos_;
      ++count;
    }
    if (count < min) return false;
    out = value;
    return true;
  }
  // One of `names` (three letters, any case); its index.
  template <size_t N>
  bool Name(const std::array<const char*, N>& names, int& out) {
    // Without three characters left, the comparison below would read past the end of the text.
    if (pos_ + 3 > text_.size()) return false;
    for (size_t i = 0; i < N; ++i) {
      bool same = true;
      for (size_t k = 0; k < 3; ++k)
        same = same && std::tolower(static_cast<unsigned char>(text_[pos_ + k])) ==
                           std::tolower(static_cast<unsigned char>(names[i][k]));
      if (same) {
        pos_ += 3;
        out = static_cast<int>(i);
        return true;
      }
    }
    return false;
  }
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// "ddd, dd MMM yyyy HH:mm:ss", the weekday agreeing with the date.
std::optional<DateTime> Rfc1123Head(Reader& r) {
  int weekday = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!r.Name(kWeekdays, weekday) || !r.Take(',') || !r.TakeSpaces()) return std::nullopt;
  if (!r.Number(1, 2, day) || !r.TakeSpaces() || !r.Name(kMonths, month) || !r.TakeSpaces()) return std::nullopt;
  if (!r.Number(4, 4, year) || !r.TakeSpaces()) return std::nullopt;
  if (!r.Number(2, 2, hour) || !r.Take(':') || !r.Number(2, 2, minute) || !r.Take(':') || !r.Number(2, 2, second))
    return std::nullopt;
  // Name gives an index from 0, so "Jan" is 0 and needs the + 1. The weekday needs no shift, since
  // both kWeekdays and DayOfWeek start at Sunday = 0.
  std::optional<DateTime> t = DateTime::Make(year, month + 1, day, hour, minute, second);
  if (!t || t->DayOfWeek() != weekday) return std::nullopt;
  return t;
}

// "+08:00", "-0530", "+08": the offset east of UTC in seconds.
std::optional<int> Offset(std::string_view text) {
  Reader r(text);
  int sign = r.Take('+') ? 1 : r.Take('-') ? -1 : 0;
  int hours = 0, minutes = 0;
  if (sign == 0 || !r.Number(2, 2, hours)) return std::nullopt;
  if (!r.AtEnd()) {
    // The colon is optional, so the result is ignored: "+05:30" and "+0530" both give 5 * 3600 +
    // 30 * 60 = 19800. Once anything follows the hours, two minute digits must end the text.
    r.Take(':');
    if (!r.Number(2, 2, minutes) || !r.AtEnd()) return std::nullopt;
  }
  if (hours > 14 || minutes > 59) return std::nullopt;
  return sign * (hours * 3600 + minutes * 60);
}

// A time written with a zone: the same instant in local time.
DateTime AtOffset(DateTime written, int offsetSeconds) {
  // The offset is subtracted to reach UTC: 12:00 written at +08:00 is 04:00 UTC, which is then
  // turned into local time.
  return DateTime::LocalFromUtc(written.AddSeconds(-offsetSeconds));
}

// What follows a date-time: nothing (as it reads), a UTC name, or an offset.
std::optional<DateTime> WithZone(DateTime written, std::string_view zone) {
  zone = Trim(zone);
  // With no zone the time is returned unconverted, while unknown trailing text refuses the whole
  // value instead of being ignored.
  if (zone.empty()) return written;
  if (EqualsNoCase(zone, "GMT") || EqualsNoCase(zone, "UTC") || EqualsNoCase(zone, "Z"))
    return DateTime::LocalFromUtc(written);
  if (std::optional<int> offset = Offset(zone)) return AtOffset(written, *offset);
  return std::nullopt;
}

// "yyyy-M-d[(T| )H:mm[:ss[.f]]][zone]"
std::optional<DateTime> IsoLike(std::string_view text) {
  Reader r(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!r.Number(4, 4, year)) return std::nullopt;
  // The first separator is remembered and demanded again, so "2024/1/7" is read but "2024-1/7" is
  // not.
  char separator = r.Peek();
  if (separator != '-' && separator != '/') return std::nullopt;
  r.Take(separator);
  if (!r.Number(1, 2, month) || !r.Take(separator) || !r.Number(1, 2, day)) return std::nullopt;
  int64_t fraction = 0;
  // After a 'T' or a space a time of day must follow. Anything else is left for WithZone, so
  // "2024-01-07Z" is midnight UTC.
  if (!r.AtEnd() && (r.Peek() == 'T' || r.Peek() == ' ')) {
    if (!r.Take('T')) r.TakeSpaces();
    if (!r.Number(1, 2, hour) || !r.Take(':') || !r.Number(2, 2, minute)) return std::nullopt;
    if (r.Take(':')) {
      if (!r.Number(2, 2, second)) return std::nullopt;
      if (r.Take('.')) {
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(r.Peek()))) {
          int d = 0;
          r.Number(1, 1, d);
          // Digits past the seventh are read but dropped, which cuts the value off at one tick;
          // left unread, they would be taken for a zone and refused.
          if (digits < 7) {
            fraction = fraction * 10 + d;
            ++digits;
          }
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions to ticks: ".5" gives 5, then six more zeros make 5000000, half a
        // second.
        for (; digits < 7; ++digits) fraction *= 10;
      }
    }
  }
  std::optional<DateTime> t = DateTime::Make(year, month, day, hour, minute, second, fraction);
  if (!t) return std::nullopt;
  return WithZone(*t, r.Rest());
}

}  // namespace

std::optional<DateTime> DateParser::ServerDate(std::string_view value) {
  std::string text(value);
  // 1. An offset: drop every "GMT", then "ddd, dd MMM yyyy HH:mm:ss zzz".
  if (text.find("+0") != std::string::npos) {
    // "12:00:00 GMT+08:00" becomes "12:00:00 +08:00" here. All erasing must be done before the
    // Reader is made, since it only views `text`; the Trim then removes a space left by a trailing
    // "GMT", which Offset would refuse.
    for (size_t at; (at = text.find("GMT")) != std::string::npos;) text.erase(at, 3);
    Reader r(Trim(text));
    std::optional<DateTime> written = Rfc1123Head(r);
    if (!written || !r.TakeSpaces()) return std::nullopt;
    std::optional<int> offset = Offset(r.Rest());
    if (!offset) return std::nullopt;
    return AtOffset(*written, *offset);
  }
  // 2. GMT: "ddd, dd MMM yyyy HH:mm:ss GMT".
  std::string upper = text;
  // The upper-case copy serves only the search; the original text is parsed, by helpers that
  // ignore case themselves.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.find("GMT") != std::string::npos) {
    Reader r(Trim(text));
    std::optional<DateTime> written = Rfc1123Head(r);
    if (!written || !r.TakeSpaces() || !EqualsNoCase(r.Rest(), "GMT")) return std::nullopt;
    return DateTime::LocalFromUtc(*written);
  }
  // 3. Anything else.
  return General(text);
}

std::optional<DateTime> DateParser::General(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (std::isalpha(static_cast<unsigned char>(text.front()))) {
    Reader r(text);
    std::optional<DateTime> written = Rfc1123Head(r);
    if (!written) return std::nullopt;
    return WithZone(*written, r.Rest());
  }
  return IsoLike(text);
}

}  // namespace NimboFramework
