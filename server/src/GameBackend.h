#pragma once
#include <cstdint>
#include <exception>
#include <memory>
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

  // One request, parsed and its envelope checked, ready to run (once, or again).
  class Call;
  struct Parsed {
    std::optional<std::string> refusal;  // refused before its action: the answer
    std::shared_ptr<const Call> call;    // otherwise the action to run
    bool writes = false;                 // the action always writes: run it where writes may wait
  };
  // 1. The body parsed once, on whichever thread took it.
  Parsed Parse(const std::string& body, RequestLog::Entry& log) const;
  // 2. The action's answer. With `mayWait` false (on an event loop) an action that has to
  //    write answers nothing, having changed nothing: run it again where it may wait.
  std::optional<std::string> Run(const Call& call, RequestLog::Entry& log, bool mayWait) const;
  // The answer to a call whose write was not stored after all (its commit failed).
  std::string StoreFailed(const std::exception_ptr& error, RequestLog::Entry& log) const;

private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
  int64_t _clockShift;
};

}  // namespace gwnet
