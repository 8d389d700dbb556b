// "login", "getPlayerData", "updatePlayerData", "bindWxOpenid" against the real server.
#include "ServerFixture.h"

namespace gwnet::test {
namespace {

// Drives the player actions through a running server and reads each effect back with
// "getPlayerData". Refusals are checked twice over: by their ec code, and by reading the player
// again to see that nothing changed. The codes seen here are 1 for a malformed request, 3 for an
// unknown player and 6 for a well-formed change that is not allowed.
class PlayerActionsTest : public ServerFixture {};

TEST_P(PlayerActionsTest, LoginCreatesKnowsAndReplacesPlayers) {
  int64_t first = NewPlayer();
  ASSERT_GT(first, 0);
  EXPECT_EQ(Call("login", first)["playerid"], first);

  int64_t second = NewPlayer();
  EXPECT_NE(second, first);

  // An id the server does not know is no error: the login succeeds with a different id, which the
  // client has to take over.
  Json unknown = Call("login", 987654);
  ASSERT_EQ(unknown["ec"], 0);
  EXPECT_NE(unknown["playerid"], 987654);
  EXPECT_NE(unknown["playerid"], first);
  EXPECT_NE(unknown["playerid"], second);

  Json data = PlayerData(first);
  EXPECT_EQ(data["loginday"], 1);
  EXPECT_EQ(data["continuousloginday"], 1);
}

TEST_P(PlayerActionsTest, LoginCountsCalendarDaysAndStreaks) {
  int64_t player = NewPlayer();
  const int64_t day = 86400;
  // shiftDays counts from the real present, not from the step before, while loginDay and streak
  // are running totals that carry over from step to step.
  struct Step {
    int64_t shiftDays;
    int64_t loginDay;
    int64_t streak;
  };
  // the next day continues the streak; a gap restarts it; a second login the same day counts nothing
  for (Step step : {Step{1, 2, 2}, Step{1, 2, 2}, Step{2, 3, 3}, Step{5, 4, 1}}) {
    // The player was created on day 0 with counts 1 and 1. Day 1 gives 2 and 2, its repeat changes
    // nothing, day 2 gives 3 and 3. Day 5 skips two days, so the total rises to 4 and the streak
    // falls back to 1.
    StopServer();
    StartServer({"--clock-shift", std::to_string(step.shiftDays * day)});
    ASSERT_EQ(Call("login", player)["playerid"], player);
    Json data = PlayerData(player);
    EXPECT_EQ(data["loginday"], step.loginDay) << "shift " << step.shiftDays;
    EXPECT_EQ(data["continuousloginday"], step.streak) << "shift " << step.shiftDays;
  }
}

TEST_P(PlayerActionsTest, GetPlayerDataAnswersTheFieldsAskedInTheirOrder) {
  int64_t player = NewPlayer();
  // The values all differ from a new player's defaults, so a field that is dropped or mixed up
  // with another shows in the comparison.
  Prepare(player, 125, 3, 4200, "oOPENID123456");
  Upload(player, "nickname", "小明");
  Upload(player, "avatarurl", "https://example.invalid/a.png");

  Json data = PlayerData(player);
  Json expected = {{"nickname", "小明"}, {"avatarurl", "https://example.invalid/a.png"}, {"totalcash", 125},
                   {"videonum", 3}, {"loginday", 1}, {"continuousloginday", 1}, {"totalpay", 0},
                   {"withdrawalrecord", {{"cash", {0, 0, 0}}}}, {"maxlevel", 4200}, {"openid", "oOPENID123456"}};
  EXPECT_EQ(data, expected);  // ordered_json: member order counts too

  // The two fields are asked in the reverse of their order in the full answer, so the answer must
  // follow the request. Comparing the text also rules out extra members.
  Json some = Call("getPlayerData", player, {{"info", R"(["maxlevel","nickname"])"}});
  ASSERT_EQ(some["ec"], 0);
  EXPECT_EQ(some["data"].dump(), R"({"maxlevel":4200,"nickname":"小明"})");
}

TEST_P(PlayerActionsTest, GetPlayerDataRefusesBadFieldListsAndUnknownPlayers) {
  int64_t player = NewPlayer();
  struct Case {
    const char* what;
    int64_t playerId;
    Json members;
    int ec;
  };
  // "info" must be a string that holds a JSON list of known field names; the same list sent as a
  // real array is refused. A well-formed list for a player who does not exist gives 3 instead of
  // 1.
  const Case cases[] = {
      {"info as a nested array", player, {{"info", Json::array({"nickname"})}}, 1},
      {"info missing", player, Json::object(), 1},
      {"info not JSON", player, {{"info", "[nickname"}}, 1},
      {"info an object", player, {{"info", R"({"nickname":1})"}}, 1},
      {"unknown field", player, {{"info", R"(["nickname","password"])"}}, 1},
      {"unknown player", player + 1000, {{"info", R"(["nickname"])"}}, 3},
      {"player 0", 0, {{"info", R"(["nickname"])"}}, 3},
  };
  for (const auto& c : cases) {
    Json answer = Call("getPlayerData", c.playerId, c.members);
    EXPECT_EQ(answer["ec"], c.ec) << c.what << ": " << answer.dump();
    EXPECT_TRUE(answer["status"].is_string() && !answer["status"].get<std::string>().empty()) << c.what;
    // One bad name refuses the whole request: with "nickname" and "password" asked together, not
    // even the nickname is returned.
    EXPECT_FALSE(answer.contains("data")) << c.what;
  }
}

TEST_P(PlayerActionsTest, BadUpdatesAreRefusedAndChangeNothing) {
  int64_t player = NewPlayer();
  // Every value starts above zero, so an update that wrongly wrote a default would be noticed as
  // well.
  Prepare(player, 40, 1, 300, "");
  Upload(player, "nickname", "before");
  Json before = PlayerData(player);
  struct Case {
    const char* what;
    Json members;
  };
  // An update carries either an event or an "info" string holding an object with exactly one
  // writable field. 18446744073709551615 is 2^64 - 1, which does not fit a signed 64-bit balance
  // and must not wrap to -1. "videonum" can be read but is raised only by its event.
  const Case cases[] = {
      {"negative cash", {{"info", R"({"totalcash":-5})"}}},
      {"fractional cash", {{"info", R"({"totalcash":1.5})"}}},
      {"cash as a string", {{"info", R"({"totalcash":"12"})"}}},
      {"cash beyond 64 bits", {{"info", R"({"totalcash":18446744073709551615})"}}},
      {"negative best score", {{"info", R"({"maxlevel":-1})"}}},
      {"unknown field", {{"info", R"({"videonum":99})"}}},
      {"two members", {{"info", R"({"totalcash":1,"maxlevel":2})"}}},
      {"empty object", {{"info", "{}"}}},
      {"an array", {{"info", "[1]"}}},
      {"not JSON", {{"info", "{totalcash:1}"}}},
      {"info as an object", {{"info", Json{{"totalcash", 1}}}}},
      {"nickname a number", {{"info", R"({"nickname":7})"}}},
      {"nickname too long", {{"info", Json{{"nickname", std::string(300, 'x')}}.dump()}}},
      {"unknown event", {{"event", "levelup"}}},
      {"event a number", {{"event", 1}}},
      {"neither info nor event", Json::object()},
  };
  for (const auto& c : cases) {
    Json answer = Call("updatePlayerData", player, c.members);
    EXPECT_EQ(answer["ec"], 1) << c.what << ": " << answer.dump();
    EXPECT_FALSE(answer.value("status", "").empty()) << c.what;
  }
  // One comparison after the loop covers all the cases, because a change made by any of them would
  // still be there.
  EXPECT_EQ(PlayerData(player), before);
  // These two updates are well formed, so the answer is 3 for the missing player and not 1.
  EXPECT_EQ(Call("updatePlayerData", player + 1000, {{"event", "videonum"}})["ec"], 3);
  EXPECT_EQ(Call("updatePlayerData", player + 1000, {{"info", R"({"maxlevel":5})"}})["ec"], 3);
}

TEST_P(PlayerActionsTest, BestScoreOnlyRisesAndVideosCount) {
  int64_t player = NewPlayer();
  Upload(player, "maxlevel", 500);
  // A lower score after a higher one must leave 500 standing.
  Upload(player, "maxlevel", 300);
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(Call("updatePlayerData", player, {{"event", "videonum"}})["ec"], 0);
  }
  Json data = PlayerData(player);
  EXPECT_EQ(data["maxlevel"], 500);
  EXPECT_EQ(data["videonum"], 4);
}

TEST_P(PlayerActionsTest, TextWithSqlInItIsStoredAsText) {
  int64_t player = NewPlayer();
  // Mixes quotes, a statement end, an SQL comment, both common placeholder styles, a backslash and
  // a format specifier. It must come back byte for byte, which fails if the text is ever pasted
  // into a statement or escaped twice.
  const std::string nasty = "Robert'); DROP TABLE players;-- \" ? $1 \\ %s";
  Upload(player, "nickname", nasty);
  Upload(player, "avatarurl", "x' OR '1'='1");
  ASSERT_EQ(Call("bindWxOpenid", player, {{"openid", "o' OR 1=1 --"}})["ec"], 0);
  Json data = PlayerData(player);
  EXPECT_EQ(data["nickname"], nasty);
  EXPECT_EQ(data["avatarurl"], "x' OR '1'='1");
  EXPECT_EQ(data["openid"], "o' OR 1=1 --");
  EXPECT_GT(NewPlayer(), player);  // the table is still there
}

TEST_P(PlayerActionsTest, BalanceChangesAreLedgeredAndBigJumpsRefused) {
  int64_t player = NewPlayer();
  Upload(player, "totalcash", 50);
  Upload(player, "totalcash", 80);
  Upload(player, "totalcash", 80);  // no change, no entry
  // From 80 to 100081 is a rise of 100001. It is refused with 6 and not cut down to a permitted
  // amount, so the balance stays at 80.
  Json jump = Call("updatePlayerData", player, {{"info", R"({"totalcash":100081})"}});
  EXPECT_EQ(jump["ec"], 6) << jump.dump();
  EXPECT_EQ(PlayerData(player)["totalcash"], 80);

  auto ledger = Command({"ledger", std::to_string(player)});
  ASSERT_EQ(ledger.exitCode, 0) << ledger.err;
  // The columns checked are the balance before, the balance after, the signed change and the
  // action that caused it. Each entry starts where the last one ended: 0 to 50, then 50 to 80.
  EXPECT_NE(ledger.out.find("\t0\t50\t+50\tupdatePlayerData"), std::string::npos) << ledger.out;
  EXPECT_NE(ledger.out.find("\t50\t80\t+30\tupdatePlayerData"), std::string::npos) << ledger.out;
  // Neither the repeated 80 nor the refused jump may add a line.
  EXPECT_EQ(std::count(ledger.out.begin(), ledger.out.end(), '\n'), 3) << ledger.out;  // header + 2
}

TEST_P(PlayerActionsTest, BindingAnOpenIdHeldByAnotherPlayerAnswersThatPlayer) {
  int64_t first = NewPlayer();
  int64_t second = NewPlayer();
  Json bound = Call("bindWxOpenid", first, {{"openid", "oWX_FIRST_0001"}});
  ASSERT_EQ(bound["ec"], 0);
  EXPECT_FALSE(bound.contains("oldPlayerid"));
  // Binding the same openid to the same player again is harmless and names no other player.
  EXPECT_FALSE(Call("bindWxOpenid", first, {{"openid", "oWX_FIRST_0001"}}).contains("oldPlayerid"));

  // An openid held by someone else still answers ec 0, so the caller must look for oldPlayerid to
  // learn that nothing was bound. The second player's openid stays empty.
  Json taken = Call("bindWxOpenid", second, {{"openid", "oWX_FIRST_0001"}});
  ASSERT_EQ(taken["ec"], 0);
  EXPECT_EQ(taken["oldPlayerid"], first);
  EXPECT_EQ(PlayerData(second)["openid"], "");

  // A player who already has an openid cannot change to another one, even if it is free.
  EXPECT_EQ(Call("bindWxOpenid", first, {{"openid", "oWX_OTHER"}})["ec"], 6);
  EXPECT_EQ(Call("bindWxOpenid", second, {{"openid", ""}})["ec"], 1);
  EXPECT_EQ(Call("bindWxOpenid", second, Json::object())["ec"], 1);
  EXPECT_EQ(Call("bindWxOpenid", second, {{"openid", 12}})["ec"], 1);
  EXPECT_EQ(Call("bindWxOpenid", second + 100, {{"openid", "oNEW"}})["ec"], 3);
  EXPECT_EQ(PlayerData(first)["openid"], "oWX_FIRST_0001");
}

// A TEST_P body runs only once its suite is instantiated, so this line is what runs the tests
// above, with the store as their parameter.
GWNET_INSTANTIATE_STORES(PlayerActionsTest);

}  // namespace
}  // namespace gwnet::test
