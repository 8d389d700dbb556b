#include "RequestLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace gwnet {

namespace {

constexpr size_t kFlushBytes = 32 * 1024;

// The lines not yet written; written out when the program ends.
class PendingLines {
public:
  ~PendingLines() { Flush(); }
  void Add(const std::string& text) {
    std::string full;
    {
      std::lock_guard lock(_mutex);
      _text += text;
      if (_text.size() < kFlushBytes) {
        return;
      }
      full.swap(_text);
    }
    WriteOut(full);
  }
  void Flush() {
    std::string all;
    {
      std::lock_guard lock(_mutex);
      all.swap(_text);
    }
    WriteOut(all);
  }

private:
  static void WriteOut(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
      if (written <= 0) {
        return;
      }
      done += static_cast<size_t>(written);
    }
  }
  std::mutex _mutex;
  std::string _text;
};

PendingLines& Pending() {
  static PendingLines pending;
  return pending;
}

}  // namespace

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
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  Pending().Add(stamp + line + "\n");
}

void RequestLog::Flush() { Pending().Flush(); }

}  // namespace gwnet
