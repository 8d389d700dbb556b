/*
 * Turns the paths in SimOptions into a game configuration, a tier list and a starting stock, then
 * derives the rules of single levels from that configuration. Load reads the three sources in this
 * order through ReadText and stops at the first failure, leaving the reason in error. RulesFor
 * reads no file, so Load has to succeed first. Standard input can be drained only once, so at most
 * one of the three paths can be "-".
 */
#include "sim/SimSetup.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "game/data/GameConfigManager.h"

#ifndef NIMBO_SOURCE_DIR
// Without a value from the build, the default tiers path is ./server/config/server-settings.json,
// relative to the working directory.
#define NIMBO_SOURCE_DIR "."
#endif

namespace NimboBlocks::sim {

namespace {

// "-" reads standard input (the console passes a configuration that is not saved yet).
bool ReadText(const std::string& path, std::string& text, std::string& error) {
  if (path == "-") {
    std::ostringstream s;
    s << std::cin.rdbuf();
    text = s.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'; give an existing file";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Appends to tiers without clearing it, so the caller empties it first. An empty list in the file
// is accepted and adds nothing.
bool ReadTiers(const std::string& path, std::vector<WithdrawTier>& tiers, std::string& error) {
  std::string text;
  if (!ReadText(path, text, error)) return false;
  std::string parseError;
  auto json = engine::ParseJson(text, &parseError);
  // The object check comes before the lookup, since indexing a number or a list by a key throws; a
  // missing key yields null, which is no array.
  if (!json || !json->is_object() || !(*json)["withdrawTiers"].is_array()) {
    error = "'" + path + "' holds no \"withdrawTiers\" list; give the server's settings file";
    return false;
  }
  for (const auto& item : (*json)["withdrawTiers"]) {
    // A missing or non-integer member counts as 0: both 2.5 and "5" give 0.
    auto number = [&](const char* name) -> int64_t {
      const auto it = item.find(name);
      return it != item.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
    };
    WithdrawTier t;
    t.id = int(number("id"));
    t.cash = number("cash");
    t.loginDayLimit = int(number("logindaylimit"));
    t.videoNumLimit = int(number("videonumlimit"));
    t.levelLimit = number("levellimit");
    t.countLimit = int(number("countlimit"));
    t.amountLimit = number("amountlimit");
    tiers.push_back(t);
  }
  return true;
}

}  // namespace

bool SimSetup::Load(const SimOptions& options, std::string& error) {
  // 1. The game configuration.
  configSource = options.configFile.empty() ? std::string(NIMBO_SOURCE_ASSETS) + "/settings/GameConfigDefault.json"
                                            : options.configFile;
  std::string text, readError;
  if (!ReadText(configSource, text, error)) return false;
  config = GameConfig{};
  if (!engine::FromJsonText(text, config, &readError)) {
    error = "the configuration '" + configSource + "' was refused: " + readError + "; fix that member";
    return false;
  }
  // 2. The withdrawal tiers.
  tiersSource = options.serverSettingsFile.empty() ? std::string(NIMBO_SOURCE_DIR) + "/server/config/server-settings.json"
                                                   : options.serverSettingsFile;
  tiers.clear();
  if (!ReadTiers(tiersSource, tiers, error)) return false;
  // 3. The starting stock.
  const std::string stockSource = options.userDefaultsFile.empty()
                                      ? std::string(NIMBO_SOURCE_ASSETS) + "/settings/UserDataDefault.json"
                                      : options.userDefaultsFile;
  if (!ReadText(stockSource, text, error)) return false;
  auto user = engine::ParseJson(text);
  if (!user || !user->is_object()) {
    error = "'" + stockSource + "' is not a JSON object; give the user defaults file";
    return false;
  }
  const char* names[3] = {"refresh", "bomb", "brush"};
  // The order of names fixes the slots, so bomb lands in startStock[1]; a missing name gives 0.
  for (int i = 0; i < 3; ++i) startStock[i] = user->value(names[i], 0);
  return true;
}

LevelRules SimSetup::RulesFor(int level, const SimOptions& options) const {
  LevelRules r;
  r.level = GameConfigManager::LevelConfigOf(config, level);
  // A target of 0 means the configuration sets none, so the level's default takes its place.
  if (r.level.targetScore == 0) r.level.targetScore = DefaultLevelTarget(level);
  const LevelSettlementConfig& end = config.levelSettlementConfig;
  // Filled by position: the three values must keep the order of the members of r.end.
  r.end = {end.rewardMax, end.unitScore, end.perfectReward};
  r.props = config.propConfig;
  r.useProps = options.props;
  r.thinkSeconds = options.thinkSeconds;
  return r;
}

}  // namespace NimboBlocks::sim
