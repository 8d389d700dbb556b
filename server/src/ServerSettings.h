#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gwnet {

// One withdrawal tier. Money in fen.
struct WithdrawTier {
  int64_t id = 0;
  int64_t cash = 0;
  int64_t loginDayLimit = 0;
  int64_t videoNumLimit = 0;
  int64_t levelLimit = 0;     // best-score threshold
  int64_t countLimit = 1;     // withdrawals of this tier per player; 0 = no limit
  int64_t amountLimit = 0;    // fen per player over all withdrawals of this tier; 0 = no limit
};

// One reward band of a weekly leaderboard: ranks startIndex..endIndex get `cash` fen.
struct RankReward {
  int64_t degree = 0;
  int64_t startIndex = 0;
  int64_t endIndex = 0;
  int64_t cash = 0;
  std::string title;
};

struct RankBoard {
  std::string name;
  std::vector<RankReward> rewards;
};

// The operator's settings file (JSON), read once at start. Paths inside it are relative to the
// file's own folder.
struct ServerSettings {
  int utcOffsetSeconds = 8 * 3600;
  std::string gameConfigPath;
  int64_t late = 0;
  int64_t realname = 0;
  std::string adidJson = "\"\"";          // any JSON value, kept as its text
  size_t maxBodyBytes = 16 * 1024;
  // connections: how long a client may take, and how many it may hold
  int64_t headerTimeoutSeconds = 10;      // from the request line to the end of the headers
  int64_t bodyTimeoutSeconds = 10;        // from the headers to the end of the body
  int64_t keepAliveTimeoutSeconds = 30;   // idle between requests (and silent at any point)
  int64_t maxConnections = 4096;
  int64_t maxConnectionsPerAddress = 256; // 0 = no cap
  int64_t maxCashIncrease = 0;            // largest balance rise one upload may make; 0 = any
  std::string sqliteSynchronous = "FULL";
  std::vector<WithdrawTier> tiers;
  std::vector<RankBoard> ranks;
  int64_t rankRewardValidDays = 7;

  const WithdrawTier* FindTier(int64_t id) const;
  const RankBoard* FindRank(const std::string& name) const;

  // Throws std::runtime_error naming the file and the member at fault.
  static ServerSettings Load(const std::string& path);
};

}  // namespace gwnet
