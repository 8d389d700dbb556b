// The Instant Games adapter: the purchase catalogue from the platform data or the settings asset,
// the platform's answers as events, the operations inert off the games platform, and its data
// manager that never saves by itself.
#include <string>
#include <utility>
#include <vector>

#include "FrameworkTestSupport.h"
#include "PluginTestSupport.h"
#include "engine/app/Engine.h"
#include "engine/bridge/NativeBridge.h"
#include "framework/instant_games/FbIgDataManager.h"
#include "framework/instant_games/FbIgManager.h"
#include "framework/platform/PlatformManager.h"

using namespace NimboFramework;

namespace {

using KeyValue = std::pair<std::string, std::string>;

// Drives FbIgManager from both sides with a recording plugin in place of the native platform.
// Outgoing operations end up in the plugin's list of calls, while incoming answers are sent
// through NativeBridge, delivered by a frame and collected from the manager's events into the
// fixture's members. The plugin's data text stands for what the platform reports and can be
// changed in the middle of a test. Whether operations go out at all depends on the PlatformManager
// flag, which tests switch on themselves and TearDown clears.
class FbIgTest : public fwtest::FrameworkTest {
 protected:
  // The base fixture goes first because it starts the engine, opens the save store and selects the
  // test settings that the catalogue, leaderboard and share lookups rely on.
  void SetUp() override {
    fwtest::FrameworkTest::SetUp();
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    PlatformManager::Instance().Init();
    fbig_ = &FbIgManager::Instance();
    // The events are static and outlive the fixture. The trailing `this` is the key under which
    // TearDown removes the handler; without that removal, a later event would call into a
    // destroyed object.
    FbIgManager::onGetLeaderboard.Add([this](const std::string& text) { leaderboards_.push_back(text); }, this);
    FbIgManager::onGetPlayerData.Add(
        [this](const std::string& key, const std::string& value) { playerData_.emplace_back(key, value); }, this);
    FbIgManager::onPause.Add([this] { ++pauses_; }, this);
  }
  // Undoes SetUp before the members die: the bridge must let go of plugin_, and messages still
  // waiting are drained so that they do not reach the next test. The base goes last because it
  // shuts the engine down.
  void TearDown() override {
    FbIgManager::onGetLeaderboard.Remove(this);
    FbIgManager::onGetPlayerData.Remove(this);
    FbIgManager::onPause.Remove(this);
    PlatformManager::SetFbIg(false);
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    while (engine::NativeBridge::Instance().PendingCount() > 0) engine::NativeBridge::Instance().DeliverPending();
    fwtest::FrameworkTest::TearDown();
  }

  // A message from the games platform, delivered by the next frame.
  void PlatformSays(const std::string& method, const std::string& text) {
    // The frame runs before this helper returns, so a test can check the collected values straight
    // away.
    engine::NativeBridge::Instance().SendMessage("FbIgManager", method, text);
    engine::Engine::Instance().RunFrame();
  }

  // Every operation that would reach the games platform, once each.
  void CallEveryOperation() {
    // The numbers 0, 1 and 7 are looked up in the settings asset, which has an entry for each;
    // only the player data key is passed on as given.
    fbig_->UploadScore(1200, 0);
    fbig_->GetLeaderboard(1);
    fbig_->GetPlayerData("bestLevel");
    fbig_->Share(7);
  }

  fwtest::RecordingPlugin plugin_;
  FbIgManager* fbig_ = nullptr;
  std::vector<std::string> leaderboards_;
  std::vector<KeyValue> playerData_;
  int pauses_ = 0;
};

// Gives one entry per product, in order, so comparing the result also checks how many products
// there are.
std::vector<std::string> ProductIds(const std::vector<PurchaseCatalog>& catalogs) {
  std::vector<std::string> ids;
  for (const PurchaseCatalog& c : catalogs) ids.push_back(c.productID);
  return ids;
}

// ---- purchase catalogue ---------------------------------------------------------------------

TEST_F(FbIgTest, TheCatalogueComesFromThePlatformDataOnlyWhenItIsAnArray) {
  struct Case {
    const char* platformData;
    std::vector<std::string> ids;
  };
  // The one product in the test settings asset; seeing it means the manager fell back from the
  // platform data.
  const std::vector<std::string> asset{"asset_pack"};
  const Case cases[] = {
      {"", asset},                                                        // no platform data
      {R"({"kChannel":"web"})", asset},                                   // no catalogue
      {R"({"kPurchaseCatalog":{"productID":"p1"}})", asset},              // an object, not an array
      {R"({"kPurchaseCatalog":"not json"})", asset},                      // a text that is no JSON
      {R"({"kPurchaseCatalog":[{"productID":"p1"},{"productID":"p2"}]})", {"p1", "p2"}},
      {R"({"kPurchaseCatalog":"[{\"productID\":\"p3\"}]"})", {"p3"}},     // the array as JSON text
      {R"({"kPurchaseCatalog":[]})", {}},                                 // an empty array is a catalogue
  };
  // One manager serves all the rows, so a catalogue remembered from an earlier row would show up
  // as a mismatch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platformData);
    plugin_.data = c.platformData;
    EXPECT_EQ(ProductIds(fbig_->GetPurchaseCatalogs()), c.ids);
  }
}

TEST_F(FbIgTest, APlatformProductIsFilledFromItsMembersAndTheCatalogueIsReadAgainEachTime) {
  // The price text and priceAmount differ on purpose here, which shows that neither is worked out
  // from the other. The second element gives its amount as text, and the bare 7 still takes a
  // place in the list, so three elements make three products.
  plugin_.data = R"({"kPurchaseCatalog":[{"productID":"gems","title":"宝石","description":"100 颗",
      "price":"¥6.00","priceAmount":6.5,"priceCurrencyCode":"CNY"},{"priceAmount":"1.25"},7]})";
  std::vector<PurchaseCatalog> catalogs = fbig_->GetPurchaseCatalogs();
  ASSERT_EQ(catalogs.size(), 3u);
  EXPECT_EQ(catalogs[0], (PurchaseCatalog{"gems", "宝石", "100 颗", "¥6.00", 6.5f, "CNY"}));
  EXPECT_FLOAT_EQ(catalogs[1].priceAmount, 1.25f);
  EXPECT_EQ(catalogs[2], PurchaseCatalog{});  // an element that is no object gives an empty product

  plugin_.data = R"({"kPurchaseCatalog":[{"productID":"later"}]})";
  EXPECT_EQ(ProductIds(fbig_->GetPurchaseCatalogs()), std::vector<std::string>{"later"});
  // Two requests, two questions to the platform: nothing is cached between them, and SetUp asked
  // for no data either.
  EXPECT_EQ(plugin_.CountOf("getData()"), 2u);
}

