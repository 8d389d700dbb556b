// The browser build served beside the backend (--web), and the page origins allowed to call the
// backend from another address (--allow-origin).
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "gwnet/EmbeddedServer.h"

namespace gwnet::test {
namespace {

using Json = nlohmann::ordered_json;
const std::string kAllowed = "http://127.0.0.1:8000";

// Serves the "page" subfolder while the database and secret.txt lie one level above it, so a path
// that climbs out of the page would reach a file that really exists.
class WebPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/gwnet-web-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    std::filesystem::create_directories(_dir + "/page/fonts");
    Write("page/index.html", "<!doctype html><title>游戏</title>");
    // The length is given because the bytes start with a null; as a plain C string the content
    // would be empty. The test later expects these 8 bytes back.
    Write("page/nimbo-blocks.wasm", std::string("\0asm\1\0\0\0", 8));
    Write("page/fonts/NimboCJK.ttf", "font");
    Write("secret.txt", "not served");
    _options.dbUrl = "sqlite:" + _dir + "/backend.db";
    _options.settingsPath = std::string(GWNET_CONFIG_DIR) + "/server-settings.json";
    _options.webDir = _dir + "/page";
    _options.allowedOrigins = {kAllowed};
  }
  // The tests hold their server in a local variable, so it is destroyed before this removes the
  // folder with its database.
  void TearDown() override { std::filesystem::remove_all(_dir); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(_dir + "/" + name, std::ios::binary) << bytes;
  }
  std::unique_ptr<EmbeddedServer> Start() {
    std::string error;
    auto server = EmbeddedServer::Start(_options, &error);
    // An ASSERT cannot be used in a function that returns a value, so a failed start is recorded
    // here and callers must check for null themselves.
    EXPECT_NE(server, nullptr) << error;
    return server;
  }

  std::string _dir;
  EmbeddedServer::Options _options;
};

const std::string kLogin = Json{{"action", "login"}, {"playerid", 0}, {"packagename", "p"}, {"version", 1},
                                {"channel", "c"}}.dump();

TEST_F(WebPageTest, ThePageFilesAreServedBesideTheBackendAndNothingElse) {
  auto server = Start();
  ASSERT_NE(server, nullptr);
  httplib::Client client("127.0.0.1", server->Port());
  struct Case {
    const char* path;
    int status;
    const char* type;
  };
  // The first two escapes climb from the page to the existing secret.txt, one directly and one
  // through "fonts"; the third writes the dots as %2e, which decodes to the same path. A null type
  // skips the header check.
  const Case cases[] = {
      {"/", 200, "text/html;charset=utf-8"},
      {"/index.html", 200, "text/html;charset=utf-8"},
      {"/nimbo-blocks.wasm", 200, "application/wasm"},
      {"/fonts/NimboCJK.ttf", 200, "font/ttf"},
      {"/missing.js", 404, nullptr},
      {"/../secret.txt", 404, nullptr},
      {"/fonts/../../secret.txt", 404, nullptr},
      {"/%2e%2e/secret.txt", 404, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto answer = client.Get(c.path);
    // The result is false when no answer arrived, and reading a status from it would then be
    // invalid.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    if (c.type) {
      EXPECT_EQ(answer->get_header_value("Content-Type"), c.type);
    }
    // Checked besides the status, so a 404 that still carried the text of secret.txt would fail
    // too.
    EXPECT_EQ(answer->body.find("not served"), std::string::npos);
  }
  EXPECT_EQ(client.Get("/nimbo-blocks.wasm")->body.size(), 8u);
  // The backend still answers at its addresses.
  auto login = client.Post("/", kLogin, "application/json");
  ASSERT_TRUE(login);
  EXPECT_EQ(Json::parse(login->body).value("ec", -1), 0);
  EXPECT_EQ(client.Get("/healthz")->status, 200);
}

TEST_F(WebPageTest, OnlyAnAllowedPageOriginIsToldItMayReadTheAnswers) {
  auto server = Start();
  ASSERT_NE(server, nullptr);
  httplib::Client client("127.0.0.1", server->Port());
  // 1. the action: the allowed origin is named back, another gets no such header
  auto allowed = client.Post("/", {{"Origin", kAllowed}}, kLogin, "application/json");
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), kAllowed);
  auto other = client.Post("/", {{"Origin", "http://127.0.0.1:9999"}}, kLogin, "application/json");
  ASSERT_TRUE(other);
  // The request of a foreign origin is still carried out with ec 0. The browser, not the server,
  // withholds the answer from the page, and it does so because the header is missing.
  EXPECT_EQ(Json::parse(other->body).value("ec", -1), 0);
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
  // 2. the browser's preflight
  auto preflight = client.Options("/", {{"Origin", kAllowed}, {"Access-Control-Request-Method", "POST"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), kAllowed);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "POST");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
  // This origin differs from the allowed one in its port alone, which already makes it another
  // origin.
  auto refused = client.Options("/", {{"Origin", "http://127.0.0.1:9999"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin"));
}

TEST_F(WebPageTest, AFolderWithoutAPageIsRefusedWithItsReason) {
  // The folder itself remains, so this start must fail on the missing index.html; the second start
  // names a folder that does not exist and must give a different reason.
  std::filesystem::remove(_dir + "/page/index.html");
  std::string error;
  EXPECT_EQ(EmbeddedServer::Start(_options, &error), nullptr);
  EXPECT_NE(error.find("holds no index.html"), std::string::npos) << error;
  // The options belong to this test's own fixture object, so changing them does not affect other
  // tests.
  _options.webDir = _dir + "/nowhere";
  EXPECT_EQ(EmbeddedServer::Start(_options, &error), nullptr);
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace gwnet::test
