/*
 * Appends analytics calls to a JSON-lines file in the data folder, one object per line. Open must
 * come first, since it sets the path that Append writes to and counts the lines kept from earlier
 * runs.
 */
#include "app/standin/AnalyticsLog.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/core/WallClock.h"
#include "engine/json/Json.h"
#include "engine/util/Log.h"

namespace standin {

void AnalyticsLog::Open(const std::string& dataDir) {
  path_ = dataDir + "/analytics.jsonl";
  lines_ = 0;
  warned_ = false;
  // If there is no file yet, the loop ends at once and the count stays 0.
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) ++lines_;
}

std::string AnalyticsLog::IsoTime(double unixSeconds) {
  double whole = std::floor(unixSeconds);
  auto ms = static_cast<int>(std::lround((unixSeconds - whole) * 1000));
  // Rounding can reach a full second: a fraction of 0.9996 gives 1000 ms, which would print as
  // four digits, so it is carried over.
  if (ms == 1000) {
    whole += 1;
    ms = 0;
  }
  std::time_t t = static_cast<std::time_t>(whole);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

bool AnalyticsLog::Append(const std::string& method, const std::string& argument) {
  // 1. The line: the argument parsed, or its raw text flagged.
  engine::Json line = engine::Json::object();
  line["time"] = IsoTime(engine::WallClock::Now());
  line["method"] = method;
  if (auto parsed = engine::ParseJson(argument)) {
    line["data"] = std::move(*parsed);
  } else {
    line["raw"] = argument;
    line["invalid"] = true;
  }
  // 2. Appended and flushed at once, so that a crash loses nothing already reported.
  std::ofstream out(path_, std::ios::binary | std::ios::app);
  out << engine::DumpJson(line) << '\n';
  out.flush();
  // Tested after the flush because buffered output may fail only there; a failed open shows up
  // here too. The error is logged once per Open.
  if (!out) {
    if (!warned_)
      engine::LogError("stand-in: cannot append to the analytics log " + path_ +
                       "; analytics calls are not kept. Check that the data folder is writable");
    warned_ = true;
    return false;
  }
  ++lines_;
  return true;
}

}  // namespace standin
