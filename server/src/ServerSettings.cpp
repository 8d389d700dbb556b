/*
 * Reads the settings file into a ServerSettings and throws at the first mistake, so a caller gets
 * either a fully read object or none. SettingsReader looks up members and checks their types,
 * while Load adds the ranges and the rules between members. Tiers, boards and bands keep the order
 * of the file. FindTier and FindRank return pointers into those vectors, valid only while the
 * settings object lives and its vectors are unchanged.
 */
#include "ServerSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Calendar.h"

namespace gwnet {

namespace {

using Json = nlohmann::ordered_json;

// Carries the file name so that every failure can name it. The `where` argument of its readers is
// the path to the enclosing element, such as "withdrawTiers[2].", and is empty at the top level.
class SettingsReader {
public:
  explicit SettingsReader(std::string file) : _file(std::move(file)) {}

  // [[noreturn]] tells the compiler that nothing runs after a failure, so the readers can use
  // `found` after their checks without another branch.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("settings " + _file + ": " + what);
  }

  // Passing nullopt as the fallback makes the member required. The fallback covers absence only: a
  // wrong type or a negative number fails even when there is one.
  int64_t Int(const Json& object, const char* key, const std::string& where, std::optional<int64_t> fallback) const {
    auto found = object.find(key);
    if (found == object.end()) {
      if (fallback) {
        return *fallback;
      }
      Fail(where + "'" + key + "' is missing");
    }
    // The type is tested first, because get<int64_t>() on a string would throw the library's own
    // error, without file or member name.
    if (!found->is_number_integer() || found->get<int64_t>() < 0) {
      Fail(where + "'" + key + "' must be a whole number, 0 or more");
    }
    return found->get<int64_t>();
  }

  std::string Text(const Json& object, const char* key, const std::string& where, std::optional<std::string> fallback) const {
    auto found = object.find(key);
    if (found == object.end()) {
      if (fallback) {
        return *fallback;
      }
      Fail(where + "'" + key + "' is missing");
    }
    if (!found->is_string()) {
      Fail(where + "'" + key + "' must be a string");
    }
    return found->get<std::string>();
  }

private:
  std::string _file;
};

}  // namespace

// Null when no tier has this id, so callers must test the result.
const WithdrawTier* ServerSettings::FindTier(int64_t id) const {
  for (const auto& tier : tiers) {
    if (tier.id == id) {
      return &tier;
    }
  }
  return nullptr;
}

// The match is exact, including case; null when there is no such board.
const RankBoard* ServerSettings::FindRank(const std::string& name) const {
  for (const auto& rank : ranks) {
    if (rank.name == name) {
      return &rank;
    }
  }
  return nullptr;
}

