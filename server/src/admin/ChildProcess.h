#pragma once
#include <string>
#include <vector>

namespace gwnet {

// Runs a program with its arguments as a list (no shell reads them), gives it `input` on
// standard input and collects its output. A child still running at the deadline is killed.
class ChildProcess {
public:
  struct Result {
    int exitCode = -1;       // -1: did not start, or ended by a signal
    bool timedOut = false;
    std::string output;
    std::string error;
  };
  static Result Run(const std::vector<std::string>& arguments, const std::string& input, int deadlineMs);
};

}  // namespace gwnet
