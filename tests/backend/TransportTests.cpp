// The exchange with the backend: profile choice, envelope, scrambling, result codes, and the
// faults a backend can show (down, refusing, stalling, garbage, huge answers).
#include <thread>

#include "BackendTestSupport.h"
#include "backend/GwServerSetting.h"
#include "engine/json/Json.h"
#include "engine/util/DeviceInfo.h"

namespace {

using backendtest::AnswerServer;
using backendtest::BackendTest;
using backendtest::Heard;
using engine::Json;
using Gwnet::GwServerManager;

// Sends requests through GwServerManager and checks both ends: the bodies a loopback AnswerServer
// received, and what the response handler and requestCallback were told. Answers arrive through
// the frame loop, so Post() runs frames until its handler has heard or the time is up.
// UseAddress() points the client at each test's server and has to come before the request. The
// fixture's settings supply the one-second timeout and the 65536-byte answer limit that the stall
// and huge-body cases run into. The last suite covers requests made before the address is known.
class TransportTest : public BackendTest {};

// ---- profile and envelope ---------------------------------------------------------------------

TEST_F(TransportTest, TheProfileOfThisApplicationIsChosenElseTheFirst) {
  struct Case {
    const char* name;
    // The packages of the first and second profile, in file order; the application's own is
    // com.nimbo.blocks. The match is case-sensitive, so COM.NIMBO.BLOCKS falls back to the first
    // profile.
    const char* packages[2];
    const char* chosenUrl;
  } cases[] = {
      {"none matches", {"com.other.a", "com.other.b"}, "http://first/"},
      {"second matches", {"com.other.a", "com.nimbo.blocks"}, "http://second/"},
      {"case differs", {"com.other.a", "COM.NIMBO.BLOCKS"}, "http://first/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case loaded, so that the address comes from the settings written
    // next.
    NimboFramework::SingletonRegistry::ResetAllForTests();
    WriteServerSetting(std::string(R"({"servers":[{"package":")") + c.packages[0] +
                       R"(","url":"http://first/"},{"package":")" + c.packages[1] +
                       R"(","url":"http://second/"}]})");
    EXPECT_EQ(GwServerManager::AddressInUse(), c.chosenUrl);
  }
}

TEST_F(TransportTest, TheAddressOfThisRunReplacesTheProfilesAndAnEmptyOneMeansNoBackend) {
  GwServerManager::UseAddress("http://127.0.0.1:9/", true);
  EXPECT_EQ(GwServerManager::AddressInUse(), "http://127.0.0.1:9/");
  EXPECT_TRUE(GwServerManager::IsEmbedded());

  // With an empty address the request still ends in the handler, as a failure. IsEmbedded() turns
  // false although true was passed, as there is no backend to be embedded.
  GwServerManager::UseAddress("", true);
  Heard heard = Post("login");
  ASSERT_EQ(heard.failures.size(), 1u);
  EXPECT_NE(heard.failures[0].find("no backend"), std::string::npos) << heard.failures[0];
  EXPECT_FALSE(GwServerManager::IsEmbedded());
}

TEST_F(TransportTest, TheEnvelopeComesFirstInItsOrderWithTheVersionAsANumber) {
  AnswerServer server([](const std::string&) { return AnswerServer::Answer(200, R"({"ec":0})"); });
  GwServerManager::UseAddress(server.Url(), false);
  Post("login", Json{{"extra", 1}});
  ASSERT_EQ(server.Bodies().size(), 1u);
  Json sent = Json::parse(server.Bodies()[0]);
  std::vector<std::string> keys;
  for (auto it = sent.begin(); it != sent.end(); ++it) keys.push_back(it.key());
  // The expected order is not alphabetical, so a JSON type that sorted its keys would fail here;
  // members added by the caller follow the envelope.
  EXPECT_EQ(keys, (std::vector<std::string>{"action", "playerid", "packagename", "version", "channel", "extra"}));
  EXPECT_EQ(sent["action"], "login");
  EXPECT_EQ(sent["playerid"], 0);  // before any login answer
  EXPECT_EQ(sent["packagename"], "com.nimbo.blocks");
  EXPECT_EQ(sent["version"], GwServerManager::VersionNumber(engine::DeviceInfo::Version()));
  EXPECT_EQ(sent["channel"], "default");
}

