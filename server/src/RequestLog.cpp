#include "RequestLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace gwnet {

std::string RequestLog::MaskOpenId(const std::string& openId) {
  return Sanitize(openId.substr(0, 3)) + "***";
}

std::string RequestLog::Sanitize(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, 40)) {
    out += (c > ' ' && c < 127) ? c : '?';
  }
  return out;
}

std::string RequestLog::Format(const Entry& entry) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.3f", entry.milliseconds);
  std::string line = "action=" + (entry.action.empty() ? std::string("-") : Sanitize(entry.action)) +
                     " player=" + std::to_string(entry.playerId) + " ec=" + std::to_string(entry.ec) +
                     " ms=" + duration;
  if (!entry.openId.empty()) {
    line += " openid=" + MaskOpenId(entry.openId);
  }
  return line;
}

void RequestLog::Write(const Entry& entry) { Write(Format(entry)); }

void RequestLog::Write(const std::string& line) {
  // one write() per line, so lines of concurrent requests never interleave
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  std::string text = stamp + line + "\n";
  ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

}  // namespace gwnet
