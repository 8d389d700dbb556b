#include "admin/GameConfigCheck.h"

#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "game/data/GameConfig.h"

namespace gwnet {

std::string GameConfigProblem(const std::string& text) {
  NimboBlocks::GameConfig config;
  std::string error;
  if (!engine::FromJsonText(text, config, &error)) {
    return error.empty() ? "the configuration is not a JSON object" : error;
  }
  // the game reads any JSON value into a record; the server serves only an object
  auto parsed = engine::Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return "the configuration must be a JSON object";
  return "";
}

}  // namespace gwnet
