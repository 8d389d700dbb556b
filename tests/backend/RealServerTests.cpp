// The backend client against the real gwnet-server on a loopback port: the start-up requests,
// uploads, the WeChat binding, and a credited balance that survives a quit before its upload was
// answered.
#include "BackendTestSupport.h"
#include "backend/GwHttpResponseEvent.h"
#include "engine/json/Json.h"
#include "support/GwnetServerProcess.h"

namespace {

using backendtest::BackendTest;
using backendtest::Heard;
using engine::Json;
using Gwnet::GwDataManager;
using Gwnet::GwHttpRequest;
using Gwnet::GwServerManager;

class RealServerTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    ASSERT_TRUE(server_.Running()) << "gwnet-server did not start; see " << serverDir_.Path() << "/gwnet.log";
    GwServerManager::UseAddress(server_.Url(), false);
  }

  // A new run of the client on the same save store: every singleton made afresh, the record
  // read back from the store.
  void Restart(const std::string& url) {
    engine::HttpClient::Instance().CancelAll();
    engine::Engine::Instance().Shutdown();
    NimboFramework::SingletonRegistry::ResetAllForTests();
    std::string error;
    ASSERT_TRUE(engine::Engine::Instance().Init({.device = engine::DeviceKind::Null, .manualClock = true}, error));
    engine::Assets::SetSettingsDir(settings_.Path().string());
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    NimboFramework::PlatformManager::Instance().Init();
    GwServerManager::UseAddress(url, false);
  }

  // The server's own view of the player's fields.
  Json ServerData(const std::vector<std::string>& fields) {
    Heard heard = Post("getPlayerData", Json{{"info", Json(fields).dump()}});
    EXPECT_EQ(heard.successes.size(), 1u) << (heard.failures.empty() ? "" : heard.failures[0]);
    return heard.successes.empty() ? Json() : heard.successes[0]["data"];
  }

  fwtest::TempDir serverDir_;
  testsupport::GwnetServerProcess server_{serverDir_.Path().string()};
};

TEST_F(RealServerTest, StartUpLogsInFetchesEverythingAndASecondRunIsTheSamePlayer) {
  Json gameConfig;
  Gwnet::GwHttpResponseEvent::onGetGameConfig.Add([&](const Json& c) { gameConfig = c; }, this);
  int playerDataEvents = 0;
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Add([&](const Json&) { ++playerDataEvents; }, this);

  GwHttpRequest::Init();
  ASSERT_TRUE(Settle());
  Gwnet::GwHttpResponseEvent::onGetGameConfig.Remove(this);
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Remove(this);

  const int playerId = Record().playerId;
  EXPECT_GT(playerId, 0);
  EXPECT_EQ(playerDataEvents, 1);
  EXPECT_EQ(Record().nickname, "游客" + std::to_string(playerId));
  EXPECT_EQ(Record().loginDay, 1);
  EXPECT_TRUE(gameConfig.is_object() && !gameConfig.empty());
  EXPECT_FALSE(GwDataManager::Instance().withdrawConfigs.empty());
  EXPECT_EQ(GwServerManager::Stats().failed, 0) << GwServerManager::Stats().lastResult;
  EXPECT_EQ(plugin_.CountOf(R"(setData("kNativePress",3))"), 1u);  // the shipped settings' late

  // The record is saved at quit; the next run logs in as the same player.
  ASSERT_TRUE(GwDataManager::Instance().Save());
  Restart(server_.Url());
  EXPECT_EQ(Record().playerId, playerId);
  GwHttpRequest::Init();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Record().playerId, playerId);
}

TEST_F(RealServerTest, VideosScoresAndTheWeChatBindingReachTheServer) {
  GwHttpRequest::Init();
  ASSERT_TRUE(Settle());
  GwHttpRequest::RequestUploadVideoEvent();
  GwHttpRequest::RequestUploadData("maxlevel", Json(2500), false);
  Record().openId = "wx-open-id-1";
  GwHttpRequest::RequestBindWx();
  ASSERT_TRUE(Settle());
  Json data = ServerData({"videonum", "maxlevel", "openid"});
  EXPECT_EQ(data["videonum"], 1);
  EXPECT_EQ(data["maxlevel"], 2500);
  EXPECT_EQ(data["openid"], "wx-open-id-1");
  EXPECT_EQ(GwServerManager::Stats().failed, 0) << GwServerManager::Stats().lastResult;
}

TEST_F(RealServerTest, ACreditSurvivesAQuitBeforeItsUploadWasAnsweredAndGoesUpAtTheNextStart) {
  GwHttpRequest::Init();
  ASSERT_TRUE(Settle());
  const int playerId = Record().playerId;

  // The credit while the backend cannot be reached: kept, marked unsent, already in the store.
  GwServerManager::server->url = "http://127.0.0.1:" + std::to_string(fwtest::RefusingPort()) + "/";
  EXPECT_EQ(GwDataManager::Instance().CreditCash(88), 88);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Record().cashUnsent);
  auto stored = Stored<Gwnet::GwUserData>("GwUserData");
  EXPECT_EQ(stored.totalCash, 88);
  EXPECT_TRUE(stored.cashUnsent);

  // A quit without another save, then a start with the backend back: the player-data answer
  // (balance 0) does not replace the unsent balance, which goes up after the login.
  Restart(server_.Url());
  EXPECT_EQ(Record().totalCash, 88);
  GwHttpRequest::Init();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Record().playerId, playerId);
  EXPECT_EQ(Record().totalCash, 88);
  EXPECT_FALSE(Record().cashUnsent);
  EXPECT_EQ(ServerData({"totalcash"})["totalcash"], 88);
}

TEST_F(RealServerTest, ACreditIsAppliedAsAChangeOnTopOfWhateverTheBackendHoldsSince) {
  GwHttpRequest::Init();
  ASSERT_TRUE(Settle());
  GwDataManager::Instance().CreditCash(100);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Record().cashBase, 100);

  // Meanwhile the backend's balance went down to 40 (a withdrawal this client has not seen).
  Heard other = Post("updatePlayerData", Json{{"info", R"({"totalcash":40})"}});
  ASSERT_EQ(other.successes.size(), 1u);

  // The next credit goes up as +50 on the old base: the backend holds 90, and so does the client.
  GwDataManager::Instance().CreditCash(50);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ServerData({"totalcash"})["totalcash"], 90);
  EXPECT_EQ(Record().totalCash, 90);
  EXPECT_EQ(Record().cashBase, 90);
  EXPECT_FALSE(Record().cashUnsent);
}

}  // namespace
