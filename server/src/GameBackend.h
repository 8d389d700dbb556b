#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "RequestLog.h"
#include "ServerSettings.h"
#include "SqlDatabase.h"

namespace gwnet {

// The protocol: one request body in, one answer body out. Checks the envelope, runs the
// action and turns every refusal into a non-zero `ec` with a `status` text. Keeps no state of
// its own between requests; everything lives in the store.
class GameBackend {
public:
  // `clockShiftSeconds` moves the server's clock (for trying out day and week changes).
  GameBackend(SqlDatabase& db, const ServerSettings& settings, int64_t clockShiftSeconds);

  // The answer to one request. With `mayWait` false (on an event loop) a request that has to
  // write answers nothing, having changed nothing: run it again where it may wait.
  std::optional<std::string> Handle(const std::string& body, RequestLog::Entry& log, bool mayWait);

private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
  int64_t _clockShift;
};

}  // namespace gwnet