// ---- the platform's answers -----------------------------------------------------------------

TEST_F(FbIgTest, PlayerDataRaisesOneEventPerMemberInOrder) {
  // Each value reaches the event as text: a string without its quotes, a number, object or list as
  // compact JSON. A null member raises no event, so "gone" is missing from the result.
  PlatformSays("OnGetPlayerData", R"({"a":1,"b":{"c":2},"gone":null,"name":"小明","list":[1,2]})");
  EXPECT_EQ(playerData_, (std::vector<KeyValue>{{"a", "1"}, {"b", R"({"c":2})"}, {"name", "小明"}, {"list", "[1,2]"}}));

  playerData_.clear();
  // Text that is no JSON, and valid JSON that is not an object, both have no members to report and
  // raise nothing.
  PlatformSays("OnGetPlayerData", "not json");
  PlatformSays("OnGetPlayerData", "[1,2]");
  EXPECT_TRUE(playerData_.empty());
}

TEST_F(FbIgTest, LeaderboardAndPauseAnswersRaiseTheirEvents) {
  // The leaderboard answer is handed on as the raw text; parsing is left to the listener.
  PlatformSays("OnGetLeaderboard", R"([{"rank":1,"score":900}])");
  PlatformSays("OnPause", "");
  EXPECT_EQ(leaderboards_, std::vector<std::string>{R"([{"rank":1,"score":900}])"});
  EXPECT_EQ(pauses_, 1);
}

// ---- operations -----------------------------------------------------------------------------

TEST_F(FbIgTest, OffTheGamesPlatformTheOperationsSendNothing) {
  // Guards the premise: with the flag left on, the test would be checking the wrong case.
  ASSERT_FALSE(PlatformManager::IsFbIg());
  CallEveryOperation();
  // The list is not cleared first, so this also requires that SetUp sent nothing to the plugin.
  EXPECT_TRUE(plugin_.calls.empty());
}

TEST_F(FbIgTest, OnTheGamesPlatformTheOperationsReachItsClass) {
  PlatformManager::SetFbIg(true);
  CallEveryOperation();
  // The indexes have become names from the asset: 0 is "best_score" and 1 is "best_level". Share
  // id 7 has become the two texts stored under it.
  EXPECT_EQ(plugin_.calls, (std::vector<std::string>{R"(uploadScore("best_score",1200))",
                                                     R"(getLeaderboard("best_level"))",
                                                     R"(getPlayerData("bestLevel"))",
                                                     R"(share("beat my score","aGk="))"}));
  EXPECT_EQ(plugin_.classes, std::vector<std::string>(4, FbIgManager::kPlatformClass));
}

TEST_F(FbIgTest, ALeaderboardIndexOrShareIdTheAssetLacksSendsNothing) {
  // The flag must be on, or the calls would be dropped for being off the platform and the lookup
  // would go untested.
  PlatformManager::SetFbIg(true);
  fwtest::LogCapture log;
  // The asset's leaderboards include 0 and 1, so 2 is just past the end, and -1 checks the lower
  // bound.
  fbig_->UploadScore(10, 2);
  fbig_->UploadScore(10, -1);
  fbig_->GetLeaderboard(5);
  fbig_->Share(8);
  EXPECT_TRUE(plugin_.calls.empty());
  // One log line for each refused call, so none of them fails silently.
  EXPECT_EQ(log.CountContaining("nothing sent"), 4u);
}

// ---- data manager ---------------------------------------------------------------------------

TEST_F(FbIgTest, TheDataManagerWritesOnlyWhenAskedTo) {
  // The manager has to exist before the pause and the quit request, otherwise their leaving the
  // store empty would prove nothing.
  FbIgDataManager* manager = &FbIgDataManager::Instance();
  engine::Engine::Instance().SetPaused(true);
  engine::Engine::Instance().RequestQuit();
  EXPECT_FALSE(Store().Exists("FbIgData"));
  // Shows that the record was absent above because nobody had asked, not because saving does not
  // work.
  EXPECT_TRUE(manager->Save());
  EXPECT_TRUE(Store().Exists("FbIgData"));
}

}  // namespace
