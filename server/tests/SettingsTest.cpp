// The settings file, the operator's order moves, and the small pieces of text handling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "OrderReview.h"
#include "PostgresConnection.h"
#include "RequestLog.h"
#include "ServerProcess.h"
#include "ServerSettings.h"

namespace gwnet {
namespace {

// Gives each test its own temporary folder, removed afterwards, so settings files and databases
// written by one test cannot reach another.
class SettingsFile : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/gwnet-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }
  // The path is the same on every call, so a later text replaces the earlier one. The stream is
  // closed before the path is returned, so the reader sees the complete text.
  std::string Write(const std::string& text) {
    std::string path = _dir + "/settings.json";
    std::ofstream(path) << text;
    return path;
  }
  std::string _dir;
};

// Guards the shipped sample against drifting from the loader. The last path check expects the game
// configuration to be resolved to the settings file's own folder; the offset is in seconds, so
// +08:00 gives 28800.
TEST_F(SettingsFile, TheSampleSettingsLoad) {
  ServerSettings settings = ServerSettings::Load(std::string(GWNET_CONFIG_DIR) + "/server-settings.json");
  EXPECT_EQ(settings.utcOffsetSeconds, 8 * 3600);
  ASSERT_FALSE(settings.tiers.empty());
  EXPECT_EQ(settings.tiers[0].id, 1);
  EXPECT_EQ(settings.gameConfigPath, std::string(GWNET_CONFIG_DIR) + "/game-config.json");
  EXPECT_NE(settings.FindRank("weekScore"), nullptr);
}

TEST_F(SettingsFile, BrokenSettingsAreRefusedNamingTheMember) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each text breaks the settings in one way, and `mentions` is a part of the message that must
  // point to it. The tier with only an id must be reported with its index, as
  // withdrawTiers[0].'cash', so that an operator can find it in a long list.
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {R"({"withdrawTiers":[]})", "gameConfigFile"},
      {R"({"gameConfigFile":"g.json"})", "withdrawTiers"},
      {R"({"gameConfigFile":"g.json","timeZone":"Asia/Shanghai","withdrawTiers":[]})", "timeZone"},
      {R"({"gameConfigFile":"g.json","withdrawTiers":[{"id":1}]})", "withdrawTiers[0].'cash'"},
      {R"({"gameConfigFile":"g.json","withdrawTiers":[{"id":1,"cash":-3}]})", "'cash'"},
      {R"({"gameConfigFile":"g.json","withdrawTiers":[{"id":1,"cash":3},{"id":1,"cash":4}]})", "repeats"},
      {R"({"gameConfigFile":"g.json","withdrawTiers":[{"id":1,"cash":3,"countlimit":"1"}]})", "countlimit"},
      {R"({"gameConfigFile":"g.json","withdrawTiers":[],"maxBodyBytes":10})", "maxBodyBytes"},
  };
  for (const auto& c : cases) {
    std::string path = Write(c.text);
    try {
      ServerSettings::Load(path);
      // Does not leave the loop, so the remaining cases are still tried. An exception of a type
      // other than std::runtime_error is not caught here and fails the whole test.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
    }
  }
}

TEST_F(SettingsFile, TheServerDoesNotStartOnBrokenSettingsOrGameConfiguration) {
  // These settings are valid, even with an empty tier list, so the run gets as far as the game
  // configuration, where "levelConfigs" is an object of the wrong type.
  std::string settings = Write(R"({"gameConfigFile":"game-config.json","withdrawTiers":[]})");
  std::ofstream(_dir + "/game-config.json") << R"({"levelConfigs":{}})";
  // Run waits without a time limit, so a server that accepted this configuration and kept running
  // would hang the test instead of failing it.
  auto run = test::ServerProcess::Run({"--settings", settings, "--db", "sqlite:" + _dir + "/db"}, _dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("'levelConfigs' has the wrong type"), std::string::npos) << run.err;

  // The sample settings are used here so that the database address is the one thing wrong.
  auto noStore = test::ServerProcess::Run({"--settings", std::string(GWNET_CONFIG_DIR) + "/server-settings.json",
                                           "--db", "mysql://nowhere"}, _dir);
  EXPECT_EQ(noStore.exitCode, 1);
  EXPECT_NE(noStore.err.find("unknown database address"), std::string::npos) << noStore.err;
}

TEST(OrderReviewTest, OnlyTheseMovesAreAllowed) {
  // rows: from 0..6; columns: to 0..6
  const int allowed[7][7] = {
      {0, 1, 1, 0, 0, 0, 1},  // under review -> passed, failed, no real name
      {0, 0, 1, 1, 0, 0, 1},  // passed -> failed, paying, no real name
      {0, 0, 0, 0, 0, 0, 0},  // review failed: final
      {0, 0, 0, 0, 1, 1, 0},  // paying -> paid, payment failed
      {0, 0, 0, 0, 0, 0, 0},  // paid: final
      {0, 0, 1, 1, 0, 0, 1},  // payment failed -> refused, paying again, no real name
      {0, 0, 0, 0, 0, 0, 0},  // no real name: final
  };
  // Checks all 49 pairs, so a newly permitted move fails here until the table is changed too. For
  // example 1 -> 3 is allowed but 3 -> 1 is not, and the zero diagonal means that no state may
  // move to itself.
  for (int from = 0; from < 7; ++from) {
    for (int to = 0; to < 7; ++to) {
      EXPECT_EQ(OrderReview::IsAllowed(from, to), allowed[from][to] == 1) << from << " -> " << to;
    }
  }
  // The number is the column of the table above. "list" names no target state and must give an
  // empty optional rather than some default number.
  EXPECT_EQ(OrderReview::TargetOf("norealname"), 6);
  EXPECT_FALSE(OrderReview::TargetOf("list").has_value());
}

TEST(TextHandlingTest, OpenIdsAreMaskedAndLogTextIsPlain) {
  // The first three characters stay and three stars follow whatever the length, so a two-character
  // id is kept whole and the mask does not show how long the id was.
  EXPECT_EQ(RequestLog::MaskOpenId("oAbCdEfGh"), "oAb***");
  EXPECT_EQ(RequestLog::MaskOpenId("ab"), "ab***");
  // The space, the line break and the control byte each become one '?', which keeps an entry on
  // one line and its fields separable at spaces.
  EXPECT_EQ(RequestLog::Sanitize("a b\nc\x01"), "a?b?c?");
  RequestLog::Entry entry{"login", 7, 0, 1.25, "oSECRET"};
  // The entry holds the full id; Format does the masking itself, so callers need not. Milliseconds
  // are padded to three decimals.
  EXPECT_EQ(RequestLog::Format(entry), "action=login player=7 ec=0 ms=1.250 openid=oSE***");
}

TEST(TextHandlingTest, PlaceholdersAreNumberedOutsideQuotes) {
  // The quoted '?' is text: it stays as it is and uses up no number, so the placeholder after it
  // becomes $3, not $4.
  EXPECT_EQ(PostgresConnection::NumberPlaceholders("SELECT ? WHERE a = ? AND b = '?' OR c = ?"),
            "SELECT $1 WHERE a = $2 AND b = '?' OR c = $3");
}

}  // namespace
}  // namespace gwnet
