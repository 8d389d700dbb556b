#pragma once
#include <cstdint>
#include <string>

namespace gwnet {

// One line per request on standard error: time, action, player, result code, duration, and
// the open id masked to its first three characters. Lines are gathered in a buffer and
// written in one go when it fills, at every Flush (the front flushes four times a second) and
// when the program ends, so a busy server makes no system call per request for its log.
class RequestLog {
public:
  struct Entry {
    std::string action;
    int64_t playerId = 0;
    int ec = 0;
    double milliseconds = 0;
    std::string openId;  // empty when the request carries none
  };

  static std::string MaskOpenId(const std::string& openId);
  // Only printable ASCII survives, at most 40 characters; anything else becomes '?'.
  static std::string Sanitize(const std::string& text);
  static std::string Format(const Entry& entry);
  static void Write(const Entry& entry);
  static void Write(const std::string& line);
  static void Flush();
};

}  // namespace gwnet
