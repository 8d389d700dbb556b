// The SQLite save store and preference store, on real database files in a temp folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/DataDir.h"
#include "engine/store/PrefStore.h"
#include "engine/store/SaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/util/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefStore;
using engine::SaveStore;
using engine::SqliteDatabase;

// Lines logged while it lives.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    // An owned copy, because the string_view handed to the sink need not stay valid after the
    // call.
    std::string text;
  };
  // Swaps in its own sink and keeps the one before it. The sink holds this pointer, so the object
  // must stay where it was made, and nested captures must end in reverse order.
  LogCapture() {
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
  const std::vector<Line>& Lines() const { return lines_; }
  size_t Count(engine::LogLevel level) const {
    size_t n = 0;
    // Each comparison adds 0 or 1, so the sum is the number of matching lines.
    for (const auto& line : lines_) n += line.level == level;
    return n;
  }

 private:
  std::vector<Line> lines_;
  engine::LogSink previous_;
};

// Reads the bytes unchanged, without line-end conversion. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
  std::ofstream out(path, std::ios::binary | std::ios::out | mode);
  out << bytes;
}

// Every test gets a fresh folder and opens real database files in it, so closing, reopening and
// damaging a file can be tried without touching other tests.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nimbo-store-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer;
    // afterwards pattern holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form does not throw, so a failed cleanup cannot turn into an exception out of
    // TearDown.
    fs::remove_all(dir_, ec);
  }
  SaveStore OpenStore() { return SaveStore(SqliteDatabase::Open(dir_.string())); }
  fs::path DbFile() const { return dir_ / SqliteDatabase::kFileName; }

  // Runs SQL on the database file through a connection of its own, as another program would.
  void ExecOnFile(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // The message is null when the call succeeded, which sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
  }

  fs::path dir_;
};

TEST_F(StoreTest, SavesLoadsAndDeletesTextUnderAKey) {
  SaveStore store = OpenStore();
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.Exists("UserData"));
  EXPECT_EQ(store.Load("UserData"), std::nullopt);
  EXPECT_EQ(store.LastError(), "");  // absent is not an error

  ASSERT_TRUE(store.Save("UserData", R"({"coins":1})")) << store.LastError();
  ASSERT_TRUE(store.Save("GameData", R"({"name":"游客，你好"})"));
  EXPECT_TRUE(store.Exists("UserData"));
  EXPECT_EQ(store.Load("UserData"), R"({"coins":1})");
  EXPECT_EQ(store.Load("GameData"), R"({"name":"游客，你好"})");

  ASSERT_TRUE(store.Save("UserData", R"({"coins":2})"));  // replaces
  EXPECT_EQ(store.Load("UserData"), R"({"coins":2})");
  // The keys come back sorted, not in the order of writing: UserData was saved first.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"GameData", "UserData"}));

  ASSERT_TRUE(store.Delete("UserData"));
  EXPECT_FALSE(store.Exists("UserData"));
  EXPECT_EQ(store.Load("UserData"), std::nullopt);
  EXPECT_TRUE(store.Delete("UserData"));  // deleting what is not there is fine
  EXPECT_TRUE(store.Exists("GameData"));
}

TEST_F(StoreTest, KeepsLargeTextsByteForByte) {
  SaveStore store = OpenStore();
  std::string big;
  // Each round adds 6 bytes of UTF-8 text, the digits and a comma, which makes 228,890 bytes in
  // all.
  for (int i = 0; i < 20000; ++i) big += "方块" + std::to_string(i) + ",";
  ASSERT_TRUE(store.Save("Big", big));
  EXPECT_EQ(store.Load("Big"), big);
  // SQLite binds a null text pointer as NULL, so this case must be stored as empty text for Load
  // to tell it from a missing key.
  ASSERT_TRUE(store.Save("Empty", std::string_view{})) << store.LastError();  // no data pointer at all
  EXPECT_EQ(store.Load("Empty"), "");
  EXPECT_TRUE(store.Exists("Empty"));
  // The length is given because a string built from the bare literal would end at the zero byte.
  const std::string withZero("a\0b", 3);
  ASSERT_TRUE(store.Save("Zero", withZero));
  EXPECT_EQ(store.Load("Zero"), withZero);
}

