#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace gwnet {

// Signed-in operators and the brake on guessing. A session is a random token (the cookie's
// value) with its operator and its end; tokens live in memory only, so a restart signs
// everyone out. Failed sign-ins are counted per name and per client address: after three, each
// further try is refused until a wait that doubles with every failure (2 s, 4 s, ... 15 min)
// has passed, without the password being checked. Times are seconds on the server's clock.
class AdminSessions {
public:
  explicit AdminSessions(int64_t lifetimeSeconds) : _lifetime(lifetimeSeconds) {}

  // A new session for `name`: its token.
  std::string Open(const std::string& name, int64_t now);
  // The operator of a live session; nothing for an unknown or expired token.
  std::optional<std::string> Check(const std::string& token, int64_t now);
  void Close(const std::string& token);
  int64_t Lifetime() const { return _lifetime; }

  // Seconds to wait before `name` may try again from `address`; 0: it may try now.
  int64_t WaitBeforeTry(const std::string& name, const std::string& address, int64_t now);
  void Failed(const std::string& name, const std::string& address, int64_t now);
  void Succeeded(const std::string& name, const std::string& address);

private:
  struct Failures {
    int count = 0;
    int64_t last = 0;
  };
  static constexpr int kFreeTries = 3;
  static constexpr int64_t kLongestWait = 15 * 60;
  static int64_t WaitAfter(const Failures& failures, int64_t now);

  int64_t _lifetime;
  std::mutex _mutex;
  std::map<std::string, std::pair<std::string, int64_t>> _sessions;  // token -> operator, end
  std::map<std::string, Failures> _failures;                          // "n:NAME" / "a:ADDRESS"
};

}  // namespace gwnet