ServerSettings ServerSettings::Load(const std::string& path) {
  SettingsReader reader(path);
  // 1. read the file
  std::ifstream in(path);
  if (!in) {
    reader.Fail("cannot be read");
  }
  std::stringstream text;
  text << in.rdbuf();
  // Parsed without exceptions, so broken or empty text arrives as a discarded value and is
  // reported with the file name.
  Json root = Json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    reader.Fail("is not a JSON object");
  }
  ServerSettings settings;
  // 2. time zone, custom values, limits
  std::string zone = reader.Text(root, "timeZone", "", "+08:00");
  auto offset = Calendar::ParseOffset(zone);
  if (!offset) {
    reader.Fail("'timeZone' must be an offset such as \"+08:00\"");
  }
  settings.utcOffsetSeconds = *offset;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::filesystem::path gameConfig = reader.Text(root, "gameConfigFile", "", std::nullopt);
  // A relative path starts from the settings file's folder, not the working directory: "game.json"
  // named in conf/server.json becomes conf/game.json.
  settings.gameConfigPath = gameConfig.is_absolute() ? gameConfig.string() : (folder / gameConfig).string();
  settings.late = reader.Int(root, "late", "", 0);
  settings.realname = reader.Int(root, "realname", "", 0);
  // Kept as JSON text, so a string keeps its quotes; the default is likewise a quoted JSON string.
  settings.adidJson = root.contains("adid") ? root["adid"].dump() : "\"\"";
  settings.maxBodyBytes = static_cast<size_t>(reader.Int(root, "maxBodyBytes", "", 16 * 1024));
  if (settings.maxBodyBytes < 256) {
    reader.Fail("'maxBodyBytes' must be at least 256");
  }
  settings.maxCashIncrease = reader.Int(root, "maxCashIncreasePerUpdate", "", 0);
  // Ties a member's name to the field it fills and its inclusive range, so one loop can read and
  // check them all.
  struct Bounded {
    const char* key;
    int64_t* value;
    int64_t min, max;
  };
  // The field's present value serves as the fallback, so these defaults are set in the header
  // alone. The ranges differ at zero: a timeout of 0 is refused, while 0 for
  // maxConnectionsPerAddress is allowed and means no cap.
  for (const Bounded& member : {Bounded{"headerTimeoutSeconds", &settings.headerTimeoutSeconds, 1, 3600},
                                Bounded{"bodyTimeoutSeconds", &settings.bodyTimeoutSeconds, 1, 3600},
                                Bounded{"keepAliveTimeoutSeconds", &settings.keepAliveTimeoutSeconds, 1, 3600},
                                Bounded{"maxConnections", &settings.maxConnections, 1, 1000000},
                                Bounded{"maxConnectionsPerAddress", &settings.maxConnectionsPerAddress, 0, 1000000}}) {
    *member.value = reader.Int(root, member.key, "", *member.value);
    if (*member.value < member.min || *member.value > member.max) {
      reader.Fail("'" + std::string(member.key) + "' must be " + std::to_string(member.min) + " to " +
                  std::to_string(member.max));
    }
  }
  settings.sqliteSynchronous = reader.Text(root, "sqliteSynchronous", "", "FULL");
  if (settings.sqliteSynchronous != "FULL" && settings.sqliteSynchronous != "NORMAL") {
    reader.Fail("'sqliteSynchronous' must be \"FULL\" or \"NORMAL\"");
  }
  settings.rankRewardValidDays = reader.Int(root, "rankRewardValidDays", "", 7);
  // 3. withdrawal tiers, in the order the game lists them
  if (!root.contains("withdrawTiers") || !root["withdrawTiers"].is_array()) {
    reader.Fail("'withdrawTiers' must be an array");
  }
  std::set<int64_t> ids;
  for (const auto& item : root["withdrawTiers"]) {
    if (!item.is_object()) {
      reader.Fail("every element of 'withdrawTiers' must be an object");
    }
    WithdrawTier tier;
    // The number of tiers stored so far is the index of this one, since each earlier element was
    // either stored or ended the load. The third element is named "withdrawTiers[2].".
    std::string where = "withdrawTiers[" + std::to_string(settings.tiers.size()) + "].";
    tier.id = reader.Int(item, "id", where, std::nullopt);
    tier.cash = reader.Int(item, "cash", where, std::nullopt);
    tier.loginDayLimit = reader.Int(item, "logindaylimit", where, 0);
    tier.videoNumLimit = reader.Int(item, "videonumlimit", where, 0);
    tier.levelLimit = reader.Int(item, "levellimit", where, 0);
    // Unlike the other limits, this one defaults to 1: a tier that omits it allows one withdrawal
    // per player, and no limit takes an explicit 0.
    tier.countLimit = reader.Int(item, "countlimit", where, 1);
    tier.amountLimit = reader.Int(item, "amountlimit", where, 0);
    if (tier.cash <= 0) {
      reader.Fail(where + "'cash' must be more than 0");
    }
    // insert() reports false for an id already seen. FindTier stops at the first match, so a
    // second tier with that id could never be reached.
    if (!ids.insert(tier.id).second) {
      reader.Fail(where + "'id' repeats an earlier tier");
    }
    settings.tiers.push_back(tier);
  }
  // 4. weekly leaderboards and their reward bands
  if (root.contains("ranks")) {
    // The member may be absent, which leaves no boards, and FindRank then finds nothing.
    if (!root["ranks"].is_array()) {
      reader.Fail("'ranks' must be an array");
    }
    for (const auto& item : root["ranks"]) {
      std::string where = "ranks[" + std::to_string(settings.ranks.size()) + "].";
      if (!item.is_object()) {
        reader.Fail(where + " must be an object");
      }
      RankBoard board;
      board.name = reader.Text(item, "name", where, std::nullopt);
      if (item.contains("rewards")) {
        for (const auto& band : item["rewards"]) {
          RankReward reward;
          reward.degree = reader.Int(band, "degree", where + "rewards.", std::nullopt);
          reward.startIndex = reader.Int(band, "startIndex", where + "rewards.", std::nullopt);
          reward.endIndex = reader.Int(band, "endIndex", where + "rewards.", std::nullopt);
          reward.cash = reader.Int(band, "cash", where + "rewards.", std::nullopt);
          reward.title = reader.Text(band, "title", where + "rewards.", "");
          // Both ends belong to the band, so 1 to 1 is the winner alone. Starting at 1 or later
          // keeps rank 0, a player without a score, outside every band.
          if (reward.startIndex < 1 || reward.endIndex < reward.startIndex) {
            reader.Fail(where + "rewards: 'startIndex' must be 1 or more and not above 'endIndex'");
          }
          board.rewards.push_back(reward);
        }
      }
      settings.ranks.push_back(board);
    }
  }
  return settings;
}

}  // namespace gwnet
