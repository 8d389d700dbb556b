#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace gwnet {

// Deadlines for every phase a client controls. A connection waits for its next request for
// at most `idle`, its headers must be complete within `headers` of the request line, and its
// body within `body` of the headers; a connection past its deadline is shut down, which the
// front then sees as a closed socket. Running an action and sending the answer have no
// deadline here (the front's own time-out for a silent socket still applies).
class ConnectionWatch {
public:
  enum class Phase : int { Idle, Headers, Body, Busy, ShutDown };

  struct Deadlines {
    int64_t idleMs = 30000;
    int64_t headersMs = 10000;
    int64_t bodyMs = 10000;
  };

  struct Connection {
    explicit Connection(int socket) : socket(socket) {}
    const int socket;
    std::atomic<int> phase{static_cast<int>(Phase::Idle)};
    std::atomic<int64_t> sinceMs{0};
  };

  explicit ConnectionWatch(Deadlines deadlines) : _deadlines(deadlines) {}

  // A new connection, in its idle phase from now. Close must be called before its socket is.
  Connection* Open(int socket);
  void Close(Connection* connection);
  // Moves a connection to a phase, its clock starting now. Lock-free.
  static void Enter(Connection* connection, Phase phase);

  // Shuts down every connection past its deadline; returns how many.
  size_t Sweep(int64_t nowMs);
  size_t Count();

  static int64_t NowMs();

private:
  Deadlines _deadlines;
  std::mutex _mutex;
  std::unordered_set<Connection*> _open;
};

}  // namespace gwnet
