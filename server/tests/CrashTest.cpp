// The server killed in the middle of a burst of writes: every acknowledged change survives
// and the store opens again.
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>

#include "ServerFixture.h"

namespace gwnet::test {
namespace {

class CrashTest : public ServerFixture {};

TEST_P(CrashTest, KillDuringABurstOfWritesLosesNoCommittedChange) {
  constexpr int kWriters = 8;
  std::vector<int64_t> players;
  for (int i = 0; i < kWriters; ++i) {
    players.push_back(NewPlayer());
  }
  // 1. each writer raises its own balance one fen at a time and notes what was acknowledged
  std::vector<int64_t> acknowledged(kWriters, 0);
  std::atomic<int> running = kWriters;
  std::vector<std::thread> writers;
  int port = _server->Port();
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(10, 0);
      for (int64_t cash = 1; cash < 1000000; ++cash) {
        Json request = {{"action", "updatePlayerData"}, {"playerid", players[w]}, {"packagename", "p"},
                        {"version", 1}, {"channel", "c"}, {"info", Json{{"totalcash", cash}}.dump()}};
        auto result = client.Post("/", request.dump(), "application/json");
        if (!result || Json::parse(result->body, nullptr, false).value("ec", -1) != 0) {
          break;
        }
        acknowledged[w] = cash;
      }
      --running;
    });
  }
  // 2. kill it mid-burst, without warning
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  StopServer(SIGKILL);
  for (auto& writer : writers) {
    writer.join();
  }
  EXPECT_EQ(running, 0);
  // 3. the store opens, is sound, and holds every acknowledged balance with its ledger
  if (GetParam() == StoreKind::Sqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((_dir + "/gwnet.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
  }
  ASSERT_NO_THROW(StartServer());
  int64_t total = 0;
  for (int w = 0; w < kWriters; ++w) {
    int64_t cash = PlayerData(players[w])["totalcash"];
    total += acknowledged[w];
    // the one request in flight at the kill may or may not have committed
    EXPECT_GE(cash, acknowledged[w]) << "writer " << w;
    EXPECT_LE(cash, acknowledged[w] + 1) << "writer " << w;
    auto ledger = Command({"ledger", std::to_string(players[w])});
    EXPECT_EQ(std::count(ledger.out.begin(), ledger.out.end(), '\n'), cash + 1) << "writer " << w;
  }
  EXPECT_GT(total, kWriters) << "the burst was under way when the server was killed";
}

GWNET_INSTANTIATE_STORES(CrashTest);

}  // namespace
}  // namespace gwnet::test
