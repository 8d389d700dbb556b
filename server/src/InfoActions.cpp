/*
 * Answers three requests with values the operator sets. The game configuration takes the longest
 * path: its file is read, parsed and checked against a table of member kinds before it enters the
 * answer, while the other two handlers fill the answer from settings already in memory. A failure
 * while loading reaches the client as a store failure without details.
 */
#include "InfoActions.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "ActionError.h"
#include "RequestLog.h"

namespace gwnet {

namespace {

using Json = nlohmann::ordered_json;
using Check = bool (Json::*)() const noexcept;

// The members the game reads, with their JSON kinds. A member of the wrong kind would make
// the game drop the whole configuration, so the file is refused instead.
const std::pair<const char*, Check> kMembers[] = {
    {"version", &Json::is_string},
    {"openComment", &Json::is_boolean},
    {"adCtrl", &Json::is_object},
    {"propConfig", &Json::is_object},
    {"commentReward", &Json::is_object},
    {"redConfig", &Json::is_object},
    {"levelSettlementConfig", &Json::is_object},
    {"levelConfigs", &Json::is_array},
    {"withdrawRule", &Json::is_string},
};

}  // namespace

Json InfoActions::LoadGameConfig(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("game configuration " + path + " cannot be read");
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseGameConfig(text.str(), "game configuration " + path);
}

Json InfoActions::ParseGameConfig(const std::string& text, const std::string& where) {
  // With exceptions turned off, malformed text yields a discarded value, which the next check
  // turns into the std::runtime_error that GetGameConfig catches. The library's own parse_error
  // does not derive from that type and would pass it by.
  Json config = Json::parse(text, nullptr, false);
  if (config.is_discarded() || !config.is_object()) {
    throw std::runtime_error(where + " is not a JSON object");
  }
  for (const auto& [name, check] : kMembers) {
    auto found = config.find(name);
    // An absent member passes, but one present as null fails, since null is none of the kinds in
    // the table.
    if (found != config.end() && !((*found).*check)()) {
      throw std::runtime_error(where + ": member '" + name + "' has the wrong type");
    }
  }
  return config;
}

void InfoActions::GetGameConfig(ActionContext& context, Json& answer) {
  try {
    answer["gameConfig"] = LoadGameConfig(context.settings.gameConfigPath);
  } catch (const std::runtime_error& error) {
    // The log line holds the path and the exact reason; the client gets only the general message.
    RequestLog::Write(std::string("error: ") + error.what());
    throw ActionError(kStoreFailure, "the game configuration is not available");
  }
}

void InfoActions::GetLate(ActionContext& context, Json& answer) {
  answer["late"] = context.settings.late;
  answer["realname"] = context.settings.realname;
}

void InfoActions::GetAdId(ActionContext& context, Json& answer) {
  answer["adid"] = Json::parse(context.settings.adidJson);
}

}  // namespace gwnet
