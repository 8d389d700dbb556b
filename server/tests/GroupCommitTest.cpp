// The one writer of a SQLite store: writes queued while it is busy share one commit, and a
// write that throws is undone alone.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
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

// Works handed over run on the writer among the waiters' works; each is reported after the
// commit that holds it, and a refusal inside one undoes only that part of it.
TEST(GroupCommitTest, HandedOverWorksAreReportedAfterTheirCommitAndARefusedPartIsUndoneAlone) {
  char pattern[] = "/tmp/gwnet-group-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/g.db";
  std::atomic<int> commits = 0;
  SqliteConnection reader(path, "FULL");
  reader.Query("CREATE TABLE rows (n INTEGER NOT NULL)", {});
  constexpr int kHanded = 16;
  std::mutex mutex;
  std::vector<std::string> reports;  // per handed work: what was seen when it was reported
  {
    GroupCommit writer(std::make_unique<CountingConnection>(path, commits));
    // 1. a waiter holds the writer while the works are handed over behind it
    std::atomic<bool> holding = true;
    std::thread first([&] {
      writer.Run([&](SqlConnection& c) {
        c.Query("INSERT INTO rows VALUES (0)");
        while (holding) std::this_thread::sleep_for(1ms);
      });
    });
    std::this_thread::sleep_for(50ms);
    for (int64_t n = 1; n <= kHanded; ++n) {
      writer.Hand(
          [&writer, n](SqlConnection& c) {
            ASSERT_EQ(writer.Current(), &c);
            c.Query("INSERT INTO rows VALUES (?)", {n});
            if (n % 4 != 0) return;
            // the refused part goes, the rest of the work stays
            EXPECT_THROW(writer.Nested([n](SqlConnection& nested) {
              nested.Query("INSERT INTO rows VALUES (?)", {-n});
              throw ActionError(kRefused, "refused after its insert");
            }),
                         ActionError);
          },
          [&, n](std::exception_ptr error) {
            SqliteConnection other(path, "FULL");
            auto seen = other.Query("SELECT COUNT(*) FROM rows WHERE n = ?", {n});
            std::lock_guard lock(mutex);
            reports.push_back(std::to_string(n) + (error ? " failed" : " ok") + " seen " + seen[0].Text(0));
          });
    }
    EXPECT_EQ(writer.Current(), nullptr);  // not on the writer
    holding = false;
    first.join();
  }
  // 2. two commits in all; every work was reported once, its row already stored by then
  EXPECT_EQ(commits, 2);
  ASSERT_EQ(reports.size(), size_t{kHanded});
  for (const std::string& report : reports) {
    EXPECT_NE(report.find(" ok seen 1"), std::string::npos) << report;
  }
  auto rows = reader.Query("SELECT COUNT(*), SUM(n < 0) FROM rows", {});
  EXPECT_EQ(rows[0].Int(0), 1 + kHanded);
  EXPECT_EQ(rows[0].Int(1), 0);
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace gwnet::test
