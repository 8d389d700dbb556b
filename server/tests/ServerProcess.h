#pragma once
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace gwnet::test {

// A gwnet-server process on a free loopback port: started with --listen 127.0.0.1:0, its port
// read from the first line it prints, stopped by its process id.
class ServerProcess {
public:
  // Throws std::runtime_error when the server does not come up; `logPath` receives stderr.
  static std::unique_ptr<ServerProcess> Start(const std::vector<std::string>& args, const std::string& logPath);
  ~ServerProcess();

  int Port() const { return _port; }
  pid_t Pid() const { return _pid; }
  // Sends the signal and waits for the process to end; returns its wait status.
  int Stop(int signal);
  // Sends the signal and waits at most `limit`; true when the process ended in time (it is
  // killed otherwise).
  bool StopWithin(int signal, std::chrono::milliseconds limit);

  struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
  };
  // Runs the server binary to completion (the operator commands).
  static CommandResult Run(const std::vector<std::string>& args, const std::string& scratchDir);

private:
  ServerProcess(pid_t pid, int port) : _pid(pid), _port(port) {}
  pid_t _pid;
  int _port;
  bool _stopped = false;
};

}  // namespace gwnet::test
