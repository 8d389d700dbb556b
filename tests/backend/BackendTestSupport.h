#pragma once
// What the backend client tests share.
//
// Sections
//   1. AnswerServer: the loopback server answering each POST with what the test says (garbage,
//      a stall, a huge body); it keeps the bodies it was sent
//   2. Heard: a response handler that records what it heard
//   3. BackendTest: the fixture (the framework fixture, the recording plugin as the platform,
//      the shipped settings, a GwServerSetting of the test's own)
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/GwDataManager.h"
#include "backend/GwHttpRequest.h"
#include "backend/GwServerManager.h"
#include "backend/response/GwHttpResponse.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/json/Json.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/PluginTestSupport.h"
#include "framework/platform/PlatformManager.h"

namespace backendtest {

// ---- 1. AnswerServer --------------------------------------------------------------------------

// The framework tests' loopback server, answering JSON: the handler gives the whole answer after
// "HTTP/1.1 " (see Answer) and may sleep to stall until Stopping(); Bodies() are the requests.
class AnswerServer : public fwtest::LoopbackServer {
 public:
  using fwtest::LoopbackServer::LoopbackServer;
  static std::string Answer(int status, const std::string& body) {
    return LoopbackServer::Answer(status, "Content-Type: application/json\r\n", body);
  }
};

// ---- 2. Heard ---------------------------------------------------------------------------------

struct Heard {
  std::vector<engine::Json> successes;
  std::vector<std::string> failures;
  size_t Count() const { return successes.size() + failures.size(); }
};

class HeardResponse : public Gwnet::GwHttpResponse {
 public:
  explicit HeardResponse(Heard& heard) : heard_(heard) {}
  void OnSuccess(const engine::Json& data) override { heard_.successes.push_back(data); }
  void OnFailed(const std::string& errMsg) override { heard_.failures.push_back(errMsg); }

 private:
  Heard& heard_;
};

// ---- 3. BackendTest ---------------------------------------------------------------------------

class BackendTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    fwtest::FrameworkTest::SetUp();
    WriteServerSetting(R"({"servers":[{"package":"com.nimbo.blocks","url":"http://127.0.0.1:1/",
        "encryptKey":20201,"decryptKey":10203}],"timeoutSeconds":1,"maxAnswerBytes":65536})");
    engine::NativeBridge::Instance().SetPlugin(&plugin_);
    NimboFramework::PlatformManager::Instance().Init();
  }
  void TearDown() override {
    engine::NativeBridge::Instance().SetPlugin(nullptr);
    while (engine::NativeBridge::Instance().PendingCount() > 0) engine::NativeBridge::Instance().DeliverPending();
    fwtest::FrameworkTest::TearDown();
  }

  // The test's own settings folder: the shipped assets' settings, and GwServerSetting as given.
  void WriteServerSetting(const std::string& json) {
    settings_.Write("GwServerSetting.json", json);
    for (const char* name : {"IdentitySetting", "TimeSetting"}) {
      if (auto text = engine::Assets::ReadText(std::string("settings/") + name + ".json"))
        settings_.Write(std::string(name) + ".json", *text);
    }
    engine::Assets::SetSettingsDir(settings_.Path().string());
  }

  // Posts `request` (the envelope of `action` with `members`) and waits until the handler heard.
  Heard Post(const std::string& action, const engine::Json& members = engine::Json::object(),
             double wallSeconds = 5) {
    Heard heard;
    engine::Json request = Gwnet::GwRequestHelper().MakeBasePostData(action);
    for (auto it = members.begin(); it != members.end(); ++it) request[it.key()] = *it;
    Gwnet::GwServerManager::Instance().Request(&request, std::make_unique<HeardResponse>(heard));
    FramesUntil([&] { return heard.Count() > 0; }, 1.0 / 60, wallSeconds);
    return heard;
  }

  // Frames until no request has been in flight for three frames in a row (an answer's handler
  // runs the frame after its delivery, and may send further requests).
  bool Settle(double wallSeconds = 5) {
    int idle = 0;
    return FramesUntil([&] {
      idle = engine::HttpClient::Instance().HasActive() ? 0 : idle + 1;
      return idle >= 3;
    }, 1.0 / 60, wallSeconds);
  }

  Gwnet::GwUserData& Record() { return Gwnet::GwDataManager::Instance().data; }

  fwtest::RecordingPlugin plugin_;
  fwtest::TempDir settings_;
};

}  // namespace backendtest
