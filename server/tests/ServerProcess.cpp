/*
 * Runs the server binary as a child process, either as a lasting server or as one command run to
 * its end. Start forks, reads the child's stdout through a pipe until a full line has arrived, and
 * takes the port from it before it hands out the object that owns the pid. Stop, StopWithin and
 * the destructor share _stopped: it records that the child has been waited for, after which its
 * pid may belong to another process and must not be signalled. Run keeps no object and reads both
 * outputs back from files.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace gwnet::test {

namespace {

// The pointers refer to the strings in `words`, which must stay alive and unchanged until the exec
// or spawn. The closing null is the end mark that exec requires.
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  return argv;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::vector<std::string>& args, const std::string& logPath) {
  // 1. spawn with stdout on a pipe and stderr into the log file
  std::vector<std::string> words = {GWNET_SERVER_BINARY, "--listen", "127.0.0.1:0"};
  words.insert(words.end(), args.begin(), args.end());
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // the server dies with the test program, even when the program is killed
  int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  // Built before the fork, since allocating memory in the child of a multi-threaded program can
  // deadlock.
  auto argv = Argv(words);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Linux ties this signal to the thread that forked, so Start belongs on a thread that outlives
    // the server.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no signal would come; a changed parent pid
    // reveals that case.
    if (getppid() != parent) {
      _exit(127);
    }
    // The copies made by dup2 do not inherit close-on-exec, so they survive execve while the
    // original descriptors close.
    dup2(out[1], STDOUT_FILENO);
    if (log >= 0) {
      dup2(log, STDERR_FILENO);
    }
    execve(argv[0], argv.data(), environ);
    _exit(127);
  }
  // While the parent held this write end, a child that died early would never show up as end of
  // file on the read end.
  close(out[1]);
  if (log >= 0) {
    close(log);
  }
  if (pid < 0) {
    close(out[0]);
    throw std::runtime_error("cannot start " + words[0]);
  }
  // 2. read "listening on 127.0.0.1:PORT"
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{out[0], POLLIN, 0};
    // The short wait lets the loop look at the deadline about every 100 ms even when the server
    // prints nothing.
    if (poll(&ready, 1, 100) <= 0) {
      continue;
    }
    char buffer[256];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) {
      break;
    }
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  auto colon = line.rfind(':');
  if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error("the server did not start: " + line + " / " + ReadFile(logPath));
  }
  return std::unique_ptr<ServerProcess>(new ServerProcess(pid, std::stoi(line.substr(colon + 1))));
}

ServerProcess::~ServerProcess() {
  if (!_stopped) {
    Stop(SIGTERM);
  }
}

int ServerProcess::Stop(int signal) {
  int status = 0;
  // A second call sends nothing and returns 0, not the earlier status. The value is a raw wait
  // status: exit code 1 reads as 256 on Linux.
  if (!_stopped) {
    kill(_pid, signal);
    waitpid(_pid, &status, 0);
    _stopped = true;
  }
  return status;
}

bool ServerProcess::StopWithin(int signal, std::chrono::milliseconds limit) {
  if (_stopped) {
    return true;
  }
  kill(_pid, signal);
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // WNOHANG returns 0 while the child runs and its pid once it has ended, which also reaps it.
    if (waitpid(_pid, nullptr, WNOHANG) == _pid) {
      _stopped = true;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Stop(SIGKILL);
  return false;
}

ServerProcess::CommandResult ServerProcess::Run(const std::vector<std::string>& args, const std::string& scratchDir) {
  std::vector<std::string> words = {GWNET_SERVER_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::string outPath = scratchDir + "/command.out";
  std::string errPath = scratchDir + "/command.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files rather than pipes: a command with much output cannot block on a full pipe while waitpid
  // waits for it. They are truncated on each run.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  auto argv = Argv(words);
  CommandResult result;
  // A failed spawn leaves exitCode at -1, the same value as a command ended by a signal.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

}  // namespace gwnet::test
