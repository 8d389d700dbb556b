#include "app/EmbeddedBackend.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backend/GwServerManager.h"
#include "engine/app/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Log.h"
#include "engine/util/StartupTimeline.h"
#include "framework/time/TimeSetting.h"

#ifndef GWNET_SHIPPED_SETTINGS
#define GWNET_SHIPPED_SETTINGS "server/config/server-settings.json"
#endif
#ifndef GWNET_SERVER_PROGRAM
#define GWNET_SERVER_PROGRAM ""
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Embedded {
  std::string dataDir;
  pid_t pid = -1;
  int out = -1;           // the read end of the server's standard output
  std::string said;       // what it printed so far
  Clock::time_point launchedAt;
  bool launched = false;  // the launch was tried (after the first frame)
  int hook = 0;
  int idleQuery = 0;
};

Embedded* g_embedded = nullptr;

constexpr const char* kThreads = "6";  // event loops: more than the client's connections to one host
constexpr const char* kWorkers = "4";  // threads for the requests that write
constexpr double kListenTimeoutSeconds = 15;
constexpr double kStopTimeoutSeconds = 2;

bool Executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }
bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// The time service reads the Date header of a 200 answer: the backend's health address.
std::string TimeUrlOf(const std::string& backendUrl) {
  size_t scheme = backendUrl.find("://");
  if (scheme == std::string::npos) return {};
  size_t path = backendUrl.find('/', scheme + 3);
  return backendUrl.substr(0, path) + "/healthz";
}

// Step 1, after the first frame: the server as a child whose standard output comes back through
// a pipe (its first line names the port). False, with the reason, when it could not be started.
bool Launch(Embedded& e, std::string& error) {
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  const std::string program = EmbeddedBackend::ServerProgram(self);
  if (program.empty()) {
    error = "gwnet-server is neither beside " + (self.empty() ? std::string("the game") : self) +
            " nor in the build tree";
    return false;
  }
  const std::string settings = EmbeddedBackend::SettingsFile(self);
  engine::LogInfo("the built-in backend: " + program + " with the settings " + settings);
  std::vector<std::string> words = {program, "--listen", "127.0.0.1:0", "--db", "sqlite:" + e.dataDir + "/backend.db",
                                    "--settings", settings, "--threads", kThreads, "--workers", kWorkers};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    error = "no pipe for gwnet-server";
    return false;
  }
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child: only calls that are safe after fork, then the server program.
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server stops when the game dies
    if (getppid() != parent) _exit(127);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    close_range(3, ~0U, 0);  // none of the game's files, windows or sockets
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    error = "cannot start " + program;
    return false;
  }
  fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
  e.pid = pid;
  e.out = pipeEnds[0];
  e.launchedAt = Clock::now();
  return true;
}

// The port of a first line "listening on HOST:PORT", or 0 while that line is not complete.
int PortOf(const std::string& said) {
  const size_t end = said.find('\n');
  if (end == std::string::npos || said.rfind("listening on ", 0) != 0) return 0;
  const size_t colon = said.rfind(':', end);
  return colon == std::string::npos ? -1 : std::atoi(said.c_str() + colon + 1);
}

void EndWaiting(Embedded& e) {
  auto& engine = engine::Engine::Instance();
  engine.RemoveIdleQuery(e.idleQuery);
  engine.RemoveHook(e.hook);
  e.idleQuery = 0;
  e.hook = 0;
}

void GiveUp(Embedded& e, const std::string& why) {
  EndWaiting(e);
  engine::LogError("the built-in backend did not start (" + why +
                   "); the game runs without a backend. Name one with --backend URL");
  EmbeddedBackend::Use("", false);
}

