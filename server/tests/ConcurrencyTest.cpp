// Simultaneous requests: withdrawals pay out exactly once, updates and logins lose nothing,
// also with two servers on one database.
#include <httplib.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "ServerFixture.h"

namespace gwnet::test {
namespace {

// One keep-alive connection per thread.
class Caller {
public:
  // The long read time-out lets requests queued behind a burst finish instead of being counted as
  // transport failures.
  explicit Caller(int port) : _client("127.0.0.1", port) { _client.set_read_timeout(60, 0); }
  // A lost connection or a status other than 200 becomes ec -1, so tests that count non-zero codes
  // see it as a failure. Entries in `members` replace envelope members of the same name.
  Json Call(const std::string& action, int64_t playerId, const Json& members = Json::object()) {
    Json request = {{"action", action}, {"playerid", playerId}, {"packagename", "p"}, {"version", 1},
                    {"channel", "c"}};
    request.update(members);
    auto result = _client.Post("/", request.dump(), "application/json");
    if (!result || result->status != 200) {
      return Json{{"ec", -1}, {"status", "transport"}};
    }
    return Json::parse(result->body, nullptr, false);
  }

private:
  httplib::Client _client;
};

class ConcurrencyTest : public ServerFixture {
protected:
  // Runs `work(thread index, caller)` on `threads` threads released at the same moment; each
  // thread uses the server `ports[index % ports.size()]`.
  template <typename Work>
  void Together(int threads, const std::vector<int>& ports, Work work) {
    // The latch opens when the last thread arrives, so its count must equal the number of threads
    // started, or they would wait forever.
    std::latch start(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
      // The index is copied because the loop goes on changing it; the rest is captured by
      // reference, which holds because all threads are joined before this function returns.
      pool.emplace_back([&, i] {
        Caller caller(ports[i % ports.size()]);
        caller.Call("getLate", 0);  // connect first, so that the real requests arrive together
        start.arrive_and_wait();
        work(i, caller);
      });
    }
    for (auto& thread : pool) {
      thread.join();
    }
  }
};

// The 40 callers alternate between two server processes, 20 on each, so a lock held inside one
// process could not be enough to pass: the single payout has to be settled through the shared
// database.
TEST_P(ConcurrencyTest, SimultaneousWithdrawalsOfOneTierPayOutOnceAcrossTwoServers) {
  int64_t player = NewPlayer();
  Prepare(player, 1000, 2, 100, "oRACE_0001");
  auto second = ServerProcess::Start({"--db", _dbUrl, "--settings", _settingsPath, "--threads", "48"},
                                     _dir + "/second.log");
  std::atomic<int> paid = 0;
  std::mutex mutex;
  std::multiset<std::string> refusals;
  Together(40, {_server->Port(), second->Port()}, [&](int, Caller& caller) {
    Json answer = caller.Call("withdraw", player, {{"openid", "oRACE_0001"}, {"degree", 1}, {"type", "cash"}});
    if (answer["ec"] == 0) {
      ++paid;
    } else {
      // The multiset needs the lock; the payout counter is atomic and does without.
      std::lock_guard lock(mutex);
      refusals.insert(answer.value("status", "?"));
    }
  });
  EXPECT_EQ(paid, 1);
  // A broken connection would carry the status "transport", so 39 refusals with "-1" also prove
  // that every request was answered.
  EXPECT_EQ(refusals.count("-1"), 39u);
  Json data = PlayerData(player);
  EXPECT_EQ(data["totalcash"], 970);
  EXPECT_EQ(data["totalpay"], 30);
  EXPECT_EQ(Call("withdrawRecord", player)["data"].size(), 1u);
}

TEST_P(ConcurrencyTest, SimultaneousWithdrawalsNeverOverdraw) {
  // 60 fen pays for tier 1 (30) or tier 3 (50), never both
  int64_t player = NewPlayer();
  Prepare(player, 60, 2, 100, "oRACE_0002");
  std::atomic<int> paid = 0;
  // Odd threads ask for 30 and even ones for 50. Either fits into 60 alone, but together they need
  // 80.
  Together(40, {_server->Port()}, [&](int index, Caller& caller) {
    Json answer = caller.Call("withdraw", player,
                              {{"openid", "oRACE_0002"}, {"degree", index % 2 ? 1 : 3}, {"type", "cash"}});
    paid += answer["ec"] == 0;
  });
  EXPECT_EQ(paid, 1);
  Json data = PlayerData(player);
  EXPECT_GE(data["totalcash"].get<int64_t>(), 0);
  // Whichever tier wins, the sum holds: 30 left and 30 paid, or 10 left and 50 paid.
  EXPECT_EQ(data["totalcash"].get<int64_t>() + data["totalpay"].get<int64_t>(), 60);
  auto ledger = Command({"ledger", std::to_string(player)});
  EXPECT_EQ(std::count(ledger.out.begin(), ledger.out.end(), '\n'), 3) << ledger.out;  // header, 0->60, payout
}

// Mixes counters, logins and overwrites on one player, then repeats the logins on the following
// day. Each kind of change has its own way to show a lost update: an exact count, a maximum, or a
// gap in the ledger.
TEST_P(ConcurrencyTest, SimultaneousUpdatesAndLoginsLoseNothing) {
  int64_t player = NewPlayer();
  constexpr int kThreads = 16;
  constexpr int kRounds = 20;
  std::atomic<int> failures = 0;
  Together(kThreads, {_server->Port()}, [&](int index, Caller& caller) {
    for (int round = 0; round < kRounds; ++round) {
      failures += caller.Call("updatePlayerData", player, {{"event", "videonum"}})["ec"] != 0;
      failures += caller.Call("login", player)["ec"] != 0;
      // Smaller levels may arrive after larger ones; the stored value must remain the highest
      // sent, 15 * 1000 + 19 = 15019.
      failures += caller.Call("updatePlayerData", player,
                              {{"info", Json{{"maxlevel", index * 1000 + round}}.dump()}})["ec"] != 0;
      // The last cash value to arrive depends on timing, so no fixed balance is expected; the
      // ledger check below compares against whatever was stored.
      failures += caller.Call("updatePlayerData", player,
                              {{"info", Json{{"totalcash", index * 100 + round}}.dump()}})["ec"] != 0;
    }
  });
  EXPECT_EQ(failures, 0);
  Json data = PlayerData(player);
  EXPECT_EQ(data["videonum"], kThreads * kRounds);
  EXPECT_EQ(data["maxlevel"], (kThreads - 1) * 1000 + kRounds - 1);
  // All 320 logins fall on the same day and count as one.
  EXPECT_EQ(data["loginday"], 1);

  // the ledger is one unbroken chain ending at the balance: no change was lost between a read
  // and its write
  std::istringstream ledger(Command({"ledger", std::to_string(player)}).out);
  std::string line;
  // Skips the header line.
  std::getline(ledger, line);
  // A new player's balance starts at 0, so the first entry must start there as well.
  int64_t previous = 0;
  int entries = 0;
  while (std::getline(ledger, line)) {
    std::istringstream fields(line);
    std::string day, time;
    int64_t oldValue = 0, newValue = 0;
    // Reads date, time, old and new value; the rest of the line is ignored.
    fields >> day >> time >> oldValue >> newValue;
    EXPECT_EQ(oldValue, previous) << line;
    previous = newValue;
    ++entries;
  }
  // Without this, an empty ledger would pass the loop unchecked.
  EXPECT_GT(entries, 0);
  EXPECT_EQ(previous, data["totalcash"]);

  // the next day: simultaneous logins count it once, beside the videos
  StopServer();
  // 86400 seconds move the server's clock ahead by one day. The player's data carries over, so the
  // video count goes from 320 to 16 * 25 = 400.
  StartServer({"--clock-shift", "86400"});
  Together(kThreads, {_server->Port()}, [&](int, Caller& caller) {
    for (int round = 0; round < 5; ++round) {
      failures += caller.Call("login", player)["ec"] != 0;
      failures += caller.Call("updatePlayerData", player, {{"event", "videonum"}})["ec"] != 0;
    }
  });
  EXPECT_EQ(failures, 0);
  data = PlayerData(player);
  EXPECT_EQ(data["loginday"], 2);
  EXPECT_EQ(data["continuousloginday"], 2);
  EXPECT_EQ(data["videonum"], kThreads * (kRounds + 5));
}

// Any of the players may end up as owner. The test finds the one whose data holds the open id,
// then requires every other player's answer to name it in "oldPlayerid".
TEST_P(ConcurrencyTest, SimultaneousBindsOfOneOpenIdLeaveOneOwner) {
  constexpr int kPlayers = 16;
  std::vector<int64_t> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(NewPlayer());
  }
  std::mutex mutex;
  // Sized beforehand, so each thread fills the slot of its own index and answers stay matched to
  // players.
  std::vector<Json> answers(kPlayers);
  Together(kPlayers, {_server->Port()}, [&](int index, Caller& caller) {
    Json answer = caller.Call("bindWxOpenid", players[index], {{"openid", "oSHARED_WX"}});
    std::lock_guard lock(mutex);
    answers[index] = answer;
  });
  std::set<int64_t> owners;
  for (int i = 0; i < kPlayers; ++i) {
    ASSERT_EQ(answers[i]["ec"], 0) << answers[i].dump();
    if (PlayerData(players[i])["openid"] == "oSHARED_WX") {
      owners.insert(players[i]);
    }
  }
  // Must be an assertion that stops the test: the lines below dereference begin(), which is
  // undefined for an empty set.
  ASSERT_EQ(owners.size(), 1u);
  for (int i = 0; i < kPlayers; ++i) {
    if (players[i] != *owners.begin()) {
      EXPECT_EQ(answers[i]["oldPlayerid"], *owners.begin()) << i;
    } else {
      EXPECT_FALSE(answers[i].contains("oldPlayerid"));
    }
  }
}

TEST_P(ConcurrencyTest, SimultaneousFirstLoginsGetDistinctPlayers) {
  std::mutex mutex;
  std::set<int64_t> ids;
  Together(32, {_server->Port()}, [&](int, Caller& caller) {
    Json answer = caller.Call("login", 0);
    EXPECT_EQ(answer["ec"], 0) << answer.dump();
    std::lock_guard lock(mutex);
    // The set swallows duplicate ids, so two players sharing one would leave fewer than 32. An
    // answer without an id is entered as 0, which the last check rejects.
    ids.insert(answer.value("playerid", int64_t(0)));
  });
  EXPECT_EQ(ids.size(), 32u);
  EXPECT_EQ(ids.count(0), 0u);
}

GWNET_INSTANTIATE_STORES(ConcurrencyTest);

}  // namespace
}  // namespace gwnet::test
