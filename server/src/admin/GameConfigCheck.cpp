/*
 * Parses the text without exceptions, then lets the game's record reader judge its members; text
 * that fails to parse goes back through that reader for its message.
 */
#include "admin/GameConfigCheck.h"

#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "game/data/GameConfig.h"

namespace gwnet {

std::string GameConfigProblem(const std::string& text) {
  NimboBlocks::GameConfig config;
  std::string error;
  auto parsed = engine::Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    engine::FromJsonText(text, config, &error);  // the reader's own words for text that does not parse
    return error.empty() ? "the configuration is not JSON" : error;
  }
  if (!engine::FromJson(parsed, config, &error)) return error;
  // A non-object that the reader lets through is still refused here.
  return parsed.is_object() ? "" : "the configuration must be a JSON object";
}

}  // namespace gwnet
