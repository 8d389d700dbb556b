#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServerProcess.h"

namespace gwnet::test {

using Json = nlohmann::ordered_json;

enum class StoreKind { Sqlite, Postgres };

// A real gwnet-server on a loopback port over a fresh store (a SQLite file in a mkdtemp
// folder, or a new database on the shared PostgreSQL cluster), with test settings.
class ServerFixture : public ::testing::TestWithParam<StoreKind> {
protected:
  void SetUp() override;
  void TearDown() override;

  // Posts an action with the envelope; `members` follow it.
  Json Call(const std::string& action, int64_t playerId, const Json& members = Json::object());
  // Posts a raw body; returns the HTTP status and body.
  std::pair<int, std::string> Post(const std::string& body, const std::string& path = "/");
  Json PlayerData(int64_t playerId);
  int64_t NewPlayer();
  // Balance, videos, best score and open id in one go.
  void Prepare(int64_t playerId, int64_t cash, int videos, int64_t bestScore, const std::string& openId);
  void Upload(int64_t playerId, const std::string& key, const Json& value);

  void StartServer(const std::vector<std::string>& extra = {});
  // Merges `changes` into the settings file and restarts the server on them.
  void ChangeSettings(const Json& changes);
  void StopServer(int signal = SIGTERM);
  ServerProcess::CommandResult Command(const std::vector<std::string>& args);
  std::string ServerLog() const;

  std::string _dir;
  std::string _dbUrl;
  std::string _settingsPath;
  std::string _gameConfigPath;
  std::unique_ptr<ServerProcess> _server;
};

// "Sqlite" or "Postgres": the case name suffix and what the test list prints for the parameter.
std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info);
void PrintTo(StoreKind kind, std::ostream* os);

}  // namespace gwnet::test

#define GWNET_INSTANTIATE_STORES(Fixture)                                                          \
  INSTANTIATE_TEST_SUITE_P(Sqlite, Fixture, ::testing::Values(::gwnet::test::StoreKind::Sqlite),       \
                           ::gwnet::test::StoreName);                                             \
  INSTANTIATE_TEST_SUITE_P(Postgres, Fixture, ::testing::Values(::gwnet::test::StoreKind::Postgres),   \
                           ::gwnet::test::StoreName)
