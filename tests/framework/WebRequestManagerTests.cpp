// Image downloads from a loopback server.
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/time/WebRequestManager.h"

using namespace NimboFramework;
using fwtest::LoopbackServer;

namespace {

// Images are fetched over real HTTP from a server inside the test, which then looks at what
// reaches the callback, the log and the server. A test starts the server with a fixed answer,
// calls LoadTexture, and runs frames through Settled before it checks anything, because the result
// arrives in a later frame. This constant is the PNG signature followed by plain text: enough to
// count as an image, though no real picture. The image decoder is set on the class, not on one
// request, so it applies to each download that follows.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of the picture";

class WebRequestTest : public fwtest::FrameworkTest {
 protected:
  // Both conditions are needed: a transfer can be finished while the routine that handles its
  // result has yet to run. Callers assert the result, since false means the work did not end
  // within the frames allowed.
  bool Settled() {
    return FramesUntil([] {
      return !engine::HttpClient::Instance().HasActive() && engine::RoutineScheduler::Instance().Count() == 0;
    });
  }
};

TEST_F(WebRequestTest, AnImageIsDownloadedAndHandedOver) {
  LoopbackServer server([](const std::string&) {
    return LoopbackServer::Answer(200, "Content-Type: image/png\r\n", kPng);
  });
  std::vector<WebImage> received;
  // The image is passed by reference and push_back copies it, so it can be examined after the
  // callback has returned.
  WebRequestManager::Instance().LoadTexture(server.Url("/avatar.png"), [&](const WebImage& i) { received.push_back(i); });
  ASSERT_TRUE(Settled());
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].bytes, kPng);
  EXPECT_EQ(received[0].contentType, "image/png");
  // With no decoder set, the bytes are handed over as they came and the texture id stays 0.
  EXPECT_EQ(received[0].textureId, 0u);
  std::string head = server.Heads()[0];
  EXPECT_TRUE(head.starts_with("GET /avatar.png ")) << head;
  EXPECT_NE(head.find("Accept: image/*"), std::string::npos) << head;
}

TEST_F(WebRequestTest, TheRenderersDecoderTurnsTheBytesIntoATexture) {
  // The answer has no Content-Type header, so the image has to be accepted by its bytes.
  LoopbackServer server([](const std::string&) { return LoopbackServer::Answer(200, "", kPng); });
  // The decoder fills in the image it is given, and the callback then sees the same fields.
  // Returning true accepts the image.
  WebRequestManager::SetImageDecoder([](WebImage& image, std::string&) {
    image.textureId = 17;
    image.width = image.height = 64;
    return true;
  });
  uint32_t texture = 0;
  WebRequestManager::Instance().LoadTexture(server.Url(), [&](const WebImage& i) { texture = i.textureId; });
  ASSERT_TRUE(Settled());
  EXPECT_EQ(texture, 17u);
}

TEST_F(WebRequestTest, AFailedDownloadLogsItsErrorAndCallsNothing) {
  struct Case {
    const char* what;
    std::string answer;  // empty: nobody listens
    std::string logged;
    bool decoderRefuses;
  };
  const Case cases[] = {
      {"not found", LoopbackServer::Answer(404, ""), "404", false},
      {"nobody listens", "", "127.0.0.1", false},
      {"not an image", LoopbackServer::Answer(200, "Content-Type: text/html\r\n", "<html/>"), "not a PNG or JPEG", false},
      {"the decoder refuses it", LoopbackServer::Answer(200, "", kPng), "bad pixels", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string answer = c.answer;
    LoopbackServer server([answer](const std::string&) { return answer; });
    if (c.decoderRefuses)
      WebRequestManager::SetImageDecoder([](WebImage&, std::string& error) {
        error = "bad pixels";
        return false;
      });
    // An empty answer selects a port that refuses connections, so the server above gets no
    // request. The logged error must then contain the address.
    std::string url = c.answer.empty() ? "http://127.0.0.1:" + std::to_string(fwtest::RefusingPort()) + "/a.png"
                                       : server.Url("/a.png");
    fwtest::LogCapture log;
    bool called = false;
    WebRequestManager::Instance().LoadTexture(url, [&](const WebImage&) { called = true; });
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(called);
    // Exactly one line is expected, so a failure may not be reported twice on its way up.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
    // The refusing decoder would otherwise stay set for later downloads.
    WebRequestManager::SetImageDecoder({});
  }
}

TEST_F(WebRequestTest, AnEmptyAddressSendsNothingAndEveryCallMakesItsOwnDownload) {
  LoopbackServer server([](const std::string&) { return LoopbackServer::Answer(200, "", kPng); });
  int calls = 0;
  WebRequestManager* manager = &WebRequestManager::Instance();
  manager->LoadTexture("", [&](const WebImage&) { ++calls; });
  // This is checked before any frame runs: an empty address must not even start a routine or a
  // transfer.
  EXPECT_EQ(engine::RoutineScheduler::Instance().Count(), 0u);
  EXPECT_FALSE(engine::HttpClient::Instance().HasActive());
  manager->LoadTexture(server.Url(), [&](const WebImage&) { ++calls; });
  manager->LoadTexture(server.Url(), [&](const WebImage&) { ++calls; });
  manager->LoadTexture(server.Url(), nullptr);  // nothing to call: fine
  ASSERT_TRUE(Settled());
  EXPECT_EQ(calls, 2);
  // Two requests for the same address are neither merged nor cached, and the one without a
  // callback is still sent. That makes three requests but two calls.
  EXPECT_EQ(server.Requests(), 3);
}

}  // namespace
