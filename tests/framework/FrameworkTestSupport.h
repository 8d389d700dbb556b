#pragma once
// What the framework tests share.
//
// Sections
//   1. TempDir: a fresh folder from mkdtemp, removed afterwards
//   2. LogCapture: the engine's log lines, captured
//   3. ScopedTimeZone: the device's time zone for one test
//   4. LoopbackServer: a tiny HTTP/1.1 server on a free loopback port
//   5. FrameworkTest: the fixture (real save store in a temp folder, test settings, manual frames,
//      every global put back afterwards)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/LoopbackPort.h"
#include "engine/app/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneGraph.h"
#include "engine/store/SaveStore.h"
#include "engine/util/Log.h"
#include "framework/core/Debugger.h"
#include "framework/core/EntitySingleton.h"
#include "framework/core/RecordText.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/data/DataBase.h"
#include "framework/time/WebRequestManager.h"

namespace fwtest {

// ---- 1. TempDir -------------------------------------------------------------------------------

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbo-fw-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const {
    FILE* f = std::fopen((path_ / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

 private:
  std::filesystem::path path_;
};

// ---- 2. LogCapture ----------------------------------------------------------------------------

class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      lines_.emplace_back(line);
    });
  }
  ~LogCapture() { engine::SetLogSink(previous_); }
  const std::vector<std::string>& Lines() const { return lines_; }
  size_t CountContaining(std::string_view part) const {
    size_t n = 0;
    for (auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  void Clear() { lines_.clear(); }

 private:
  engine::LogSink previous_;
  std::vector<std::string> lines_;
};

// ---- 3. ScopedTimeZone ------------------------------------------------------------------------

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// ---- 4. LoopbackServer ------------------------------------------------------------------------

// Answers every request with what `handler` gives (the whole answer after the status line's
// "HTTP/1.1 "), one connection at a time; keeps each request's head and body.
class LoopbackServer {
 public:
  using Handler = std::function<std::string(const std::string& requestHead)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // a free port chosen by the system
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) {
      ADD_FAILURE() << "the loopback server could not listen";
      return;
    }
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_; }
  std::vector<std::string> Heads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heads_;
  }
  // The request bodies (Content-Length), in arrival order.
  std::vector<std::string> Bodies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bodies_;
  }
  // True once the server is being destroyed (a handler that stalls on purpose stops then).
  bool Stopping() const { return stop_; }

  // An answer with a status, extra header lines ("Date: ...\r\n") and a body.
  static std::string Answer(int status, const std::string& headers, const std::string& body = "") {
    return std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string head, body;
      ReadRequest(client, head, body);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        heads_.push_back(head);
        bodies_.push_back(body);
      }
      ++requests_;
      std::string answer = "HTTP/1.1 " + handler_(head);
      size_t sent = 0;
      while (sent < answer.size() && !stop_) {
        ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      close(client);
    }
  }

  // The head (through its blank line) and the Content-Length body, within 5 s.
  void ReadRequest(int client, std::string& head, std::string& body) {
    std::string data;
    size_t want = std::string::npos, headEnd = std::string::npos;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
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
    if (headEnd == std::string::npos) {
      head = data;
      return;
    }
    head = data.substr(0, headEnd + 4);
    body = data.substr(headEnd + 4);
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> heads_;
  std::vector<std::string> bodies_;
};

using testsupport::RefusingPort;

// ---- 5. FrameworkTest -------------------------------------------------------------------------

inline std::string TestSettingsDir() {
  // not __FILE__: with ccache's base folder set, that path is relative to the build folder
  return std::string(NIMBO_TESTS_DIR) + "/framework/data";
}

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    std::string error;
    ASSERT_TRUE(engine::Engine::Instance().Init({.device = engine::DeviceKind::Null, .manualClock = true}, error))
        << error;
    engine::SaveStore::Open((dir_.Path()).string());
    engine::Assets::SetSettingsDir(TestSettingsDir());
  }
  void TearDown() override {
    engine::HttpClient::Instance().CancelAll();
    engine::Engine::Instance().Shutdown();  // routines, scene objects, hooks
    NimboFramework::SingletonRegistry::ResetAllForTests();
    NimboFramework::DataBase::DataChangedEvent.Clear();
    NimboFramework::Debugger::SetEnabledProvider({});
    NimboFramework::EntitySingletonBase::SetTemplateCloner({});
    NimboFramework::WebRequestManager::SetImageDecoder({});
    engine::WallClock::AddOffset(-engine::WallClock::Offset());
    engine::Assets::SetSettingsDir("");
    engine::SaveStore::CloseDefault();
    engine::Time::Reset();
  }

  // One frame of `seconds` (real time; game time follows the time scale): updates, routines,
  // the network, destruction and scene loads, as the frame loop runs them.
  void Frame(double seconds = 1.0 / 60) {
    engine::Time::Advance(seconds);
    auto& graph = engine::SceneGraph::Instance();
    graph.RunUpdates();
    engine::RoutineScheduler::Instance().Tick();
    engine::HttpClient::Instance().Poll();
    graph.RunLateUpdates();
    graph.FlushDestroyed();
    graph.AdvanceLoads();
  }
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  // Frames of `seconds` until `done` holds or `wallSeconds` of wall time pass; the network gets
  // time to answer between frames.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 1.0 / 60, double wallSeconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < until) {
      Frame(seconds);
      if (done()) return true;
      engine::HttpClient::Instance().WaitForActivity(0.005);
    }
    return done();
  }
  engine::SaveStore& Store() { return engine::SaveStore::Default(); }
  // The record stored under `key`, read back (a failed test when there is none).
  template <class R>
  R Stored(const std::string& key) {
    R record;
    std::optional<std::string> text = Store().Load(key);
    EXPECT_TRUE(text.has_value()) << key;
    if (text) {
      EXPECT_TRUE(NimboFramework::RecordText::Read(*text, record)) << *text;
    }
    return record;
  }

  TempDir dir_;
};

}  // namespace fwtest
