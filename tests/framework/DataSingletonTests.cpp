// Data managers over the real save store: loading, defaults, automatic saving at pause and quit,
// clearing, and unreadable stored records.
#include <string>
#include <vector>

#include <sqlite3.h>

#include "FrameworkTestSupport.h"
#include "SampleRecords.h"
#include "engine/json/Json.h"
#include "framework/core/RecordText.h"
#include "framework/data/DataRoot.h"

using namespace NimboFramework;
using namespace fwtest;
using engine::Engine;
using engine::SceneGraph;

namespace {

// Runs data managers against the SQLite save store and checks when a record is loaded, replaced by
// defaults, written or deleted. The first Instance() call creates a manager and loads its record,
// so a test that needs stored text saves it before touching the manager. Writes are then driven by
// pause, quit, Save or the data root, and the result is read back from the store. The managers log
// their hooks in one global list, which is emptied before each test so that calls from an earlier
// one don't count.
class DataSingletonTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    g_managerCalls.clear();
  }
  SampleData Defaults() { return SampleDataDefault::Instance().CloneData(); }
  // Finds the set-aside copies of one record by prefix alone; the rest of each key is left open,
  // so tests take the full key from here.
  std::vector<std::string> CorruptKeys(const std::string& name) {
    std::vector<std::string> keys;
    for (const std::string& k : Store().Keys())
      if (k.starts_with(name + ".corrupt.")) keys.push_back(k);
    return keys;
  }
};

TEST_F(DataSingletonTest, FirstRunStartsFromTheDefaultsAndThePauseWritesEveryAutoSavingManager) {
  SampleManager* sample = &SampleManager::Instance();
  OtherManager* other = &OtherManager::Instance();
  NoAutoManager* noAuto = &NoAutoManager::Instance();
  EXPECT_EQ(sample->data, Defaults());
  EXPECT_EQ(sample->data.coins, 100);
  EXPECT_EQ(other->data.level, 1);
  EXPECT_TRUE(Store().Keys().empty());  // nothing is written on creation

  sample->data.coins = 150;
  // The pause saves before SetPaused returns, so the store can be checked on the next line without
  // running a frame.
  Engine::Instance().SetPaused(true);
  EXPECT_TRUE(Store().Exists("SampleData"));
  EXPECT_TRUE(Store().Exists("OtherData"));
  EXPECT_FALSE(Store().Exists("NoAutoData"));  // IsAutoSave is false
  SampleData stored = Stored<SampleData>("SampleData");
  EXPECT_EQ(stored.coins, 150);
  EXPECT_EQ(stored.name, "captured");  // OnPreSave ran before the write
  EXPECT_EQ(stored.videosToday.key, DateTime(2024, 1, 7));
  EXPECT_EQ(noAuto->data.seen, 0);
}

TEST_F(DataSingletonTest, CreationLoadsThenJoinsTheDataRootThenWakes) {
  // Stored before the first Instance() call, since the manager reads its record while it is being
  // created.
  Store().Save("SampleData", R"({"coins": 7})");
  SampleManager* sample = &SampleManager::Instance();
  EXPECT_EQ(sample->Object()->Name(), "SampleManager");
  EXPECT_EQ(SampleManager::DataName(), "SampleData");
  EXPECT_EQ(sample->coinsAtAwake, 7);            // 1. loaded
  EXPECT_TRUE(sample->parentWasRootAtAwake);     // 2. adopted
  EXPECT_EQ(g_managerCalls, (std::vector<std::string>{"OnAwake"}));  // 3.
  EXPECT_EQ(&SampleManager::Instance(), sample);
  // OnStart waits for the first frame, so the call list holds only OnAwake until here.
  Frame();
  EXPECT_EQ(g_managerCalls, (std::vector<std::string>{"OnAwake", "OnStart"}));
  // Kept for the whole run.
  SceneGraph::Instance().RegisterScene(1, "Game", [] {});
  SceneGraph::Instance().LoadSceneNow(1);
  EXPECT_EQ(&SampleManager::Instance(), sample);
  EXPECT_EQ(sample->data.coins, 7);
}

