// "getWithdrawConfig", "withdraw", "withdrawRecord" and the operator's order review.
#include <atomic>
#include <regex>
#include <thread>

#include "ServerFixture.h"

namespace gwnet::test {
namespace {

// Holds the set-up the withdrawal tests share: ReadyPlayer makes a player whom tier 1 accepts, so
// that a refusal can be tied to what a test changes, and Withdraw sends a request with all three
// members present.
class WithdrawTest : public ServerFixture {
protected:
  // A player who meets every condition of tier 1 (30 fen: 1 day, 2 videos, best score 100).
  int64_t ReadyPlayer(int64_t cash, const std::string& openId) {
    int64_t player = NewPlayer();
    Prepare(player, cash, 2, 100, openId);
    return player;
  }
  Json Withdraw(int64_t player, const std::string& openId, const Json& degree, const Json& type = "cash") {
    return Call("withdraw", player, {{"openid", openId}, {"degree", degree}, {"type", type}});
  }
};

TEST_P(WithdrawTest, ConfigListsTiersInTheSettingsOrder) {
  Json answer = Call("getWithdrawConfig", 0);
  ASSERT_EQ(answer["ec"], 0);
  // The text is compared, so that the order of the tiers, 1, 3, 2, counts as well as their values.
  EXPECT_EQ(answer["withdrawConfig"].dump(),
            R"({"1":{"cash":30,"logindaylimit":1,"videonumlimit":2,"levellimit":100},)"
            R"("3":{"cash":50,"logindaylimit":1,"videonumlimit":0,"levellimit":0},)"
            R"("2":{"cash":100,"logindaylimit":2,"videonumlimit":0,"levellimit":0}})");
}

TEST_P(WithdrawTest, WithdrawalPaysOutMarksTheTierAndRecordsAnOrder) {
  int64_t player = ReadyPlayer(200, "oPLAYER_A_001");
  Json answer = Withdraw(player, "oPLAYER_A_001", 1);
  ASSERT_EQ(answer["ec"], 0) << answer.dump();
  EXPECT_EQ(answer["totalcash"], 170);
  EXPECT_EQ(answer["totalpay"], 30);

  Json data = PlayerData(player);
  EXPECT_EQ(data["totalcash"], 170);
  EXPECT_EQ(data["totalpay"], 30);
  // One slot for each of the three tiers; the withdrawal of tier 1 shows as the 1 in the first.
  EXPECT_EQ(data["withdrawalrecord"], (Json{{"cash", {1, 0, 0}}}));

  Json records = Call("withdrawRecord", player);
  ASSERT_EQ(records["ec"], 0);
  ASSERT_EQ(records["data"].size(), 1u);
  const Json& order = records["data"][0];
  EXPECT_EQ(order["orderid"], answer["orderid"]);
  EXPECT_EQ(order["status"], 0);
  EXPECT_EQ(order["cash"], 30);
  // Only the shape of the time is checked, since its value depends on when the test runs.
  // regex_match must cover the whole text, so a trailing fraction or zone would fail.
  EXPECT_TRUE(std::regex_match(order["insertTime"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
      << order.dump();

  // The ledger line holds the balance before and after, the signed change and the reason: 200 - 30
  // = 170. The order's id at its end ties the money to the record above.
  auto ledger = Command({"ledger", std::to_string(player)});
  EXPECT_NE(ledger.out.find("\t200\t170\t-30\twithdraw order " + order["orderid"].dump()), std::string::npos)
      << ledger.out;
  EXPECT_EQ(Call("withdrawRecord", NewPlayer())["data"], Json::array());
}

TEST_P(WithdrawTest, EachUnmetConditionIsRefusedWithItsStatusAndChangesNothing) {
  struct Case {
    const char* what;
    int64_t cash;
    int videos;
    int64_t bestScore;
    int64_t degree;
    int earlier;  // withdrawals of the same tier made first
    const char* status;
  };
  // Each row falls short in one respect, such as 99 of the 100 points or 29 of the 30 fen. The
  // last row has 400 left after two withdrawals of 50, so the balance cannot be what stops the
  // third.
  const Case cases[] = {
      {"count limit", 500, 2, 100, 1, 1, "-1"},
      {"login days", 500, 2, 100, 2, 0, "-2"},
      {"videos", 500, 1, 100, 1, 0, "-3"},
      {"best score", 500, 2, 99, 1, 0, "-4"},
      {"balance", 29, 2, 100, 1, 0, "-5"},
      {"total amount", 500, 0, 0, 3, 2, "-6"},
  };
  for (const auto& c : cases) {
    int64_t player = NewPlayer();
    std::string openId = "oCASE_" + std::to_string(player);
    Prepare(player, c.cash, c.videos, c.bestScore, openId);
    for (int i = 0; i < c.earlier; ++i) {
      ASSERT_EQ(Withdraw(player, openId, c.degree)["ec"], 0) << c.what;
    }
    // Taken after the earlier withdrawals, which do change the player, so that the comparison
    // below covers the refused one alone.
    Json before = PlayerData(player);
    Json answer = Withdraw(player, openId, c.degree);
    EXPECT_EQ(answer["ec"], 4) << c.what << ": " << answer.dump();
    EXPECT_EQ(answer["status"], c.status) << c.what;
    EXPECT_EQ(PlayerData(player), before) << c.what;
    EXPECT_EQ(Call("withdrawRecord", player)["data"].size(), static_cast<size_t>(c.earlier)) << c.what;
  }
}

TEST_P(WithdrawTest, MalformedOrForeignWithdrawalsAreRefused) {
  int64_t player = ReadyPlayer(500, "oOWNER_0001");
  // Meets the same conditions as the first player but has an empty open id, so the refusal with 6
  // must come from the binding and not from the tier.
  int64_t unbound = ReadyPlayer(500, "");
  struct Case {
    const char* what;
    int64_t player;
    Json members;
    int ec;
  };
  // The number 1.0 equals 1 but is a floating-point value in JSON, so its row checks that the type
  // of `degree` counts too. The last row relies on no player having an id 100 above the first.
  const Case cases[] = {
      {"another open id", player, {{"openid", "oSOMEONE_ELSE"}, {"degree", 1}, {"type", "cash"}}, 6},
      {"no open id bound", unbound, {{"openid", "oOWNER_0001"}, {"degree", 1}, {"type", "cash"}}, 6},
      {"unknown tier", player, {{"openid", "oOWNER_0001"}, {"degree", 99}, {"type", "cash"}}, 1},
      {"tier as text", player, {{"openid", "oOWNER_0001"}, {"degree", "1"}, {"type", "cash"}}, 1},
      {"tier fractional", player, {{"openid", "oOWNER_0001"}, {"degree", 1.0}, {"type", "cash"}}, 1},
      {"other type", player, {{"openid", "oOWNER_0001"}, {"degree", 1}, {"type", "coin"}}, 1},
      {"type missing", player, {{"openid", "oOWNER_0001"}, {"degree", 1}}, 1},
      {"open id missing", player, {{"degree", 1}, {"type", "cash"}}, 1},
      {"unknown player", player + 100, {{"openid", "oOWNER_0001"}, {"degree", 1}, {"type", "cash"}}, 3},
  };
  for (const auto& c : cases) {
    // Called directly because Withdraw() fills in all three members, and two of the rows need one
    // left out.
    Json answer = Call("withdraw", c.player, c.members);
    EXPECT_EQ(answer["ec"], c.ec) << c.what << ": " << answer.dump();
  }
  // Both players could afford tier 1, so a withdrawal let through in any row would show here as
  // 470 or less.
  EXPECT_EQ(PlayerData(player)["totalcash"], 500);
  EXPECT_EQ(PlayerData(unbound)["totalcash"], 500);
}

TEST_P(WithdrawTest, OperatorMovesOrdersThroughTheirStatesAndRefusedOrdersRefund) {
  int64_t player = ReadyPlayer(200, "oREVIEW_0001");
  // dump() turns the id into the text that the `orders` command takes as its argument. The two
  // withdrawals cost 30 and 50, which leaves 200 - 80 = 120.
  std::string paidId = Withdraw(player, "oREVIEW_0001", 1)["orderid"].dump();
  std::string refusedId = Withdraw(player, "oREVIEW_0001", 3)["orderid"].dump();
  ASSERT_EQ(PlayerData(player)["totalcash"], 120);

  auto list = Command({"orders", "list", "--status", "0"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find(paidId + "\t" + std::to_string(player) + "\t1\t30\t0 审核中"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("oREVIEW_0001"), std::string::npos);

  // the paid road: 0 -> 1 -> 3 -> 4; skipping a step is refused
  EXPECT_EQ(Command({"orders", "paid", paidId}).exitCode, 1);
  for (const char* step : {"approve", "paying", "paid"}) {
    auto moved = Command({"orders", step, paidId});
    EXPECT_EQ(moved.exitCode, 0) << step << ": " << moved.err;
  }
  // A paid order can no longer be rejected: a refund now would give back cash that has already
  // gone out.
  EXPECT_EQ(Command({"orders", "reject", paidId}).exitCode, 1);
  auto history = Command({"orders", "history", paidId});
  EXPECT_NE(history.out.find("created\t-> 0 审核中"), std::string::npos) << history.out;
  EXPECT_NE(history.out.find("3 支付中\t-> 4 支付完成"), std::string::npos) << history.out;

  // the refused road gives the cash back and frees the tier again
  auto rejected = Command({"orders", "reject", refusedId});
  ASSERT_EQ(rejected.exitCode, 0) << rejected.err;
  // The refund lifts the balance from 120 to 170 and takes totalpay from 80 back to 30, while the
  // paid order of tier 1 keeps its mark.
  Json data = PlayerData(player);
  EXPECT_EQ(data["totalcash"], 170);
  EXPECT_EQ(data["totalpay"], 30);
  EXPECT_EQ(data["withdrawalrecord"], (Json{{"cash", {1, 0, 0}}}));
  auto ledger = Command({"ledger", std::to_string(player)});
  EXPECT_NE(ledger.out.find("\t120\t170\t+50\trefund of order " + refusedId), std::string::npos) << ledger.out;

  Json records = Call("withdrawRecord", player)["data"];
  // Keyed by order id, so that the checks do not depend on the order in which the records arrive.
  std::map<std::string, int> statuses;
  for (const auto& record : records) {
    statuses[record["orderid"].dump()] = record["status"];
  }
  EXPECT_EQ(statuses[paidId], 4);
  EXPECT_EQ(statuses[refusedId], 2);

  // An unknown order fails with 1, like a step that is refused; an unknown action has its own exit
  // code, 2, even on an existing order.
  EXPECT_EQ(Command({"orders", "approve", "999999"}).exitCode, 1);
  EXPECT_EQ(Command({"orders", "launder", paidId}).exitCode, 2);
}

// The same upload of 5050 is read in two ways. With the base 5000 it means a change of +50,
// applied to the current balance: 4950 + 50 = 5000. Without a base, 5050 becomes the balance
// itself, which the ledger shows as +100 from 4950.
TEST_P(WithdrawTest, AnUploadBasedOnABalanceFromBeforeAWithdrawalKeepsTheWithdrawal) {
  // 5000 fen, 50 withdrawn (tier 3); the game, not yet aware, credits 50 on its old 5000
  struct Case {
    const char* what;
    Json base;           // null: an older client that sends no base
    int64_t balance;     // after the upload
    const char* ledger;  // the upload's ledger line
  } cases[] = {
      {"with its base", 5000, 5000, "\t4950\t5000\t+50\tupdatePlayerData +50 on a balance of 5000 that had become 4950"},
      {"without a base", nullptr, 5050, "\t4950\t5050\t+100\tupdatePlayerData after withdraw order "},
  };
  for (const auto& c : cases) {
    std::string openId = std::string("oRACE_") + (c.base.is_null() ? "OLD" : "NEW");
    int64_t player = ReadyPlayer(5000, openId);
    ASSERT_EQ(Withdraw(player, openId, 3)["totalcash"], 4950) << c.what;
    // `info` carries JSON as text inside the JSON of the request, hence the inner dump().
    Json members = {{"info", Json{{"totalcash", 5050}}.dump()}};
    // For the older client the member is left out altogether, which is not the same request as one
    // that sends null.
    if (!c.base.is_null()) members["basecash"] = c.base;
    Json answer = Call("updatePlayerData", player, members);
    ASSERT_EQ(answer["ec"], 0) << c.what << ": " << answer.dump();
    EXPECT_EQ(answer["totalcash"], c.balance) << c.what;
    EXPECT_EQ(PlayerData(player)["totalcash"], c.balance) << c.what;
    auto ledger = Command({"ledger", std::to_string(player)});
    EXPECT_NE(ledger.out.find(c.ledger), std::string::npos) << c.what << ":\n" << ledger.out;
  }
}

TEST_P(WithdrawTest, RacingWithdrawalsAndUploadsNeitherLoseNorMakeMoney) {
  // a tier with no limits, so that every withdrawal of the race can go through
  ChangeSettings({{"withdrawTiers", {{{"id", 9}, {"cash", 30}, {"countlimit", 0}}}}});
  constexpr int kPairs = 100;
  // The 100 withdrawals of 30 take 3000 of these 10000, so the balance cannot run out and each of
  // them is expected to succeed.
  int64_t player = ReadyPlayer(10000, "oRACER");
  // 1. one client withdraws; the other credits 50 at a time on the balance it last saw
  std::atomic<int> withdrawn = 0;
  std::thread withdrawals([&] {
    for (int i = 0; i < kPairs; ++i) {
      if (Withdraw(player, "oRACER", 9)["ec"] == 0) ++withdrawn;
    }
  });
  int64_t seen = 10000;
  int credited = 0;
  for (int i = 0; i < kPairs; ++i) {
    Json answer = Call("updatePlayerData", player,
                       {{"info", Json{{"totalcash", seen + 50}}.dump()}, {"basecash", seen}});
    ASSERT_EQ(answer["ec"], 0) << answer.dump();
    // The next upload builds on this balance, which a withdrawal may have lowered again before the
    // upload arrives. Its base still marks the change as +50.
    seen = answer["totalcash"];
    ++credited;
  }
  // The counter and the player's data are final only after the join; read earlier, they could miss
  // withdrawals still under way.
  withdrawals.join();
  // 2. what is left and what was paid out add up to what was credited
  Json data = PlayerData(player);
  EXPECT_EQ(withdrawn, kPairs);
  EXPECT_EQ(data["totalpay"], 30 * withdrawn);
  // With all 100 of each done, 12000 left and 3000 paid out make 15000, the same as 10000 + 50 x
  // 100. An update overwritten by the other client would break the sum.
  EXPECT_EQ(data["totalcash"].get<int64_t>() + data["totalpay"].get<int64_t>(), 10000 + 50 * credited);
}

// TEST_P bodies run only for an instantiated suite, so without this line none of the tests above
// would run.
GWNET_INSTANTIATE_STORES(WithdrawTest);

}  // namespace
}  // namespace gwnet::test
