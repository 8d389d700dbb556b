/*
 * Two tables share one mutex: live sessions by token, and failed sign-ins by name and by address.
 * The time is passed in by the caller, so nothing here reads a clock. The brake works only if a
 * caller asks WaitBeforeTry before checking a password and reports the outcome through Failed or
 * Succeeded; Open looks at neither.
 */
#include "admin/AdminSessions.h"

#include <sodium.h>

#include <algorithm>

namespace gwnet {

std::string AdminSessions::Open(const std::string& name, int64_t now) {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // Two hex digits a byte plus the closing zero: 65 characters hold a token of 64.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  std::lock_guard lock(_mutex);
  // expired sessions go when a new one opens, so the table stays as small as the live ones
  std::erase_if(_sessions, [now](const auto& entry) { return entry.second.second <= now; });
  _sessions[hex] = {name, now + _lifetime};
  return hex;
}

std::optional<std::string> AdminSessions::Check(const std::string& token, int64_t now) {
  std::lock_guard lock(_mutex);
  auto found = _sessions.find(token);
  if (found == _sessions.end()) return std::nullopt;
  // The end itself no longer counts: opened at 1000 with a lifetime of 600, a session passes at
  // 1599 and is erased at 1600.
  if (found->second.second <= now) {
    _sessions.erase(found);
    return std::nullopt;
  }
  return found->second.first;
}

void AdminSessions::Close(const std::string& token) {
  std::lock_guard lock(_mutex);
  _sessions.erase(token);
}

int64_t AdminSessions::WaitAfter(const Failures& failures, int64_t now) {
  if (failures.count < kFreeTries) return 0;
  // The third failure gives 1 << 1 = 2 s, the fourth 4 s, the eleventh 512 s; the twelfth would
  // give 1024 and is cut to 900. The inner limit of 20 keeps the shift in range however high the
  // count climbs.
  int64_t wait = std::min<int64_t>(kLongestWait, int64_t(1) << std::min(failures.count - kFreeTries + 1, 20));
  return std::max<int64_t>(0, failures.last + wait - now);
}

int64_t AdminSessions::WaitBeforeTry(const std::string& name, const std::string& address, int64_t now) {
  std::lock_guard lock(_mutex);
  int64_t wait = 0;
  // The prefixes keep a name and an address with the same text apart. The longer of the two waits
  // counts.
  for (const std::string& key : {"n:" + name, "a:" + address}) {
    auto found = _failures.find(key);
    if (found != _failures.end()) wait = std::max(wait, WaitAfter(found->second, now));
  }
  return wait;
}

void AdminSessions::Failed(const std::string& name, const std::string& address, int64_t now) {
  std::lock_guard lock(_mutex);
  // guesses from many names and addresses: counts whose longest wait has passed are forgotten
  if (_failures.size() > 10000) {
    std::erase_if(_failures, [now](const auto& entry) { return entry.second.last + kLongestWait <= now; });
  }
  for (const std::string& key : {"n:" + name, "a:" + address}) {
    Failures& failures = _failures[key];
    ++failures.count;
    failures.last = now;
  }
}

void AdminSessions::Succeeded(const std::string& name, const std::string& address) {
  std::lock_guard lock(_mutex);
  _failures.erase("n:" + name);
  _failures.erase("a:" + address);
}

}  // namespace gwnet
