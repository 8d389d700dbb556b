/*
 * Producers append to queues, and BeginFrame moves those queues into the frame's own lists, which
 * readers then see until the next BeginFrame or Reset. Application events skip that step and wait
 * until TakeAppEvents is called.
 */
#include "engine/input/Input.h"

#include <utility>

#include "engine/core/Redraw.h"

namespace engine {

Input& Input::Instance() {
  static Input input;
  return input;
}

void Input::PushPointer(PointerPhase phase, Vec2 screen) { queued_.push_back({phase, screen}); }
void Input::PushBackKey() { ++backQueued_; }
void Input::PushKey(Key key) { queuedKeys_.push_back(key); }
void Input::PushAppEvent(AppEvent e) { appEvents_.push_back(e); }

void Input::BeginFrame() {
  frameEvents_ = std::move(queued_);
  queued_.clear();
  backThisFrame_ = backQueued_ > 0;
  backQueued_ = 0;
  frameKeys_ = std::move(queuedKeys_);
  queuedKeys_.clear();
  // The events run in arrival order, so a Down and an Up in one batch leave held_ false, though
  // PointerDownThisFrame still reports the press.
  for (auto& e : frameEvents_) {
    position_ = e.position;
    if (e.phase == PointerPhase::Down) held_ = true;
    if (e.phase == PointerPhase::Up) held_ = false;
  }
  if (!frameEvents_.empty() || backThisFrame_ || !frameKeys_.empty()) Redraw::Mark();
}

bool Input::HasQueued() const {
  return !queued_.empty() || backQueued_ > 0 || !queuedKeys_.empty() || !appEvents_.empty();
}

std::vector<AppEvent> Input::TakeAppEvents() {
  auto out = std::move(appEvents_);
  appEvents_.clear();
  return out;
}

bool Input::PointerDownThisFrame() const {
  for (auto& e : frameEvents_)
    if (e.phase == PointerPhase::Down) return true;
  return false;
}

void Input::Reset() { *this = Input(); }

}  // namespace engine
