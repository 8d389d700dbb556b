// Requests that are not well-formed get a clear answer and change nothing; health and logs.
#include <httplib.h>

#include "ServerFixture.h"

namespace gwnet::test {
namespace {

class BadInputTest : public ServerFixture {};

// Every refusal travels as HTTP 200 with the reason in "ec": 1 for a body or envelope that is
// malformed, 2 for a well-formed envelope whose action is unknown. The SQL text is a valid string,
// so it belongs to the second group.
TEST_P(BadInputTest, MalformedBodiesAndEnvelopesAreRefused) {
  struct Case {
    const char* what;
    std::string body;
    int ec;
  };
  const Json envelope = {{"action", "login"}, {"playerid", 0}, {"packagename", "p"}, {"version", 1}, {"channel", "c"}};
  // Both helpers change a copy of one valid login, so each envelope case differs from an
  // acceptable request in a single member.
  auto without = [&](const char* key) { Json copy = envelope; copy.erase(key); return copy.dump(); };
  auto with = [&](const char* key, const Json& value) { Json copy = envelope; copy[key] = value; return copy.dump(); };
  // The numbers sit on the edges: 2147483648 is 2^31, one past the largest signed 32-bit value,
  // and 9007199254740992 is 2^53 itself, so that value is already refused. The NUL case passes its
  // length 3, without which the string would end after "a".
  const Case cases[] = {
      {"not JSON", "action=login", 1},
      {"truncated JSON", R"({"action":"login")", 1},
      {"empty body", "", 1},
      {"an array", "[1,2]", 1},
      {"a string", "\"login\"", 1},
      {"no action", without("action"), 1},
      {"no playerid", without("playerid"), 1},
      {"no packagename", without("packagename"), 1},
      {"no version", without("version"), 1},
      {"no channel", without("channel"), 1},
      {"action a number", with("action", 3), 1},
      {"playerid text", with("playerid", "12"), 1},
      {"playerid fractional", with("playerid", 1.5), 1},
      {"playerid negative", with("playerid", -4), 1},
      {"version text", with("version", "1.0.0"), 1},
      {"version negative", with("version", -1), 1},
      {"version beyond 32 bits", with("version", 2147483648LL), 1},
      {"playerid beyond 2^53", with("playerid", 9007199254740992LL), 1},
      {"channel with a NUL", with("channel", std::string("a\0b", 3)), 1},
      {"action with a control character", with("action", "login\x01"), 1},
      {"unknown action", with("action", "dropTables"), 2},
      {"action with SQL", with("action", "login'; DELETE FROM players; --"), 2},
  };
  for (const auto& c : cases) {
    auto [status, body] = Post(c.body);
    EXPECT_EQ(status, 200) << c.what;
    // With exceptions off, an answer that is not JSON fails the assertion below with its text,
    // instead of throwing.
    Json answer = Json::parse(body, nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << c.what << ": " << body;
    EXPECT_EQ(answer["ec"], c.ec) << c.what << ": " << body;
    EXPECT_FALSE(answer.value("status", "").empty()) << c.what;
    EXPECT_FALSE(answer.contains("playerid")) << c.what;
  }
  // none of them created a player: the first real one gets the first id
  EXPECT_EQ(NewPlayer(), 1);
}

// The nickname alone is 5000 bytes, past the 4096-byte body limit. Unlike a malformed body this is
// answered with HTTP 413, though still with a JSON "ec" of 1, and the nickname must stay empty.
TEST_P(BadInputTest, OversizedBodiesAreRefusedBeforeTheyAreRead) {
  int64_t player = NewPlayer();
  // "info" is JSON text inside a string, not a nested object, hence the inner dump.
  Json request = {{"action", "updatePlayerData"}, {"playerid", player}, {"packagename", "p"}, {"version", 1},
                  {"channel", "c"}, {"info", Json{{"nickname", std::string(5000, 'n')}}.dump()}};
  auto [status, body] = Post(request.dump());
  EXPECT_EQ(status, 413);
  Json answer = Json::parse(body, nullptr, false);
  EXPECT_EQ(answer["ec"], 1) << body;
  EXPECT_EQ(PlayerData(player)["nickname"], "");
}

TEST_P(BadInputTest, HealthAndOtherAddresses) {
  httplib::Client client("127.0.0.1", _server->Port());
  auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->body, R"({"ok":true})");
  auto elsewhere = client.Post("/admin", "{}", "application/json");
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status, 404);
}

TEST_P(BadInputTest, ASecondServerOnATakenPortRefusesToStart) {
  std::string taken = "127.0.0.1:" + std::to_string(_server->Port());
  // The second process shares the database and settings but writes its own log; Start must report
  // the failed launch by throwing.
  EXPECT_THROW(ServerProcess::Start({"--listen", taken, "--db", _dbUrl, "--settings", _settingsPath},
                                    _dir + "/second.log"),
               std::runtime_error);
  EXPECT_EQ(Call("login", 0)["ec"], 0);  // the first one still answers
}

TEST_P(BadInputTest, RequestLogsNameTheActionAndMaskOpenIds) {
  int64_t player = NewPlayer();
  ASSERT_EQ(Call("bindWxOpenid", player, {{"openid", "oSECRET_OPENID_42"}})["ec"], 0);
  Call("withdraw", player, {{"openid", "oSECRET_OPENID_42"}, {"degree", 1}, {"type", "cash"}});
  // The server is stopped before its log is read, so the text checked is no longer growing.
  StopServer();
  std::string log = ServerLog();
  // The mask keeps three characters: "oSECRET_OPENID_42" becomes "oSE***", which no longer
  // contains "SECRET". The search covers the whole log, so a leak from either request fails it.
  EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
  EXPECT_NE(log.find("action=bindWxOpenid player=" + std::to_string(player) + " ec=0 ms="), std::string::npos) << log;
  EXPECT_NE(log.find("openid=oSE***"), std::string::npos) << log;
  // The unprepared player's withdrawal is refused with ec 4, which shows that refusals are logged
  // with their action and player too.
  EXPECT_NE(log.find("action=withdraw player=" + std::to_string(player) + " ec=4"), std::string::npos) << log;
}

GWNET_INSTANTIATE_STORES(BadInputTest);

}  // namespace
}  // namespace gwnet::test