TEST_F(DataSingletonTest, AStoredRecordIsReadByFieldNameIntoANewRecord) {
  struct Case {
    const char* what;
    std::string stored;
    int coins;
    std::string name;
    size_t stages;
  };
  // A readable record never falls back to the defaults asset, not even for single fields: null
  // coins give the constructor's 1, not the asset's 100.
  const Case cases[] = {
      {"every field", R"({"coins": 5, "name": "saved", "stages": [{"id": 9}]})", 5, "saved", 1},
      // A missing field keeps the record constructor's value, not the defaults asset's.
      {"a field left out", R"({"coins": 5})", 5, "constructed", 0},
      {"members the record does not have are ignored", R"({"coins": 6, "$type": "X", "old": [1]})", 6,
       "constructed", 0},
      {"null members keep their value", R"({"coins": null, "name": "n"})", 1, "n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().Save("SampleData", c.stored);
    fwtest::LogCapture log;
    SampleManager* sample = &SampleManager::Instance();
    EXPECT_EQ(sample->data.coins, c.coins);
    EXPECT_EQ(sample->data.name, c.name);
    EXPECT_EQ(sample->data.stages.size(), c.stages);
    EXPECT_TRUE(log.Lines().empty());
    // Instance() would keep returning the manager of this case. Shutting down and resetting the
    // registry makes the next case create one that loads the newly stored text.
    Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
  }
}

TEST_F(DataSingletonTest, AnUnreadableStoredRecordIsKeptAsideAndTheManagerStartsFromTheDefaults) {
  struct Case {
    const char* what;
    std::string stored;
  };
  // One bad member rejects the whole record. In the second case the name is readable, yet the
  // manager ends up with the complete defaults and not a mix of both.
  const Case cases[] = {
      {"not JSON", R"({"coins": 5, "name": )"},
      {"a member of the wrong type", R"({"coins": "five", "name": "saved"})"},
      {"a nested member of the wrong type", R"({"stages": [{"id": 1, "stars": ["x"]}]})"},
      {"not an object", R"([1, 2, 3])"},
      {"an unreadable date", R"({"videosToday": {"key": "yesterday", "value": 1}})"},
      {"empty text", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().Save("SampleData", c.stored);
    Store().Save("OtherData", R"({"level": 4})");
    fwtest::LogCapture log;
    SampleManager* sample = &SampleManager::Instance();
    OtherManager* other = &OtherManager::Instance();
    // Defaults, one line, and the unreadable text kept byte for byte under its own key.
    EXPECT_EQ(sample->data, Defaults());
    // Both managers were created under this capture, so a single line also means that the healthy
    // record loaded silently.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("SampleData"), std::string::npos);
    std::vector<std::string> aside = CorruptKeys("SampleData");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.Lines()[0].find(aside[0]), std::string::npos);
    EXPECT_EQ(Store().Load(aside[0]), c.stored);
    EXPECT_EQ(other->data.level, 4);  // the other managers are not touched
    // The next save writes the live record over the unreadable one; the copy stays aside.
    sample->data.coins = 101;
    // The pause may overwrite the stored text because a copy was set aside first; where that copy
    // fails, the writes are held instead.
    Engine::Instance().SetPaused(true);
    EXPECT_EQ(Stored<SampleData>("SampleData").coins, 101);
    EXPECT_EQ(Store().Load(aside[0]), c.stored);
    Engine::Instance().Shutdown();
    SingletonRegistry::ResetAllForTests();
    // The copies set aside outlive the manager, and one left over would make the next case find
    // two where it expects one.
    for (const std::string& k : Store().Keys()) Store().Delete(k);
    std::string error;
    // The engine was shut down above, so it is started again for the next case, which needs a
    // pause of its own.
    ASSERT_TRUE(Engine::Instance().Init({.device = engine::DeviceKind::Null, .manualClock = true}, error));
  }
}

// Runs SQL on the save store's own connection (to make the store misbehave).
void Sql(const std::string& sql) {
  char* error = nullptr;
  // A failed ASSERT leaves this helper only; the calling test carries on with its next statement.
  ASSERT_EQ(sqlite3_exec(engine::SaveStore::Default().Database().Handle(), sql.c_str(), nullptr, nullptr, &error),
            SQLITE_OK)
      << (error ? error : "");
}

TEST_F(DataSingletonTest, AnUnreadableRecordThatCannotBeKeptAsideIsNeverWrittenOver) {
  const std::string corrupt = R"({"coins": "five"})";
  Store().Save("SampleData", corrupt);
  // A TEMP trigger belongs to the connection that created it, which is why the store's own handle
  // is used. It aborts only inserts whose key contains ".corrupt.", so ordinary saves still work
  // while setting a copy aside fails.
  Sql("CREATE TEMP TRIGGER no_room BEFORE INSERT ON records WHEN NEW.key LIKE '%.corrupt.%' "
      "BEGIN SELECT RAISE(ABORT, 'no room'); END;");
  fwtest::LogCapture log;
  SampleManager* sample = &SampleManager::Instance();
  OtherManager::Instance().data.level = 3;
  EXPECT_EQ(sample->data, Defaults());
  EXPECT_TRUE(sample->WritesHeld());
  EXPECT_EQ(log.CountContaining("SampleData"), 2u);  // the store's failure, then the manager's line
  EXPECT_TRUE(CorruptKeys("SampleData").empty());
  // Neither an explicit save nor the pause writes over the one stored copy; the others save.
  EXPECT_FALSE(sample->Save());
  Engine::Instance().SetPaused(true);
  EXPECT_EQ(Store().Load("SampleData"), corrupt);
  EXPECT_EQ(Stored<OtherData>("OtherData").level, 3);
}

TEST_F(DataSingletonTest, AStoreThatCannotBeReadStartsFromTheDefaultsAndHoldsTheWrites) {
  Store().Save("SampleData", R"({"coins": 5000})");
  // With the table renamed, reads fail but the row survives under the other name, ready to be
  // brought back. This must come after the save and before the manager is created.
  Sql("ALTER TABLE records RENAME TO records_away");
  fwtest::LogCapture log;
  SampleManager* sample = &SampleManager::Instance();
  EXPECT_EQ(sample->data, Defaults());
  // A failed read is not the same as no record: saving the defaults now would replace the stored
  // 5000 coins with 100.
  EXPECT_TRUE(sample->WritesHeld());
  EXPECT_EQ(log.CountContaining("could not be read from the save store"), 1u);
  Sql("ALTER TABLE records_away RENAME TO records");  // the store recovers
  // The hold outlasts the fault. The manager still carries defaults although the store works
  // again, so this pause must not write them.
  Engine::Instance().SetPaused(true);
  EXPECT_EQ(Stored<SampleData>("SampleData").coins, 5000);  // the player's record survives
}

TEST_F(DataSingletonTest, ClearAllDeletesOnlyThatManagersKeyAtEveryLaterPause) {
  SampleManager* sample = &SampleManager::Instance();
  OtherManager* other = &OtherManager::Instance();
  Engine::Instance().SetPaused(true);
  // Resuming makes the later SetPaused(true) a change of state again, which is what triggers the
  // automatic save.
  Engine::Instance().SetPaused(false);
  ASSERT_TRUE(Store().Exists("SampleData"));
  ASSERT_TRUE(Store().Exists("OtherData"));

  // Sets a lasting flag for this manager type alone; while it is set, an automatic save deletes
  // the key instead of writing the record.
  OtherManager::ClearAll();
  EXPECT_TRUE(Store().Exists("OtherData"));  // nothing happens until the next automatic save
  EXPECT_TRUE(OtherManager::IsClearAll());
  EXPECT_FALSE(SampleManager::IsClearAll());
  sample->data.coins = 300;
  Engine::Instance().SetPaused(true);
  EXPECT_FALSE(Store().Exists("OtherData"));
  EXPECT_EQ(Stored<SampleData>("SampleData").coins, 300);
  // Never reset: an explicit save writes, and the next pause deletes it again.
  Engine::Instance().SetPaused(false);
  EXPECT_TRUE(other->Save());
  EXPECT_TRUE(Store().Exists("OtherData"));
  // Quitting runs the same automatic save as a pause, so the flag deletes the key that the
  // explicit save has just written.
  Engine::Instance().RequestQuit();
  EXPECT_FALSE(Store().Exists("OtherData"));
}

TEST_F(DataSingletonTest, ResetDataThenQuitStoresTheDefaults) {
  Store().Save("SampleData", R"({"coins": 9, "name": "saved"})");
  SampleManager* sample = &SampleManager::Instance();
  // Replaces only the record in memory; the store keeps 9 coins until the quit saves the defaults
  // over it.
  sample->ResetData();
  EXPECT_EQ(sample->data, Defaults());
  EXPECT_EQ(Stored<SampleData>("SampleData").coins, 9);  // nothing written yet
  Engine::Instance().RequestQuit();
  SampleData stored = Stored<SampleData>("SampleData");
  EXPECT_EQ(stored.coins, 100);
  // The stored text named no stages, so the loaded record had none; finding the asset's stages
  // shows that the reset replaced the whole record.
  EXPECT_EQ(stored.stages, Defaults().stages);
}

TEST_F(DataSingletonTest, ClearDeletesTheKeyAndTheNextPauseWritesTheRecordBack) {
  SampleManager* sample = &SampleManager::Instance();
  sample->data.coins = 42;
  ASSERT_TRUE(sample->Save());
  EXPECT_EQ(sample->preSaves, 1);
  // Unlike ClearAll, this deletes the key at once and leaves no flag behind, so the next pause
  // saves normally.
  EXPECT_TRUE(sample->Clear());
  EXPECT_FALSE(Store().Exists("SampleData"));
  EXPECT_EQ(sample->data.coins, 42);  // the live record is unchanged
  Engine::Instance().SetPaused(true);
  EXPECT_EQ(Stored<SampleData>("SampleData").coins, 42);
}

TEST_F(DataSingletonTest, ResumingWritesNothing) {
  SampleManager* sample = &SampleManager::Instance();
  Engine::Instance().SetPaused(true);
  sample->data.coins = 77;
  Engine::Instance().SetPaused(false);
  // The pause stored 100 before the edit to 77. A save on resuming would have stored 77 and raised
  // preSaves to 2.
  EXPECT_EQ(Stored<SampleData>("SampleData").coins, 100);
  EXPECT_EQ(sample->preSaves, 1);
}

TEST_F(DataSingletonTest, EditingTheLiveRecordNeverReachesTheDefaultsAsset) {
  SampleManager* sample = &SampleManager::Instance();
  // Changes both an inner list and the outer one, so a copy that shared either with the asset
  // would show up below.
  sample->data.stages[0].stars.push_back(1);
  sample->data.stages.push_back(Stage{5, {}});
  const SampleData& asset = *SampleDataDefault::Instance().data;
  EXPECT_EQ(asset.stages.size(), 2u);
  EXPECT_EQ(asset.stages[0].stars, (std::vector<int>{3, 2}));
  sample->ResetData();
  EXPECT_EQ(sample->data.stages.size(), 2u);
}

TEST_F(DataSingletonTest, AMissingDefaultsAssetGivesNoRecordAndCloningSaysWhichFileToAdd) {
  // Opened before the first Instance() call, because the asset is looked up, and its absence
  // reported, at that moment.
  fwtest::LogCapture log;
  AbsentDataDefault& asset = AbsentDataDefault::Instance();
  EXPECT_FALSE(asset.data.has_value());
  EXPECT_EQ(log.CountContaining("AbsentDataDefault.json"), 1u);
  EXPECT_EQ(&AbsentDataDefault::Instance(), &asset);  // not looked up again
  // Without an asset the clone is a freshly constructed record, and the call logs a second line on
  // top of the one from the lookup.
  SampleData clone = asset.CloneData();
  EXPECT_EQ(clone, SampleData{});
  EXPECT_EQ(log.CountContaining("AbsentDataDefault"), 2u);
}

TEST_F(DataSingletonTest, TheDataRootSavesEveryActiveManagerInOneGo) {
  SampleManager::Instance().data.coins = 5;
  OtherManager::Instance().data.level = 6;
  // The call is made only to create the manager, which joins the data root as its third child.
  NoAutoManager::Instance();
  DataRoot* root = &DataRoot::Instance();
  EXPECT_EQ(root->Object()->Children().size(), 3u);
  EXPECT_TRUE(root->Object()->KeptAcrossLoads());
  EXPECT_TRUE(root->SaveAll());
  EXPECT_EQ(Stored<SampleData>("SampleData").coins, 5);
  EXPECT_EQ(Stored<OtherData>("OtherData").level, 6);
  // A deactivated manager gets no pause notification, so it is not saved either.
  OtherManager::Instance().Object()->SetActive(false);
  OtherManager::Instance().data.level = 7;
  // The skipped manager does not count as a failure: the result is true while the store keeps
  // level 6 and the 7 stays in memory.
  EXPECT_TRUE(root->SaveAll());
  EXPECT_EQ(Stored<OtherData>("OtherData").level, 6);
}

}  // namespace
