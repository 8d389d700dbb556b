#pragma once
// DateParser: date-time texts from outside the program, read into local time.
//
// ServerDate reads the value of an HTTP Date header, by three rules in turn:
//   1. a value containing "+0": every "GMT" is removed and the rest must read
//      "ddd, dd MMM yyyy HH:mm:ss zzz" (English names, a signed offset such as +08:00 or +0800);
//      the instant is given in local time;
//   2. otherwise a value containing "GMT" (any case) must read "ddd, dd MMM yyyy HH:mm:ss GMT",
//      a UTC time, given in local time;
//   3. otherwise the value is read as a general date-time text (General).
// The weekday must agree with the date. None when the value cannot be read.
//
// General reads, after trimming spaces:
//   - "ddd, dd MMM yyyy HH:mm:ss" with no zone (taken as it reads), or with GMT, UTC, Z or an
//     offset (converted to local time);
//   - "yyyy-M-d" or "yyyy/M/d", optionally followed by 'T' or a space and "H:mm", "H:mm:ss" or
//     "H:mm:ss.fffffff", optionally followed by Z or an offset (converted to local time).
#include <optional>
#include <string_view>

#include "framework/time/DateTime.h"

namespace NimboFramework {

class DateParser {
 public:
  static std::optional<DateTime> ServerDate(std::string_view value);
  static std::optional<DateTime> General(std::string_view text);
};

}  // namespace NimboFramework
