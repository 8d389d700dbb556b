// The one writer of a SQLite store: writes queued while it is busy share one commit, and a
// write that throws is undone alone.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ActionError.h"
#include "GroupCommit.h"
#include "SqliteConnection.h"

namespace gwnet::test {
namespace {

using namespace std::chrono_literals;

class CountingConnection : public SqliteConnection {
public:
  CountingConnection(const std::string& path, std::atomic<int>& commits)
      : SqliteConnection(path, "FULL"), _commits(commits) {}
  void Commit() override {
    SqliteConnection::Commit();
    ++_commits;
  }

private:
  std::atomic<int>& _commits;
};

TEST(GroupCommitTest, WritesQueuedMeanwhileShareOneCommitAndARefusalIsUndoneAlone) {
  char pattern[] = "/tmp/gwnet-group-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/g.db";
  std::atomic<int> commits = 0;
  SqliteConnection reader(path, "FULL");
  reader.Query("CREATE TABLE rows (n INTEGER NOT NULL)", {});
  {
    GroupCommit writer(std::make_unique<CountingConnection>(path, commits));
    // 1. the first write holds the writer until 31 others are on their way to the queue
    std::atomic<int> started = 0;
    std::thread first([&] {
      writer.Run([&](SqlConnection& c) {
        c.Query("INSERT INTO rows VALUES (0)");
        while (started < 31) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(200ms);
      });
    });
    std::this_thread::sleep_for(50ms);
    std::atomic<int> refused = 0;
    std::vector<std::thread> others;
    for (int64_t n = 1; n < 32; ++n) {
      others.emplace_back([&, n] {
        ++started;
        try {
          writer.Run([n](SqlConnection& c) {
            c.Query("INSERT INTO rows VALUES (?)", {n});
            if (n % 4 == 0) throw ActionError(kRefused, "refused after its insert");
          });
        } catch (const ActionError&) {
          ++refused;
        }
      });
    }
    first.join();
    for (auto& thread : others) thread.join();
    EXPECT_EQ(refused, 7);
  }
  // 2. two commits for 32 writes; the refused ones left nothing behind
  EXPECT_EQ(commits, 2);
  auto rows = reader.Query("SELECT COUNT(*), SUM(n % 4 = 0 AND n > 0) FROM rows", {});
  EXPECT_EQ(rows[0].Int(0), 32 - 7);
  EXPECT_EQ(rows[0].Int(1), 0);
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace gwnet::test
