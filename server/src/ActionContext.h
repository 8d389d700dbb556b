#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "Calendar.h"
#include "ServerSettings.h"
#include "SqlDatabase.h"

namespace gwnet {

// What every action gets: the store, the settings, the request's envelope and members, and
// the moment the request arrived.
struct ActionContext {
  SqlDatabase& db;
  const ServerSettings& settings;
  int64_t now;                          // seconds since the epoch
  int64_t playerId;                     // from the envelope, 0 for none
  const nlohmann::ordered_json& body;   // the whole request object
  std::string openIdForLog;             // set by actions that carry an open id

  int64_t Today() const { return Calendar::DayNumber(now, settings.utcOffsetSeconds); }
  std::string NowText() const { return Calendar::FormatDateTime(now, settings.utcOffsetSeconds); }
};

}  // namespace gwnet