TEST(GwServerManagerUtilities, VersionNumbersScramblingAndQueryStrings) {
  // The dots are dropped and the remaining digits read as one number: "1.0.10" gives 1010.
  EXPECT_EQ(GwServerManager::VersionNumber("2.3"), 23);
  EXPECT_EQ(GwServerManager::VersionNumber("1.0.10"), 1010);
  EXPECT_EQ(GwServerManager::VersionNumber("1.2.3"), 123);

  // Off: the text as it is, both ways.
  EXPECT_EQ(GwServerManager::Encrypt("{\"a\":1}", false), "{\"a\":1}");
  EXPECT_EQ(GwServerManager::Decrypt("{\"a\":1}", false), "{\"a\":1}");
  // On: byte i XOR (n + key + i) going out; the answer is an array of bytes XOR (key + j).
  GwServerManager::server = Gwnet::GwServer{"p", "u", 1, 2};
  std::string out = GwServerManager::Encrypt("ab", true);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(out[0]), 'a' ^ (2 + 1 + 0));
  EXPECT_EQ(static_cast<uint8_t>(out[1]), 'b' ^ (2 + 1 + 1));
  std::string answer = "[" + std::to_string('o' ^ 2) + "," + std::to_string('k' ^ 3) + "]";
  EXPECT_EQ(GwServerManager::Decrypt(answer, true), "ok");
  // Valid JSON that is not an array of bytes gives no value, which callers can tell apart from an
  // empty text.
  EXPECT_EQ(GwServerManager::Decrypt("{\"not\":\"bytes\"}", true), std::nullopt);
  // The profile is static and this test has no fixture to clean up after it.
  GwServerManager::server.reset();

  // The separator is & when the address already has a question mark, otherwise a question mark,
  // which is added even when there are no parameters.
  EXPECT_EQ(GwServerManager::CreateGetData("a?x=1", {{"b", "2"}}), "a?x=1&b=2");
  EXPECT_EQ(GwServerManager::CreateGetData("a", {{"b", "2"}, {"c", "3"}}), "a?b=2&c=3");
  EXPECT_EQ(GwServerManager::CreateGetData("a", {}), "a?");
  EXPECT_EQ(GwServerManager::MD5Encrypt("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// ---- answers and result codes -----------------------------------------------------------------

TEST_F(TransportTest, EachAnswerReachesTheHandlerAsSuccessOrAClearFailure) {
  // Two bodies would succeed but for one fault. The 500 answer holds ec 0, so the status alone
  // fails it; the huge one is 200000 spaces before valid JSON, so only the size limit does.
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool success;
    std::string failureHas;  // part of the failure text
  } cases[] = {
      {"ec 0 gives the whole answer", 200, R"({"ec":0,"playerid":12})", true, ""},
      {"ec with status gives the status text", 200, R"({"ec":1,"status":-3})", false, "-3"},
      {"ec without status gives the ec text", 200, R"({"ec":2})", false, "2"},
      {"status as a string", 200, R"({"ec":4,"status":"-5"})", false, "-5"},
      {"not JSON", 200, "<html>oops</html>", false, "not JSON"},
      {"a JSON array", 200, "[1,2,3]", false, "not an object"},
      {"no ec", 200, R"({"status":0})", false, "no result code"},
      {"ec of the wrong type", 200, R"({"ec":{"x":1}})", false, "not an integer"},
      {"empty body", 200, "", false, "not JSON"},
      {"HTTP error status", 500, R"({"ec":0})", false, "500"},
      {"a huge body", 200, std::string(200000, ' ') + R"({"ec":0})", false, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own server, stopped at the end of the pass, so the address must be set
    // again every time.
    AnswerServer server([&](const std::string&) { return AnswerServer::Answer(c.status, c.body); });
    GwServerManager::UseAddress(server.Url(), false);
    std::vector<std::string> callbackTexts;
    GwServerManager::requestCallback.Add([&](const std::string& t) { callbackTexts.push_back(t); }, this);
    Heard heard = Post("login");
    // Removed before the assertions: a failing ASSERT leaves the test at once, and the handler
    // would then refer to a vector that is gone.
    GwServerManager::requestCallback.Remove(this);
    ASSERT_EQ(heard.Count(), 1u);
    ASSERT_EQ(callbackTexts.size(), 1u);
    if (c.success) {
      ASSERT_EQ(heard.successes.size(), 1u);
      EXPECT_EQ(heard.successes[0]["playerid"], 12);
      // rfind from position 0 tests for a prefix; the answer's text after it is left open.
      EXPECT_EQ(callbackTexts[0].rfind("请求成功 action:\"login\" \n ", 0), 0u) << callbackTexts[0];
    } else {
      ASSERT_EQ(heard.failures.size(), 1u);
      EXPECT_NE(heard.failures[0].find(c.failureHas), std::string::npos) << heard.failures[0];
    }
  }
  // The counters run on across address changes: eleven cases, one request each, and only the first
  // succeeds.
  EXPECT_EQ(GwServerManager::Stats().sent, 11);
  EXPECT_EQ(GwServerManager::Stats().failed, 10);
  EXPECT_EQ(GwServerManager::Stats().lastAction, "login");
}

TEST_F(TransportTest, ARefusedConnectionFailsWithTheTransportsText) {
  GwServerManager::UseAddress("http://127.0.0.1:" + std::to_string(fwtest::RefusingPort()) + "/", false);
  std::vector<std::string> callbackTexts;
  GwServerManager::requestCallback.Add([&](const std::string& t) { callbackTexts.push_back(t); }, this);
  Heard heard = Post("getGameConfig");
  GwServerManager::requestCallback.Remove(this);
  ASSERT_EQ(heard.failures.size(), 1u);
  EXPECT_FALSE(heard.failures[0].empty());
  ASSERT_EQ(callbackTexts.size(), 1u);
  // The handler and the callback get the same transport text; the callback puts the action in
  // front of it.
  EXPECT_EQ(callbackTexts[0], "请求失败 action:\"getGameConfig\" \n errorMsg:" + heard.failures[0]);
}

TEST_F(TransportTest, AStallingBackendTimesOutWhileTheFrameLoopRunsOn) {
  // Stalls for up to 3 s (300 times 10 ms), well past the timeout, but looks at Stopping() so that
  // shutting the server down need not wait for the rest. Capturing `server` inside its own
  // initializer works because the handler runs only when a request arrives.
  AnswerServer server([&](const std::string&) {
    for (int i = 0; i < 300 && !server.Stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return AnswerServer::Answer(200, R"({"ec":0})");
  });
  GwServerManager::UseAddress(server.Url(), false);
  Heard heard;
  Json request = Gwnet::GwRequestHelper().MakeBasePostData("login");
  // Sent by hand instead of through Post(), so that the condition below can count the frames.
  GwServerManager::Instance().Request(&request, std::make_unique<backendtest::HeardResponse>(heard));
  int frames = 0;
  auto started = std::chrono::steady_clock::now();
  FramesUntil([&] { ++frames; return heard.Count() > 0; }, 1.0 / 60, 5);
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(heard.failures.size(), 1u);
  EXPECT_NE(heard.failures[0].find("timed out"), std::string::npos) << heard.failures[0];
  // Slightly under the full second, to allow for timer slack.
  EXPECT_GE(waited, 0.9);    // the settings' one second
  EXPECT_GT(frames, 20);     // frames went on meanwhile
}

TEST_F(TransportTest, AnAbsentRequestFailsAtOnceAndARootedDeviceSendsNothing) {
  Heard heard;
  GwServerManager::Instance().Request(nullptr, std::make_unique<backendtest::HeardResponse>(heard));
  // No frames are run in between: the handler is called from within Request() itself.
  EXPECT_EQ(heard.failures, std::vector<std::string>{"requestData is null!"});

  AnswerServer server([](const std::string&) { return AnswerServer::Answer(200, R"({"ec":0})"); });
  GwServerManager::UseAddress(server.Url(), false);
  plugin_.data = R"({"kIsDeviceRooted":true})";
  // The platform manager asks the plugin for the flag before the login is tried.
  NimboFramework::PlatformManager::Instance().GetData("kIsDeviceRooted", true);
  fwtest::LogCapture log;
  // The handler is never called for a rooted device, so Post() waits out its whole time; 0.3 s
  // keeps that short.
  Heard rooted = Post("login", Json::object(), 0.3);
  EXPECT_EQ(rooted.Count(), 0u);
  EXPECT_TRUE(server.Bodies().empty());
  EXPECT_EQ(log.CountContaining("设备异常！！！"), 1u);
}

TEST_F(TransportTest, NothingIsSentBeforeInit) {
  AnswerServer server([](const std::string&) { return AnswerServer::Answer(200, R"({"ec":0,"playerid":5})"); });
  GwServerManager::UseAddress(server.Url(), false);
  Gwnet::GwHttpRequest::RequestLogin();
  Gwnet::GwHttpRequest::RequestUploadVideoEvent();
  // Runs a few frames, so that a request wrongly queued would have a chance to reach the server.
  Settle(0.3);
  EXPECT_TRUE(server.Bodies().empty());
  // The server would have answered with player id 5, so 0 shows that no login answer was taken in.
  EXPECT_EQ(Record().playerId, 0);
}

}  // namespace

namespace {

using backendtest::AnswerServer;
using backendtest::Heard;

// This unnamed namespace is the same one as above, so GwServerManager is already visible here.
class HeldTransportTest : public backendtest::BackendTest {};

TEST_F(HeldTransportTest, RequestsMadeWhileTheAddressIsPendingGoOutOnceItIsKnown) {
  AnswerServer server([](const std::string&) { return AnswerServer::Answer(200, R"({"ec":0,"playerid":3})"); });
  // The hold must come before the request, which would otherwise go to the address in the
  // fixture's settings.
  GwServerManager::HoldRequestsForAddress();
  Heard heard;
  engine::Json request = Gwnet::GwRequestHelper().MakeBasePostData("login");
  GwServerManager::Instance().Request(&request, std::make_unique<backendtest::HeardResponse>(heard));
  Frames(30);
  // A held request is neither failed nor sent; its handler simply hears nothing yet.
  EXPECT_EQ(heard.Count(), 0u);
  EXPECT_TRUE(server.Bodies().empty());

  // Naming the address also releases the held requests; no second call to Request() is needed.
  GwServerManager::UseAddress(server.Url(), true);
  ASSERT_TRUE(FramesUntil([&] { return heard.Count() > 0; }));
  ASSERT_EQ(heard.successes.size(), 1u);
  // The held request goes out once, not again for each frame it waited.
  EXPECT_EQ(server.Bodies().size(), 1u);
}

}  // namespace
