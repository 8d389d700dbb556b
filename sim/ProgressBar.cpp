/*
 * Counts finished steps and redraws one line in place, throttled by time, until the destructor
 * shows the full bar and ends the line.
 */
#include "sim/ProgressBar.h"

#include <unistd.h>

#include <cstdio>

namespace NimboBlocks::sim {

// A total of 0 keeps the bar hidden, so Draw never divides by zero.
ProgressBar::ProgressBar(int64_t total, bool wanted) : total_(total), shown_(wanted && total > 0 && isatty(2) == 1) {}

ProgressBar::~ProgressBar() {
  if (!shown_) return;
  // The last steps may have fallen within the 100 ms pause, so the end is drawn regardless.
  done_ = total_;
  Draw();
  std::fputc('\n', stderr);
}

void ProgressBar::Step() {
  ++done_;
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  Draw();
}

void ProgressBar::Draw() {
  constexpr int kWidth = 40;
  const int filled = static_cast<int>(kWidth * done_ / total_);
  std::string bar(size_t(filled), '#');
  bar.append(size_t(kWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %3d%% %-10s", bar.c_str(), static_cast<int>(100 * done_ / total_), label_.c_str());
  std::fflush(stderr);
}

}  // namespace NimboBlocks::sim