TEST_F(StoreTest, ValuesSurviveReopeningTheFolder) {
  {
    // Both stores share this database, and the end of the block lets go of it, so the values read
    // below must come from the file.
    auto database = SqliteDatabase::Open(dir_.string());
    SaveStore store(database);
    PrefStore prefs(database);
    ASSERT_TRUE(store.SaveMany({{"A", "1"}, {"B", "2"}}));
    ASSERT_TRUE(prefs.SetString("pauseTime", "2026-12-23 08:00:00"));
  }
  SaveStore store = OpenStore();
  PrefStore prefs(SqliteDatabase::Open(dir_.string()));
  EXPECT_EQ(store.Load("A"), "1");
  EXPECT_EQ(store.Load("B"), "2");
  EXPECT_EQ(prefs.GetString("pauseTime"), "2026-12-23 08:00:00");
}

TEST_F(StoreTest, MakesTheFolderWhenItIsMissing) {
  // Two levels are missing, so the parent folder has to be made as well.
  SaveStore store(SqliteDatabase::Open((dir_ / "new" / "folder").string()));
  EXPECT_TRUE(store.IsPersistent()) << store.Database().OpenError();
  EXPECT_TRUE(store.Save("A", "1"));
  EXPECT_TRUE(fs::exists(dir_ / "new" / "folder" / SqliteDatabase::kFileName));
}

