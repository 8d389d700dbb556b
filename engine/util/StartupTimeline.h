#pragma once
// StartupTimeline: how long the process has run, and the start-up's milestones for measuring it.
//
//   StartupTimeline::Mark("window open");   // logs only when NIMBO_STARTUP_TIMELINE is set
//
// With NIMBO_STARTUP_TIMELINE=1 each mark logs "start-up: WHAT at N ms (processor M ms)": N from
// ProcessAgeMs, M the processor time of all the process's threads so far (steadier on a busy
// machine). With NIMBO_STARTUP_TIMELINE=NS, the wall-clock time of the launch in nanoseconds
// since the epoch (what `date +%s%N` prints just before starting the program), N is measured
// from that launch instead, to a fraction of a millisecond. Without the variable a mark costs
// nothing.
#include <string_view>

namespace engine {

class StartupTimeline {
 public:
  // Milliseconds since the process started (exec included), from the kernel's start time, which
  // it keeps in 10 ms ticks; in the browser, since the page began to load.
  static double ProcessAgeMs();
  static void Mark(std::string_view what);
};

}  // namespace engine
