// The client's copy of the backend's data: the parsers, the tier status questions, the player
// data answer (taken whole or refused whole), and the custom values handed to the plugin.
#include "BackendTestSupport.h"
#include "backend/GwDataHelper.h"
#include "backend/GwHttpResponseEvent.h"
#include "backend/response/GetPlayerDataResponse.h"
#include "backend/response/WithdrawResponse.h"
#include "engine/json/Json.h"

namespace {

using backendtest::AnswerServer;
using backendtest::BackendTest;
using engine::Json;
using Gwnet::GwDataHelper;
using Gwnet::GwDataManager;

// Feeds literal JSON straight into the parsers, GwDataManager's tier questions and the response
// handlers, and checks what the client keeps of it. Tests set up the player record through
// Record() and the tier list through WithTiers(), both held by the GwDataManager singleton, then
// compare the record, the events raised and the calls the recording plugin saw. Only the nickname
// upload needs a loopback server. Event handlers are added under `this` and capture locals by
// reference, so they must be removed before the test returns.
class DataStoreTest : public BackendTest {
 protected:
  // Three tiers needing 0, 5 and 10 videos, 1, 2, 3 login days and best scores 0, 100, 1000.
  GwDataManager* WithTiers() {
    GwDataManager* m = &GwDataManager::Instance();
    // The keys are tier ids, while the status questions take a position in the list: index 1 is
    // the tier with id "2".
    m->withdrawConfigs = GwDataHelper::MakeWithdrawConfigs(Json::parse(R"({
      "1":{"cash":30,"logindaylimit":1,"videonumlimit":0,"levellimit":0},
      "2":{"cash":100,"logindaylimit":2,"videonumlimit":5,"levellimit":100},
      "3":{"cash":500,"logindaylimit":3,"videonumlimit":10,"levellimit":1000}})"));
    return m;
  }
};

// ---- parsers ----------------------------------------------------------------------------------

TEST(GwDataHelperTest, ParsersKeepAnswerOrderAndReadMissingOrOddMembersAsZero) {
  // The ids arrive as 3, 1, 2, so a parser that sorted them would put "1" at index 0 and fail.
  auto tiers = GwDataHelper::MakeWithdrawConfigs(Json::parse(
      R"({"3":{"cash":300},"1":{"cash":"lots","videonumlimit":2},"2":{}})"));
  ASSERT_EQ(tiers.size(), 3u);
  EXPECT_EQ(tiers[0].id, "3");
  EXPECT_EQ(tiers[0].cash, 300);
  EXPECT_EQ(tiers[1].cash, 0);  // not an integer
  EXPECT_EQ(tiers[1].videoNumLimit, 2);
  // An array in place of the object of tiers gives an empty list, not an exception.
  EXPECT_TRUE(GwDataHelper::MakeWithdrawConfigs(Json::array({1, 2})).empty());

  // Only the integer 1 makes a reward valid; 2 and the boolean true both read as false.
  auto rewards = GwDataHelper::MakeRankRewardDatas(Json::parse(
      R"([{"rankName":"week","cash":50,"isValid":1,"validDay":"2026-12-31"},{"isValid":2},{"isValid":true}])"));
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_EQ(rewards[0].reward, 50);
  EXPECT_EQ(rewards[0].validDate, "2026-12-31");
  EXPECT_TRUE(rewards[0].isValid);
  EXPECT_FALSE(rewards[1].isValid);
  EXPECT_FALSE(rewards[2].isValid);

  // A null nickname becomes 游客 plus the player id, here 游客7. The second entry lacks rankIndex and
  // value and is still kept.
  auto ranks = GwDataHelper::MakeRankDatas(Json::parse(
      R"({"data":[{"playerid":7,"nickname":null,"rankIndex":1,"value":900},{"playerid":8,"nickname":"阿明"}]})"));
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[0].nickName, "游客7");
  EXPECT_EQ(ranks[1].nickName, "阿明");
  EXPECT_FALSE(GwDataHelper::MakeMyRankData(Json::parse(R"({"ec":0})")).has_value());

