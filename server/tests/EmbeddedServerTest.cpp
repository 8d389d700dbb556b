// The server embedded in another process: started on a free loopback port over a fresh
// SQLite file, answering with its clock in the Date header, and stopped by its owner.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "gwnet/EmbeddedServer.h"

namespace gwnet::test {
namespace {

using Json = nlohmann::ordered_json;

class EmbeddedServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/gwnet-embed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    _options.dbUrl = "sqlite:" + _dir + "/backend.db";
    _options.settingsPath = std::string(GWNET_CONFIG_DIR) + "/server-settings.json";
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  std::string _dir;
  EmbeddedServer::Options _options;
};

const std::regex kHttpDate(R"([A-Z][a-z]{2}, \d{2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} GMT)");

TEST_F(EmbeddedServerTest, ServesOnAFreePortWithItsClockUntilStopped) {
  std::string error;
  auto server = EmbeddedServer::Start(_options, &error);
  ASSERT_NE(server, nullptr) << error;
  ASSERT_GT(server->Port(), 0);
  httplib::Client client("127.0.0.1", server->Port());
  // 1. an action, a health check and an unknown address all answer with a Date
  Json login = {{"action", "login"}, {"playerid", 0}, {"packagename", "p"}, {"version", 1}, {"channel", "c"}};
  auto answer = client.Post("/", login.dump(), "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(Json::parse(answer->body).value("ec", -1), 0);
  EXPECT_GT(Json::parse(answer->body).value("playerid", 0), 0);
  for (const auto& reply : {std::move(answer), client.Get("/healthz"), client.Get("/nowhere")}) {
    ASSERT_TRUE(reply);
    EXPECT_TRUE(std::regex_match(reply->get_header_value("Date"), kHttpDate)) << reply->get_header_value("Date");
  }
  // 2. stopped, it answers no more, and a second Stop is harmless
  server->Stop();
  server->Stop();
  client.set_connection_timeout(1, 0);
  EXPECT_FALSE(client.Get("/healthz"));
  EXPECT_TRUE(std::filesystem::exists(_dir + "/backend.db"));
}

TEST_F(EmbeddedServerTest, ABrokenSetupIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    void (*spoil)(EmbeddedServer::Options&);
    const char* reason;
  } cases[] = {
      {"settings", [](EmbeddedServer::Options& o) { o.settingsPath = "/nonexistent/settings.json"; }, "settings"},
      {"store", [](EmbeddedServer::Options& o) { o.dbUrl = "sqlite:/nonexistent/dir/backend.db"; }, ""},
      {"address", [](EmbeddedServer::Options& o) { o.host = "203.0.113.1"; }, "cannot listen"},
  };
  for (const auto& c : cases) {
    auto options = _options;
    c.spoil(options);
    std::string error;
    EXPECT_EQ(EmbeddedServer::Start(options, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace gwnet::test
