#pragma once
// Resumable routines as C++20 coroutines.
//
//   Routine Blink(SceneObject* o) {
//     co_await WaitForSeconds(0.3f);        // game time
//     co_await WaitForSecondsRealtime(1);   // real time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });   // tested at once, then once per frame
//     co_await WaitForOutside([&] { return answered; });  // the same, but the loop may sleep
//     co_await OtherRoutine();              // runs the child to its end, then goes on
//   }
//   RoutineHandle h = component->StartRoutine(Blink(obj));   // runs to its first wait at once
//   component->StopRoutine(h);
//
// A routine belongs to a component; it is stopped when the component's scene object is
// deactivated or destroyed. Any other awaitable can suspend through RoutineScheduler::SuspendUntil.
//
// WaitUntil is for conditions on the game's own state, which frames move on: it keeps the loop
// awake while it waits. WaitForOutside is for what happens outside the frames (another thread's
// result, an address given later, an HTTP answer): the loop may sleep while it waits, and wakes
// for it once it holds.
#include "engine/routine/Coroutine.h"
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Component;

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if any
    bool done = false;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        h.promise().done = true;
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();  // logged; the routine ends
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { auto h = h_; h_ = {}; return h; }

  // Awaiting a routine runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.promise().done; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

// Identifies a started routine; 0 is "none".
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// The wait kinds. Each awaiter records its wait with the scheduler of the running routine.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitForOutside {
  std::function<bool()> predicate;  // cheap: it is also asked whenever the loop wants to sleep
  explicit WaitForOutside(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

class RoutineScheduler {
 public:
  static RoutineScheduler& Instance();

  // Starts `routine` owned by `owner` (may be null for engine-owned routines): it runs at once
  // up to its first wait. Returns 0 when it already finished.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAllOf(const Component* owner);
  bool IsRunning(RoutineHandle h) const;

  // Resumes every routine whose wait is over; called once per frame by the frame loop.
  void Tick();

  // For awaiters of something outside the frames (an HTTP answer): suspend the running routine
  // at `h` until `ready` holds. Tested once per frame; it keeps the loop awake only once it
  // holds, so the loop may sleep while it waits.
  static void SuspendUntil(std::coroutine_handle<> h, std::function<bool()> ready);
  // For conditions on the game's own state (WaitUntil): tested once per frame, and the loop is
  // kept awake meanwhile.
  static void SuspendUntilEachFrame(std::coroutine_handle<> h, std::function<bool()> ready);
  // For the time and frame awaiters: suspend until a game or real time, or the next frame.
  static void SuspendUntilTime(std::coroutine_handle<> h, bool realTime, double until);
  static void SuspendOneFrame(std::coroutine_handle<> h);

  // Idle information for the frame loop: true when some routine must be looked at next frame
  // (a frame wait, a condition on the game's state, or an outside condition that now holds);
  // otherwise `nextWake` is the earliest real-time wake-up in
  // seconds from now (a large number when nothing waits on time).
  bool NeedsNextFrame() const;
  // The owner of the first routine that needs the next frame ("routine Path/Of/Object"), or "".
  std::string NextFrameWanter() const;
  double SecondsToNextWake() const;
  size_t Count() const;
  void Clear();  // stops every routine (tests, shutdown)

  struct Entry;

 private:
  RoutineScheduler();
  ~RoutineScheduler();
  void Resume(Entry& e);
  void Finish(Entry& e);
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