// Step 2, on the frame-loop thread after each frame: the launch after the first one, then a look
// at what the server said.
void LaunchOrListen() {
  Embedded& e = *g_embedded;
  if (!e.launched) {
    e.launched = true;
    std::string error;
    if (!Launch(e, error)) GiveUp(e, error);
    engine::StartupTimeline::Mark("backend started");
    return;
  }
  char buffer[256];
  ssize_t n = 0;
  while ((n = read(e.out, buffer, sizeof buffer)) > 0) e.said.append(buffer, static_cast<size_t>(n));
  const int port = PortOf(e.said);
  if (port > 0 && port < 65536) {
    EndWaiting(e);
    EmbeddedBackend::Use("http://127.0.0.1:" + std::to_string(port) + "/", true);
    engine::StartupTimeline::Mark("backend listening");
    return;
  }
  const bool closed = n == 0;  // the server ended before it listened
  const bool late = Clock::now() - e.launchedAt > std::chrono::duration<double>(kListenTimeoutSeconds);
  if (port == 0 && !closed && !late) return;
  int status = 0;
  if (closed && waitpid(e.pid, &status, 0) == e.pid) {
    e.pid = -1;
    GiveUp(e, WIFEXITED(status) ? "gwnet-server exited with " + std::to_string(WEXITSTATUS(status))
                                : std::string("gwnet-server was stopped by a signal"));
    return;
  }
  GiveUp(e, late ? "gwnet-server did not listen within 15 s" : "gwnet-server said: " + e.said);
  EmbeddedBackend::Stop();
}

}  // namespace

std::string EmbeddedBackend::ServerProgram(const std::string& gameProgram) {
  if (!gameProgram.empty()) {
    const std::string beside = (std::filesystem::path(gameProgram).parent_path() / "gwnet-server").string();
    if (Executable(beside)) return beside;
  }
  return Executable(GWNET_SERVER_PROGRAM) ? GWNET_SERVER_PROGRAM : "";
}

std::string EmbeddedBackend::SettingsFile(const std::string& gameProgram) {
  if (const char* fromEnv = std::getenv("GWNET_SETTINGS"); fromEnv && *fromEnv) return fromEnv;
  if (!gameProgram.empty()) {
    const std::filesystem::path prefix = std::filesystem::path(gameProgram).parent_path().parent_path();
    const std::string installed = (prefix / "share" / "nimbo-blocks" / "server" / "server-settings.json").string();
    if (Readable(installed)) return installed;
  }
  return GWNET_SHIPPED_SETTINGS;
}

void EmbeddedBackend::FinishRequests(double seconds) {
  auto& http = engine::HttpClient::Instance();
  auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (http.HasActive() && Clock::now() < until) {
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
  e.dataDir = dataDir;
  // 1. Requests wait for the address; the device clock serves until the server listens.
  Gwnet::GwServerManager::HoldRequestsForAddress();
  NimboFramework::TimeSetting::Instance().url.clear();
  // The server starts once the first frame has been drawn; then every frame looks whether it
  // listens (the loop wakes for it).
  auto& engine = engine::Engine::Instance();
  e.hook = engine.AddHook(engine::FramePhase::AfterRender, [] { LaunchOrListen(); });
  e.idleQuery = engine.AddIdleQuery([] { return 0.01; });
}

void EmbeddedBackend::Stop() {
  if (!g_embedded) return;
  Embedded& e = *g_embedded;
  auto& engine = engine::Engine::Instance();
  if (e.hook) engine.RemoveHook(e.hook);
  if (e.idleQuery) engine.RemoveIdleQuery(e.idleQuery);
  // 3. A polite stop, waited for; then for good. (The requests of the quit handling were given
  //    their moment by FinishRequests.)
  if (e.pid > 0) {
    kill(e.pid, SIGTERM);
    const auto until = Clock::now() + std::chrono::duration<double>(kStopTimeoutSeconds);
    bool ended = false;
    while (!ended && Clock::now() < until) {
      ended = waitpid(e.pid, nullptr, WNOHANG) == e.pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ended) {
      kill(e.pid, SIGKILL);
      waitpid(e.pid, nullptr, 0);
    }
  }
  if (e.out >= 0) close(e.out);
  delete g_embedded;
  g_embedded = nullptr;
}
