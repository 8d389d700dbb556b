#pragma once
// WallClock: the device's calendar clock (seconds since the Unix epoch). The headless driver can
// move it forward, as if the device had been away ("resume after 3600 s").
#include <chrono>

namespace engine {

class WallClock {
 public:
  static double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() + offset_;
  }
  static void AddOffset(double seconds) { offset_ += seconds; }
  static double Offset() { return offset_; }

 private:
  static inline double offset_ = 0;
};

}  // namespace engine