TEST_F(StoreTest, RunsInWalModeWithNormalSync) {
  SaveStore store = OpenStore();
  auto pragma = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // Asks through the store's own connection, because the synchronous setting belongs to a
    // connection and another one would report its own.
    EXPECT_EQ(sqlite3_prepare_v2(store.Database().Handle(), sql, -1, &statement, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Copied into a string before sqlite3_finalize, which frees the memory behind the column text.
    std::string value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return value;
  };
  EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(pragma("PRAGMA synchronous"), "1");  // NORMAL
}

TEST_F(StoreTest, AFailingBatchLeavesEveryOldValue) {
  SaveStore store = OpenStore();
  ASSERT_TRUE(store.SaveMany({{"UserData", "old user"}, {"GameData", "old game"}}));
  // Another connection makes one key of the next batch fail inside the transaction.
  ExecOnFile(
      "CREATE TRIGGER poison BEFORE INSERT ON records WHEN NEW.key = 'Poison' "
      "BEGIN SELECT RAISE(ABORT, 'poisoned key'); END;");

  LogCapture log;
  // Poison stands in the middle on purpose: UserData has already been written when it fails, so
  // keeping the old value takes a real rollback, not just an early stop.
  EXPECT_FALSE(store.SaveMany({{"UserData", "new user"}, {"Poison", "x"}, {"GameData", "new game"}}));
  EXPECT_NE(store.LastError().find("poisoned key"), std::string::npos) << store.LastError();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

  EXPECT_EQ(store.Load("UserData"), "old user");
  EXPECT_EQ(store.Load("GameData"), "old game");
  EXPECT_FALSE(store.Exists("Poison"));
  SaveStore other = OpenStore();  // and so does the file
  EXPECT_EQ(other.Load("UserData"), "old user");

  // The connection is usable again: the failed batch left no transaction open.
  ASSERT_TRUE(store.SaveMany({{"UserData", "new user"}, {"GameData", "new game"}})) << store.LastError();
  // Read through the store opened before this batch, so the commit is visible to a second reader
  // without reopening.
  EXPECT_EQ(other.Load("GameData"), "new game");
}

TEST_F(StoreTest, ADatabaseThatCannotBeReadGivesErrorValues) {
  SaveStore store = OpenStore();
  ASSERT_TRUE(store.Save("UserData", "1"));
  ExecOnFile("DROP TABLE records");  // pulled from under the open store

  LogCapture log;
  EXPECT_EQ(store.Load("UserData"), std::nullopt);
  EXPECT_NE(store.LastError().find("cannot load 'UserData'"), std::string::npos) << store.LastError();
  EXPECT_NE(store.LastError().find("no such table"), std::string::npos) << store.LastError();
  // A failed check looks like an absent key; only LastError tells the two apart.
  EXPECT_FALSE(store.Exists("UserData"));
  EXPECT_NE(store.LastError(), "");
  EXPECT_FALSE(store.Save("UserData", "2"));
  EXPECT_FALSE(store.SaveMany({{"UserData", "2"}, {"GameData", "3"}}));
  // Load, Exists, Save and SaveMany give one line each, and the failed batch counts once, not once
  // per key.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);  // one line per failed call
}

TEST_F(StoreTest, ABatchWithAnEmptyKeyIsRefusedWhole) {
  SaveStore store = OpenStore();
  LogCapture log;
  // The valid key comes first, yet it must not be stored either.
  EXPECT_FALSE(store.SaveMany({{"A", "1"}, {"", "2"}}));
  EXPECT_NE(store.LastError().find("key is empty"), std::string::npos) << store.LastError();
  EXPECT_FALSE(store.Exists("A"));
  EXPECT_FALSE(store.Save("", "x"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(store.Save("A", "1"));
  EXPECT_EQ(store.LastError(), "");  // cleared by the next success
}

TEST_F(StoreTest, AFileThatIsNotADatabaseIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string garbage(5000, 'x');
  WriteFile(DbFile(), garbage);
  LogCapture log;
  {
    SaveStore store = OpenStore();
    EXPECT_TRUE(store.IsPersistent());
    // OpenError is filled although the store is persistent: here it reports that the old file was
    // set aside, not that opening failed.
    EXPECT_NE(store.Database().OpenError().find("moved to"), std::string::npos) << store.Database().OpenError();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(store.Exists("UserData"));
    ASSERT_TRUE(store.Save("UserData", "fresh"));
  }
  // Read after the block above has closed the store; the old bytes must be kept unchanged under
  // the new name.
  EXPECT_EQ(ReadFile(dir_ / "save.db.corrupt-1"), garbage);  // nothing is thrown away
  EXPECT_EQ(OpenStore().Load("UserData"), "fresh");
}

TEST_F(StoreTest, ADamagedPageInsideTheFileIsFoundAtOpen) {
  {
    // Closing this store at the end of the block moves the write-ahead log into the main file;
    // otherwise the log could still supply good copies of the page damaged below.
    SaveStore store = OpenStore();
    // 50 values of 3000 bytes make 150,000 bytes, so the table spreads over many pages.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.Save("Key" + std::to_string(i), std::string(3000, 'a' + i % 26)));
  }
  // Page 2 holds the root of the records table; scribble over it.
  {
    std::fstream file(DbFile(), std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes, page 2 starts at offset 4096. Page 1 with the file header stays
    // whole, so the file still looks like a database and only a check of its contents finds the
    // damage.
    file.seekp(4096);
    const std::string scribble(4096, '\x5a');
    file.write(scribble.data(), static_cast<std::streamsize>(scribble.size()));
  }
  LogCapture log;
  SaveStore store = OpenStore();
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_NE(store.Database().OpenError().find("unreadable"), std::string::npos) << store.Database().OpenError();
  EXPECT_TRUE(fs::exists(dir_ / "save.db.corrupt-1"));
  // The whole file is set aside, not just the bad page, so the new store knows none of the old
  // keys.
  EXPECT_EQ(store.Load("Key1"), std::nullopt);
  EXPECT_TRUE(store.Save("Key1", "again"));
}

TEST_F(StoreTest, AnUnusableFolderGivesAClearErrorAndAStoreInMemory) {
  // A plain file stands where the folder should be, so the folder can be neither opened nor made.
  WriteFile(dir_ / "file", "not a folder");
  LogCapture log;
  SaveStore store(SqliteDatabase::Open((dir_ / "file").string()));
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(store.Database().OpenError().find("cannot be used"), std::string::npos) << store.Database().OpenError();
  EXPECT_NE(store.Database().OpenError().find("memory"), std::string::npos);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

  // The game goes on: writes land in memory, and the first one says so.
  EXPECT_TRUE(store.Save("UserData", "kept for now"));
  EXPECT_TRUE(store.Save("GameData", "kept too"));
  EXPECT_EQ(store.Load("UserData"), "kept for now");
  // Two writes, one warning: the fallback to memory is announced once, not on every save.
  EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1u);
  EXPECT_NE(log.Lines().back().text.find("in memory only"), std::string::npos);
}

TEST(StoreInMemoryTest, AnInMemoryStoreAskedForWritesQuietly) {
  LogCapture log;
  auto database = SqliteDatabase::OpenInMemory();
  SaveStore store(database);
  PrefStore prefs(database);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.Path(), ":memory:");
  EXPECT_TRUE(store.SaveMany({{"UserData", "1"}, {"GameData", "2"}}));
  EXPECT_TRUE(prefs.SetString("pauseTime", "now"));
  EXPECT_EQ(store.Load("GameData"), "2");
  // Memory was asked for here, so unlike the fallback above neither opening nor writing logs a
  // line.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, PreferencesLiveBesideRecordsWithoutMixing) {
  auto database = SqliteDatabase::Open(dir_.string());
  SaveStore store(database);
  PrefStore prefs(database);
  EXPECT_FALSE(prefs.HasKey("pauseTime"));
  EXPECT_EQ(prefs.GetString("pauseTime", "never"), "never");

  ASSERT_TRUE(prefs.SetString("pauseTime", "12:00"));
  ASSERT_TRUE(prefs.SetString("pauseTime", "13:00"));
  EXPECT_TRUE(prefs.HasKey("pauseTime"));
  EXPECT_EQ(prefs.GetString("pauseTime", "never"), "13:00");
  EXPECT_FALSE(store.Exists("pauseTime"));

  // The same key now exists in both stores, so the deletion that follows shows that it touches the
  // preference alone.
  ASSERT_TRUE(store.Save("pauseTime", "a record"));
  ASSERT_TRUE(prefs.DeleteKey("pauseTime"));
  EXPECT_FALSE(prefs.HasKey("pauseTime"));
  EXPECT_EQ(store.Load("pauseTime"), "a record");

  LogCapture log;
  EXPECT_FALSE(prefs.SetString("", "x"));
  EXPECT_NE(prefs.LastError().find("key is empty"), std::string::npos);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(StoreTest, TheProcessWideStoresFollowOpen) {
  const fs::path second = dir_ / "second";
  fs::create_directories(second);

  // Open also makes this the process-wide store. The reference is used only until the next Open
  // below.
  SaveStore& first = SaveStore::Open(dir_.string());
  EXPECT_EQ(&SaveStore::Default(), &first);
  ASSERT_TRUE(SaveStore::Default().Save("UserData", "one"));
  ASSERT_TRUE(PrefStore::Default().SetString("pauseTime", "one"));

  // One call moves both defaults: the preference store follows although it was not opened itself.
  SaveStore::Open(second.string());
  EXPECT_FALSE(SaveStore::Default().Exists("UserData"));
  EXPECT_FALSE(PrefStore::Default().HasKey("pauseTime"));
  EXPECT_EQ(SaveStore::Default().Path(), (second / SqliteDatabase::kFileName).string());

  // Going back finds the first folder's values, so switching away lost nothing.
  SaveStore::Open(dir_.string());
  EXPECT_EQ(SaveStore::Default().Load("UserData"), "one");
  EXPECT_EQ(PrefStore::Default().GetString("pauseTime"), "one");

  // A weak pointer watches the database without holding it open; expired below then means that
  // every shared owner has let go.
  std::weak_ptr<SqliteDatabase> database = SaveStore::DefaultDatabase();
  SaveStore::CloseDefault();
  EXPECT_TRUE(database.expired());  // the file is closed
}

}  // namespace