  // A period whose value is not a list ends up without bands and does not spoil the others: "week"
  // is still read.
  auto bands = GwDataHelper::MakeRankWithdrawConfigs(Json::parse(
      R"({"week":[{"degree":1,"startIndex":1,"endIndex":3,"cash":1000,"title":"前三"}],"day":"x"})"));
  ASSERT_EQ(bands["week"].size(), 1u);
  EXPECT_EQ(bands["week"][0].title, "前三");
  EXPECT_TRUE(bands["day"].empty());
}

TEST_F(DataStoreTest, CustomValuesGoToThePluginAsTheirTypes) {
  // The answer's names are translated into the plugin's keys (late to kNativePress, realname to
  // kRealName, adid to kAdConfig). The result code ec is not passed on.
  GwDataHelper::HandleCustomData(Json::parse(R"({"ec":0,"late":3,"realname":1,"adid":"abc"})"));
  EXPECT_EQ(plugin_.CountOf(R"(setData("kNativePress",3))"), 1u);
  EXPECT_EQ(plugin_.CountOf(R"(setData("kRealName",1))"), 1u);
  EXPECT_EQ(plugin_.CountOf(R"(setData("kAdConfig",""abc""))"), 1u);
  EXPECT_EQ(plugin_.CountOf(R"(setData("ec",0))"), 0u);
}

// ---- tier status ------------------------------------------------------------------------------

TEST_F(DataStoreTest, TierStatusFollowsUsedUpFlagsAndVideosWatched) {
  GwDataManager* m = WithTiers();
  Record().videoNum = 5;
  // Tiers past the end of the flags count as not withdrawn, so indexes 1 and 2 are still open.
  Record().withdrawRecord = {1};  // shorter than the tier list
  struct Case {
    int index;
    bool withdrawn;
    // 0 is a used-up tier, 1 one with enough videos, -1 too few videos or an index outside the
    // list. With 5 videos watched, index 1 (needs 5) gives 1, as reaching the limit is enough, and
    // index 2 (needs 10) gives -1.
    int status;
    int videoLimit;
  } cases[] = {
      {-1, false, -1, 0}, {0, true, 0, 0}, {1, false, 1, 5}, {2, false, -1, 10}, {3, false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(m->IsWithdrawn(c.index), c.withdrawn);
    EXPECT_EQ(m->GetWithdrawStatus(c.index), c.status);
    EXPECT_EQ(m->GetWithdrawVideoLimit(c.index), c.videoLimit);
  }
  ASSERT_TRUE(m->GetCurWithdrawConfig().has_value());
  EXPECT_EQ(m->GetCurWithdrawConfig()->id, "2");
  Record().withdrawRecord = {1, 1, 1};
  EXPECT_FALSE(m->GetCurWithdrawConfig().has_value());
}

TEST_F(DataStoreTest, AnyValidWithdrawNeedsEveryLimitOfOneOpenTier) {
  GwDataManager* m = WithTiers();
  Record().withdrawRecord = {1};  // the easy tier is used up
  Record().loginDay = 2;
  Record().videoNum = 5;
  // The argument is the best score. The tier with id "2" needs 100, so 99 misses by one, and the
  // third tier is out of reach with 2 of 3 login days and 5 of 10 videos.
  EXPECT_FALSE(m->AnyValidWithdraw(99));
  EXPECT_TRUE(m->AnyValidWithdraw(100));
  // One login day short closes the second tier again; a score of 5000, above every tier's limit,
  // does not make up for it.
  Record().loginDay = 1;
  EXPECT_FALSE(m->AnyValidWithdraw(5000));
}

// ---- player data ------------------------------------------------------------------------------

TEST_F(DataStoreTest, APlayerDataAnswerFillsTheRecordAndRaisesItsEvent) {
  // The fallback nickname is built from the id already in the record, as this answer brings none.
  Record().playerId = 1234;
  int raised = 0;
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Add([&](const Json&) { ++raised; }, this);
  // The flags sit one level down, under "cash" in withdrawalrecord, and are stored as a flat list
  // by tier position.
  Gwnet::GetPlayerDataResponse().OnSuccess(Json::parse(R"({"ec":0,"data":{
      "nickname":"backend name","avatarurl":"http://a/b.png","totalcash":150,"videonum":4,
      "loginday":3,"continuousloginday":2,"totalpay":30,"withdrawalrecord":{"cash":[1,0,1]},
      "maxlevel":2500,"openid":"wx-1"}})"));
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Remove(this);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Record().nickname, "游客1234");  // no platform nickname
  EXPECT_EQ(Record().avatarUrl, "");         // no platform avatar: the previous one stays
  EXPECT_EQ(Record().totalCash, 150);
  EXPECT_EQ(Record().totalPay, 0);           // not taken from this answer
  EXPECT_EQ(Record().videoNum, 4);
  EXPECT_EQ(Record().loginDay, 3);
  EXPECT_EQ(Record().continuousLoginDay, 2);
  EXPECT_EQ(Record().withdrawRecord, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(Record().maxLevel, 2500);
  EXPECT_EQ(Record().openId, "wx-1");
}

