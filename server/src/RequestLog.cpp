/*
 * Stamps log lines with UTC time and gathers them in one buffer that all threads share. An entry
 * passes through Format, then Write, then PendingLines::Add, and reaches standard error when the
 * buffer fills, on Flush or at program end. Format cleans the action and open id, so neither can
 * add a space or line break; Write(const std::string&) takes its line as it is.
 */
#include "RequestLog.h"

#include <unistd.h>

#include <algorithm>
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
      // The full text is swapped out under the lock but written after it is released, so other
      // threads can keep adding lines during a slow write.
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
    // write() may take only part of the text, so the loop goes on from the first byte not yet
    // written.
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
  // Built on first use, even by several threads at once; its destructor at program end does the
  // last flush.
  static PendingLines pending;
  return pending;
}

}  // namespace

std::string RequestLog::MaskOpenId(const std::string& openId) {
  return Sanitize(openId.substr(0, 3)) + "***";
}

std::string RequestLog::Sanitize(const std::string& text) {
  // Starts as all '?' and copies over only the characters that pass. A space does not pass either,
  // so a value stays one word in the line.
  std::string out(std::min<size_t>(text.size(), 40), '?');
  for (size_t i = 0; i < out.size(); ++i) {
    if (text[i] > ' ' && text[i] < 127) out[i] = text[i];
  }
  return out;
}

std::string RequestLog::Format(const Entry& entry) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.3f", entry.milliseconds);
  std::string line;
  line.reserve(96);
  line += "action=";
  line += entry.action.empty() ? std::string("-") : Sanitize(entry.action);
  line += " player=";
  line += std::to_string(entry.playerId);
  line += " ec=";
  line += std::to_string(entry.ec);
  line += " ms=";
  line += duration;
  if (!entry.openId.empty()) {
    line += " openid=";
    line += MaskOpenId(entry.openId);
  }
  return line;
}

void RequestLog::Write(const Entry& entry) { Write(Format(entry)); }

void RequestLog::Write(const std::string& line) {
  // the time to the millisecond, its text up to the second made once a second on each thread
  thread_local std::time_t stampedSecond = -1;
  thread_local char secondText[32] = "";
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The initial -1 makes each thread format the time on its first line.
  if (seconds != stampedSecond) {
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::snprintf(secondText, sizeof secondText, "%04d-%02d-%02dT%02d:%02d:%02d.", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    stampedSecond = seconds;
  }
  std::string text;
  text.reserve(32 + line.size());
  text += secondText;
  // Three digits with leading zeros: 47 ms gives '0', '4', '7'.
  text += static_cast<char>('0' + millis / 100);
  text += static_cast<char>('0' + millis / 10 % 10);
  text += static_cast<char>('0' + millis % 10);
  text += "Z ";
  text += line;
  text += '\n';
  Pending().Add(text);
}

void RequestLog::Flush() { Pending().Flush(); }

}  // namespace gwnet
