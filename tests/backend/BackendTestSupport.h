#pragma once
// What the backend client tests share.
//
// Sections
//   1. AnswerServer: a loopback server that answers each POST with what the test says (garbage,
//      a stall, a huge body), and keeps the bodies it was sent
//   2. Heard: a response handler that records what it heard
//   3. BackendTest: the fixture (the framework fixture, the recording plugin as the platform,
//      the shipped settings, a GwServerSetting of the test's own)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

class AnswerServer {
 public:
  // Given the request body, the whole answer after "HTTP/1.1 " (see Answer); may sleep to stall.
  using Handler = std::function<std::string(const std::string& body)>;

  explicit AnswerServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) {
      ADD_FAILURE() << "the answer server could not listen";
      return;
    }
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  ~AnswerServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<std::string> Bodies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bodies_;
  }
  bool Stopping() const { return stop_; }

  static std::string Answer(int status, const std::string& body) {
    return std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string received = ReadRequest(client);
      size_t bodyAt = received.find("\r\n\r\n");
      std::string body = bodyAt == std::string::npos ? std::string() : received.substr(bodyAt + 4);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        bodies_.push_back(body);
      }
      std::string answer = "HTTP/1.1 " + handler_(body);
      for (size_t sent = 0; sent < answer.size() && !stop_;) {
        ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      close(client);
    }
  }
  // The head and the Content-Length body.
  std::string ReadRequest(int client) {
    std::string data;
    size_t want = std::string::npos;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      size_t headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos && want == std::string::npos) {
        size_t at = data.find("Content-Length:");
        size_t length = at == std::string::npos || at > headEnd ? 0 : std::stoul(data.substr(at + 15));
        want = headEnd + 4 + length;
      }
      if (want != std::string::npos && data.size() >= want) break;
      pollfd c{client, POLLIN, 0};
      if (poll(&c, 1, 10) <= 0) continue;
      char buf[4096];
      ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
    }
    return data;
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> bodies_;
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
    NimboFramework::PlatformManager::Instance()->Init();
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
    Gwnet::GwServerManager::Instance()->Request(&request, std::make_unique<HeardResponse>(heard));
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

  Gwnet::GwUserData& Record() { return Gwnet::GwDataManager::Instance()->data; }

  fwtest::RecordingPlugin plugin_;
  fwtest::TempDir settings_;
};

}  // namespace backendtest
