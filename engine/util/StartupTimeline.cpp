/*
 * Logs start-up milestones with elapsed and processor time. Mark asks TimelineOrigin, which reads
 * the environment once, and returns when the answer is negative. A zero origin takes the elapsed
 * time from ProcessAgeMs, a positive one from the wall clock.
 */
#include "engine/util/StartupTimeline.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/util/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

// The launch time given in NIMBO_STARTUP_TIMELINE (ns since the epoch), 0 for "from the kernel's
// start time", -1 when no timeline is wanted.
long long TimelineOrigin() {
  static const long long origin = [] {
    const char* v = std::getenv("NIMBO_STARTUP_TIMELINE");
    if (!v || !*v || std::strcmp(v, "0") == 0) return -1LL;
    long long ns = std::strtoll(v, nullptr, 10);
    // Small values such as 1, and text without a number (strtoll gives 0), choose the kernel's
    // start time.
    return ns > 1'000'000'000LL ? ns : 0LL;
  }();
  return origin;
}

}  // namespace

double StartupTimeline::ProcessAgeMs() {
#ifdef __EMSCRIPTEN__
  return emscripten_get_now();
#else
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');  // the command name may hold spaces
  if (!p) return -1;
  unsigned long long start = 0;
  int field = 2;
  // The space after ')' raises the count to 3, so the one making it 22 stands just before the
  // start time.
  for (const char* q = p + 1; *q; ++q) {
    if (*q == ' ' && ++field == 22) {
      start = std::strtoull(q + 1, nullptr, 10);
      break;
    }
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // Both count from boot: at 100 ticks a second, start 5000 and now 50.25 s give 250 ms.
  return (now.tv_sec + now.tv_nsec / 1e9 - start / ticks) * 1000.0;
#endif
}

void StartupTimeline::Mark(std::string_view what) {
  const long long origin = TimelineOrigin();
  if (origin < 0) return;
  double ms = ProcessAgeMs();
  if (origin > 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    ms = (static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec - origin) / 1e6;
  }
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  char age[64];
  std::snprintf(age, sizeof age, " at %.1f ms (processor %.1f ms)", ms, cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6);
  LogInfo("start-up: " + std::string(what) + age);
}

}  // namespace engine
