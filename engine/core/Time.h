#pragma once
// Frame times, read once per frame by everyone. The frame loop (Engine) writes them; a test
// advances the manual clock and nothing else.
//   game time: scaled by timeScale, stops while timeScale is 0
//   real time: runs on regardless of timeScale
#include <cstdint>

namespace engine {

class Time {
 public:
  static double time() { return time_; }                  // game seconds since start
  static double unscaledTime() { return unscaledTime_; }  // real seconds since start
  static float deltaTime() { return deltaTime_; }          // game seconds of this frame
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static uint64_t frameCount() { return frameCount_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

  // Advances every time by one frame of `realDelta` seconds. Called by the frame loop only
  // (and by tests that run routines or tweens without an Engine).
  static void Advance(double realDelta) {
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    unscaledTime_ += realDelta;
    time_ += realDelta * timeScale_;
    ++frameCount_;
  }
  static void Reset() {
    time_ = unscaledTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
  }

 private:
  static inline double time_ = 0, unscaledTime_ = 0;
  static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  static inline uint64_t frameCount_ = 0;
};

}  // namespace engine
