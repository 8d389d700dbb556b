#pragma once
// A real gwnet-server for a test: its own SQLite file in `dataDir`, the shipped server settings,
// a free loopback port (--listen 127.0.0.1:0, the port read from its first line), stopped by its
// process id when the object goes (SIGTERM, then SIGKILL after a second). The server dies with the test program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

class GwnetServerProcess {
 public:
  // `settings` is the server settings file; `extra` are further options (e.g.
  // {"--clock-shift", "86400"}).
  explicit GwnetServerProcess(const std::string& dataDir, std::string settings = GWNET_SERVER_SETTINGS,
                              std::vector<std::string> extra = {}) {
    std::vector<std::string> words = {GWNET_SERVER_BINARY, "--listen", "127.0.0.1:0",
                                      "--db", "sqlite:" + dataDir + "/gwnet.db",
                                      "--settings", settings, "--threads", "8"};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    std::string logPath = dataDir + "/gwnet.log";
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      dup2(out[1], STDOUT_FILENO);
      if (log >= 0) dup2(log, STDERR_FILENO);
      execve(argv[0], argv.data(), environ);
      _exit(127);
    }
    close(out[1]);
    if (log >= 0) close(log);
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{out[0], POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[256];
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::stoi(line.substr(colon + 1));
  }
  ~GwnetServerProcess() {
    if (pid_ <= 0) return;
    // A polite stop first; the server waits for open keep-alive connections (the test's HTTP
    // client keeps its idle ones), so after a second it is stopped for good.
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  GwnetServerProcess(const GwnetServerProcess&) = delete;
  GwnetServerProcess& operator=(const GwnetServerProcess&) = delete;

  bool Running() const { return port_ > 0; }
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
