#pragma once
// ProgressBar: a one-line bar on standard error for long runs, redrawn at most ten times a
// second; silent unless standard error is a terminal.
#include <chrono>
#include <cstdint>
#include <string>

namespace NimboBlocks::sim {

class ProgressBar {
 public:
  ProgressBar(int64_t total, bool wanted);
  ~ProgressBar();
  void SetLabel(std::string label) { label_ = std::move(label); }
  void Step();

 private:
  void Draw();
  int64_t total_, done_ = 0;
  bool shown_;
  std::string label_;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace NimboBlocks::sim
