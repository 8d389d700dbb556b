#include "app/EmbeddedBackend.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gwnet/EmbeddedServer.h>

#include "backend/GwServerManager.h"
#include "engine/app/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Log.h"
#include "framework/time/TimeSetting.h"

#ifndef GWNET_SHIPPED_SETTINGS
#define GWNET_SHIPPED_SETTINGS "server/config/server-settings.json"
#endif

namespace {

struct Embedded {
  gwnet::EmbeddedServer::Options options;
  std::thread starter;
  bool launched = false;             // the starter thread was started
  std::atomic<bool> started{false};  // the starter thread is done (server or error)
  std::unique_ptr<gwnet::EmbeddedServer> server;
  std::string error;
  int hook = 0;
  int idleQuery = 0;
};

Embedded* g_embedded = nullptr;

constexpr size_t kWorkerThreads = 6;  // more than the client's connections to one host

std::string SettingsPath() {
  const char* fromEnv = std::getenv("GWNET_SETTINGS");
  return fromEnv && *fromEnv ? fromEnv : GWNET_SHIPPED_SETTINGS;
}

// Step 2, on the frame-loop thread after each frame: the thread is started after the first one,
// and the server taken once it listens.
void StartOrTake() {
  Embedded& e = *g_embedded;
  if (!e.launched) {
    e.launched = true;
    e.starter = std::thread([&e] {
      e.server = gwnet::EmbeddedServer::Start(e.options, &e.error);
      e.started = true;
    });
    return;
  }
  if (!e.started || !e.starter.joinable()) return;
  e.starter.join();
  auto& engine = engine::Engine::Instance();
  engine.RemoveIdleQuery(e.idleQuery);
  engine.RemoveHook(e.hook);
  e.idleQuery = 0;
  e.hook = 0;
  if (!e.server) {
    engine::LogError("the embedded backend did not start (" + e.error +
                     "); the game runs without a backend. Name one with --backend URL");
    EmbeddedBackend::Use("", false);
    return;
  }
  EmbeddedBackend::Use("http://127.0.0.1:" + std::to_string(e.server->Port()) + "/", true);
}

// The time service reads the Date header of a 200 answer: the backend's health address.
std::string TimeUrlOf(const std::string& backendUrl) {
  size_t scheme = backendUrl.find("://");
  if (scheme == std::string::npos) return {};
  size_t path = backendUrl.find('/', scheme + 3);
  return backendUrl.substr(0, path) + "/healthz";
}

}  // namespace

void EmbeddedBackend::FinishRequests(double seconds) {
  auto& http = engine::HttpClient::Instance();
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (http.HasActive() && std::chrono::steady_clock::now() < until) {
    http.WaitForActivity(0.01);
    http.Poll();
  }
}

void EmbeddedBackend::Use(const std::string& url, bool embedded) {
  Gwnet::GwServerManager::UseAddress(url, embedded);
  NimboFramework::TimeSetting::Instance().url = url.empty() ? std::string() : TimeUrlOf(url);
}

void EmbeddedBackend::Start(const std::string& dataDir) {
  if (g_embedded) return;
  g_embedded = new Embedded();
  Embedded& e = *g_embedded;
  // 1. Requests wait for the address; the device clock serves until the server listens.
  Gwnet::GwServerManager::HoldRequestsForAddress();
  NimboFramework::TimeSetting::Instance().url.clear();
  e.options.host = "127.0.0.1";
  e.options.port = 0;
  e.options.dbUrl = "sqlite:" + dataDir + "/backend.db";
  e.options.settingsPath = SettingsPath();
  e.options.threads = kWorkerThreads;
  // The thread starts once the first frame has been drawn, so that it takes no processor time
  // from it; then every frame looks whether the server listens (the loop wakes for it).
  auto& engine = engine::Engine::Instance();
  e.hook = engine.AddHook(engine::FramePhase::AfterRender, [] { StartOrTake(); });
  e.idleQuery = engine.AddIdleQuery([] { return 0.01; });
}

void EmbeddedBackend::Stop() {
  if (!g_embedded) return;
  Embedded& e = *g_embedded;
  auto& engine = engine::Engine::Instance();
  if (e.hook) engine.RemoveHook(e.hook);
  if (e.idleQuery) engine.RemoveIdleQuery(e.idleQuery);
  if (e.starter.joinable()) e.starter.join();
  // 3. (The requests of the quit handling were given their moment by FinishRequests.)
  if (e.server) e.server->Stop();
  delete g_embedded;
  g_embedded = nullptr;
}
