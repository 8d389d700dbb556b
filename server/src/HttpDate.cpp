/*
 * Formats a time in UTC using only local buffers and constant tables, so threads may call it
 * concurrently.
 */
#include "HttpDate.h"

#include <cstdio>

namespace gwnet {

std::string HttpDate(std::time_t seconds) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // tm_mon counts from 0 and indexes its table directly; tm_year counts from 1900, so 94 prints
  // 1994.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace gwnet
