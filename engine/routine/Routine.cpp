/*
 * Runs coroutines as cooperative tasks spread over frames. Start takes over a routine's frame and
 * runs it at once up to its first wait. The awaiters at the end record in the current entry what
 * is waited for and which coroutine to go on with, and Tick resumes the entries whose wait is
 * over. This passes through `current`, so the awaiters work only while Resume is running a
 * routine. Finish destroys the frame of an ended or stopped routine, but its entry stays listed
 * until Tick or Clear removes it.
 */
#include "engine/routine/Routine.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/util/Log.h"

namespace engine {

// Waits are given in float seconds; a wait is over when the clock is within this of its end,
// so that three frames of 0.1 s end a wait of 0.3f.
constexpr double kTimeEpsilon = 1e-5;

// ---- Routine ---------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  // Called inside the handler of the escaped exception, so a bare throw raises it again to be
  // sorted by type. Both handlers swallow it, and nothing reaches the code that resumed the
  // routine.
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    LogError("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this check a self-move would destroy the frame and leave the routine empty.
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    // Emptied so that the frame has one owner and is destroyed once.
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// ---- Scheduler -------------------------------------------------------------------------------

struct RoutineScheduler::Entry {
  // Tick tests Until and Outside alike; they differ in WantsNextFrame, where Until asks for a
  // frame without testing its condition.
  enum class Wait { None, Frame, GameTime, RealTime, Until, Outside };
  uint64_t id = 0;
  // Null for a routine without a component. NextFrameWanter follows this pointer, so a component's
  // routines must be stopped before it dies.
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> resumePoint;  // the innermost suspended coroutine
  Wait wait = Wait::None;
  // End of a time wait, on the game clock or the unscaled one as `wait` says.
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> ready;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

struct RoutineScheduler::Impl {
  std::vector<std::unique_ptr<Entry>> entries;
  uint64_t nextId = 1;
  Entry* current = nullptr;  // the entry being resumed
  std::vector<Entry*> stack;  // nested Start calls from inside routines
};

RoutineScheduler::RoutineScheduler() : impl_(new Impl) {}
// Entries hold bare handles, so deleting them without Clear would leak the suspended frames.
RoutineScheduler::~RoutineScheduler() {
  Clear();
  delete impl_;
}

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler s;
  return s;
}

// Without an entry there is nowhere to record the wait and nothing would ever resume the
// coroutine, so the program stops here.
static RoutineScheduler::Entry* CurrentEntry(RoutineScheduler::Entry* e, const char* what) {
  if (!e) {
    LogError(std::string(what) + " awaited outside a started routine; start it with StartRoutine");
    std::terminate();
  }
  return e;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = impl_->nextId++;
  e->owner = owner;
  e->root = routine.Release();
  e->resumePoint = e->root;
  // Entries live on the heap, so this reference survives a nested Start growing the vector.
  Entry& ref = *e;
  impl_->entries.push_back(std::move(e));
  RoutineHandle h{ref.id};
  Resume(ref);
  // A routine that ended without waiting is already finished, and the caller gets an empty handle.
  return IsRunning(h) ? h : RoutineHandle{};
}

// The previous `current` is stacked because a routine may call Start, which resumes another inside
// it; afterwards the outer one's awaits must find their own entry again.
void RoutineScheduler::Resume(Entry& e) {
  impl_->stack.push_back(impl_->current);
  impl_->current = &e;
  e.wait = Entry::Wait::None;
  e.ready = nullptr;
  e.running = true;
  // Copied, since an awaiter overwrites resumePoint while this call is still running.
  auto point = e.resumePoint;
  point.resume();
  e.running = false;
  impl_->current = impl_->stack.back();
  impl_->stack.pop_back();
  if (e.root.promise().done || e.stopRequested) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.finished) return;
  // Set before the frame goes: destructors of its locals may call Stop, which must then pass this
  // entry by.
  e.finished = true;
  if (e.root) e.root.destroy();
  e.root = {};
  e.ready = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  for (auto& e : impl_->entries) {
    if (e->id == h.id && !e->finished) {
      // A coroutine's frame must not be destroyed while it executes, as when a routine stops
      // itself.
      if (e->running) e->stopRequested = true;  // destroyed as soon as it suspends
      else Finish(*e);
      return;
    }
  }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& e : impl_->entries) {
    if (e->owner == owner && !e->finished) {
      if (e->running) e->stopRequested = true;
      else Finish(*e);
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  for (auto& e : impl_->entries)
    if (e->id == h.id) return !e->finished;
  return false;
}

void RoutineScheduler::Tick() {
  // Entries started during this pass are looked at from the next frame on.
  const size_t n = impl_->entries.size();
  const uint64_t frame = Time::frameCount();
  // The second bound matters when a resumed routine calls Clear, which shortens the list.
  for (size_t i = 0; i < n && i < impl_->entries.size(); ++i) {
    Entry& e = *impl_->entries[i];
    if (e.finished || e.running) continue;
    bool go = false;
    switch (e.wait) {
      case Entry::Wait::None: go = true; break;
      // A wait begun in frame 10 ends in frame 11 at the earliest. Time waits lack this check, so
      // one of 0 s can end at a later Tick of the same frame.
      case Entry::Wait::Frame: go = frame > e.frame; break;
      case Entry::Wait::GameTime: go = Time::time() >= e.until - kTimeEpsilon; break;
      case Entry::Wait::RealTime: go = Time::unscaledTime() >= e.until - kTimeEpsilon; break;
      case Entry::Wait::Until:
      case Entry::Wait::Outside: go = frame > e.frame && e.ready && e.ready(); break;
    }
    if (go) Resume(e);
  }
  // Removed after the pass, so that indexes hold during it.
  std::erase_if(impl_->entries, [](const std::unique_ptr<Entry>& e) { return e->finished && !e->running; });
}

void RoutineScheduler::SuspendUntil(std::coroutine_handle<> h, std::function<bool()> ready) {
  Entry* e = CurrentEntry(Instance().impl_->current, "an outside condition");
  e->resumePoint = h;
  e->wait = Entry::Wait::Outside;
  e->frame = Time::frameCount();
  e->ready = std::move(ready);
}

void RoutineScheduler::SuspendUntilEachFrame(std::coroutine_handle<> h, std::function<bool()> ready) {
  Entry* e = CurrentEntry(Instance().impl_->current, "a condition");
  e->resumePoint = h;
  e->wait = Entry::Wait::Until;
  e->frame = Time::frameCount();
  e->ready = std::move(ready);
}

void RoutineScheduler::SuspendUntilTime(std::coroutine_handle<> h, bool realTime, double until) {
  Entry* e = CurrentEntry(Instance().impl_->current, "a time wait");
  e->resumePoint = h;
  e->wait = realTime ? Entry::Wait::RealTime : Entry::Wait::GameTime;
  e->until = until;
}

void RoutineScheduler::SuspendOneFrame(std::coroutine_handle<> h) {
  Entry* e = CurrentEntry(Instance().impl_->current, "a frame wait");
  e->resumePoint = h;
  e->wait = Entry::Wait::Frame;
  e->frame = Time::frameCount();
}

// True when the entry must be looked at next frame: a frame wait, a condition on the game's state,
// or an outside condition that holds now.
static bool WantsNextFrame(const RoutineScheduler::Entry& e) {
  using Wait = RoutineScheduler::Entry::Wait;
  if (e.finished) return false;
  if (e.wait == Wait::Frame || e.wait == Wait::Until || e.wait == Wait::None) return true;
  // The condition is also called here, apart from Tick, so it must tolerate extra calls.
  return e.wait == Wait::Outside && e.ready && e.ready();
}

std::string RoutineScheduler::NextFrameWanter() const {
  for (auto& e : impl_->entries)
    if (WantsNextFrame(*e)) return "routine " + (e->owner ? e->owner->Object()->Path() : std::string("of the engine"));
  return "";
}

bool RoutineScheduler::NeedsNextFrame() const {
  for (auto& e : impl_->entries)
    if (WantsNextFrame(*e)) return true;
  return false;
}

// Real seconds until the earliest time wait ends: 0 when overdue, infinity when there is none.
// Frame and condition waits are left to NeedsNextFrame.
double RoutineScheduler::SecondsToNextWake() const {
  double best = std::numeric_limits<double>::infinity();
  for (auto& e : impl_->entries) {
    if (e->finished) continue;
    if (e->wait == Entry::Wait::RealTime) best = std::min(best, e->until - Time::unscaledTime());
    // Game seconds become real ones: 2 s left at time scale 0.5 take 4 s. At scale 0 the wait
    // cannot end, and the division is avoided.
    if (e->wait == Entry::Wait::GameTime && Time::timeScale() > 0)
      best = std::min(best, (e->until - Time::time()) / Time::timeScale());
  }
  return std::max(0.0, best);
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& e : impl_->entries) n += !e->finished;
  return n;
}

// A running routine that calls this keeps its entry and goes on.
void RoutineScheduler::Clear() {
  for (auto& e : impl_->entries)
    if (!e->running) Finish(*e);
  std::erase_if(impl_->entries, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

// ---- Awaiters ---------------------------------------------------------------------------------

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  // The time counts from the moment of suspension, not from when the awaiter was made.
  RoutineScheduler::SuspendUntilTime(h, false, Time::time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::SuspendUntilTime(h, true, Time::unscaledTime() + seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const { RoutineScheduler::SuspendOneFrame(h); }

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
  RoutineScheduler::SuspendUntilEachFrame(h, predicate);
}

void WaitForOutside::await_suspend(std::coroutine_handle<> h) const { RoutineScheduler::SuspendUntil(h, predicate); }

}  // namespace engine
