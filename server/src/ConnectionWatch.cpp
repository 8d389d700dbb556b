/*
 * Keeps the set of open connections and shuts down those that stay too long in one phase. Open
 * adds a connection, Enter restarts its clock without the lock, Sweep compares its age with the
 * limit of its phase, and Close removes and frees it.
 */
#include "ConnectionWatch.h"

#include <sys/socket.h>

#include <chrono>

namespace gwnet {

int64_t ConnectionWatch::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

ConnectionWatch::Connection* ConnectionWatch::Open(int socket) {
  auto* connection = new Connection(socket);
  connection->sinceMs = NowMs();
  std::lock_guard lock(_mutex);
  _open.insert(connection);
  return connection;
}

void ConnectionWatch::Close(Connection* connection) {
  {
    std::lock_guard lock(_mutex);
    _open.erase(connection);
  }
  // Sweep walks the set under the same lock, so once the connection is erased no sweep can still
  // reach it.
  delete connection;
}

void ConnectionWatch::Enter(Connection* connection, Phase phase) {
  // The time is stored before the phase is released: a sweep that sees the new phase also sees a
  // clock at least as recent.
  connection->sinceMs.store(NowMs(), std::memory_order_relaxed);
  connection->phase.store(static_cast<int>(phase), std::memory_order_release);
}

size_t ConnectionWatch::Sweep(int64_t nowMs) {
  size_t closed = 0;
  // under the lock: a connection in the set has not had its socket closed yet
  std::lock_guard lock(_mutex);
  for (Connection* connection : _open) {
    int64_t limit = 0;
    switch (static_cast<Phase>(connection->phase.load(std::memory_order_acquire))) {
      case Phase::Idle: limit = _deadlines.idleMs; break;
      case Phase::Headers: limit = _deadlines.headersMs; break;
      case Phase::Body: limit = _deadlines.bodyMs; break;
      case Phase::Busy:
      case Phase::ShutDown: continue;
    }
    if (nowMs - connection->sinceMs.load(std::memory_order_relaxed) > limit) {
      ::shutdown(connection->socket, SHUT_RDWR);
      connection->phase.store(static_cast<int>(Phase::ShutDown), std::memory_order_release);
      ++closed;
    }
  }
  return closed;
}

size_t ConnectionWatch::Count() {
  std::lock_guard lock(_mutex);
  return _open.size();
}

}  // namespace gwnet