TEST_F(DataStoreTest, APlayerDataAnswerWithAMemberOfTheWrongTypeChangesNothing) {
  Record().totalCash = 500;
  Record().videoNum = 7;
  const Gwnet::GwUserData before = Record();
  // The first three answers carry a valid videonum of 9 before the bad member. A handler that
  // stored members while reading them would leave 9 in place of 7.
  const char* answers[] = {
      R"({"ec":0,"data":{"videonum":9,"totalcash":"lots"}})",
      R"({"ec":0,"data":{"videonum":9,"withdrawalrecord":{"cash":[1,"x"]}}})",
      R"({"ec":0,"data":{"videonum":9,"openid":5}})",
      R"({"ec":0,"data":[1,2]})",
      R"({"ec":0})",
  };
  int raised = 0;
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Add([&](const Json&) { ++raised; }, this);
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    Gwnet::GetPlayerDataResponse().OnSuccess(Json::parse(answer));
    EXPECT_EQ(Record(), before);
  }
  Gwnet::GwHttpResponseEvent::onGetPlayerData.Remove(this);
  // Counted over all five answers: a refused one must not tell listeners that data arrived.
  EXPECT_EQ(raised, 0);
}

TEST_F(DataStoreTest, APlatformNicknameWinsAndIsUploaded) {
  AnswerServer server([](const std::string&) { return AnswerServer::Answer(200, R"({"ec":0})"); });
  Gwnet::GwServerManager::UseAddress(server.Url(), false);
  // Requests go out only once a helper exists. Making it here avoids GwHttpRequest::Init(), whose
  // start-up requests would add to the bodies counted below.
  Gwnet::GwHttpRequest::helper = std::make_unique<Gwnet::GwRequestHelper>();
  plugin_.data = R"({"kNickname":"小明"})";
  GwDataManager::Instance().SetNickname("old");
  EXPECT_EQ(Record().nickname, "小明");
  Settle();
  ASSERT_EQ(server.Bodies().size(), 1u);
  // The info member is a string holding JSON text, not a nested object, so it is compared as text.
  EXPECT_EQ(Json::parse(server.Bodies()[0])["info"], R"({"nickname":"小明"})");
  // The helper is static and would leave requests switched on for later tests.
  Gwnet::GwHttpRequest::helper.reset();
}

TEST_F(DataStoreTest, AWithdrawalAnswerWithoutTheBalanceKeepsTheStoredOne) {
  Record().totalCash = 800;
  Record().totalPay = 100;
  int raised = -1;
  Gwnet::GwHttpResponseEvent::onWithdrawSuccess.Add([&](int id) { raised = id; }, this);
  Gwnet::WithdrawResponse(2).OnSuccess(Json::parse(R"({"ec":0,"orderid":9})"));
  EXPECT_EQ(Record().totalCash, 800);
  EXPECT_EQ(Record().totalPay, 100);
  Gwnet::WithdrawResponse(2).OnSuccess(Json::parse(R"({"ec":0,"totalcash":500,"totalpay":400})"));
  EXPECT_EQ(Record().totalCash, 500);
  EXPECT_EQ(Record().totalPay, 400);
  Gwnet::GwHttpResponseEvent::onWithdrawSuccess.Remove(this);
  // Listeners get the id given to the response's constructor, not a member of the answer.
  EXPECT_EQ(raised, 2);
  // A known code becomes a message for the player; an unknown one comes back unchanged.
  EXPECT_EQ(Gwnet::WithdrawResponse::FailureText("-5"), "余额不足!");
  EXPECT_EQ(Gwnet::WithdrawResponse::FailureText("-7"), "-7");
}

}  // namespace
