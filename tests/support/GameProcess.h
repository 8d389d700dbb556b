#pragma once
// GameProcess: the real game program run as a child, headless, with a pipe for its driver
// commands and one for its answers (one JSON line each). Standard error goes to a file.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace support {

using engine::Json;

class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, const std::string& stderrFile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      FILE* err = std::fopen(stderrFile.c_str(), "w");
      if (err != nullptr) dup2(fileno(err), 2);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~GameProcess() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  // Sends one command and returns its answer line, parsed (null when the program has gone).
  Json Send(const Json& command) {
    if (to_ == nullptr) return Json();
    const std::string line = command.dump() + "\n";
    std::fputs(line.c_str(), to_);
    std::fflush(to_);
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n = getline(&buf, &cap, from_);
    std::string answer = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    free(buf);
    auto j = engine::ParseJson(answer);
    return j ? *j : Json();
  }
  // Closes the command pipe and waits for the exit code.
  int Finish() {
    if (to_ != nullptr) std::fclose(to_);
    to_ = nullptr;
    return Wait();
  }

 private:
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    if (from_ != nullptr) std::fclose(from_);
    from_ = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_t pid_ = -1;
  bool waited_ = false;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace support
