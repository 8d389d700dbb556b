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
void Input::PushAppEvent(AppEvent e) { appEvents_.push_back(e); }

void Input::BeginFrame() {
  frameEvents_ = std::move(queued_);
  queued_.clear();
  backThisFrame_ = backQueued_ > 0;
  backQueued_ = 0;
  for (auto& e : frameEvents_) {
    position_ = e.position;
    if (e.phase == PointerPhase::Down) held_ = true;
    if (e.phase == PointerPhase::Up) held_ = false;
  }
  if (!frameEvents_.empty() || backThisFrame_) Redraw::Mark();
}

bool Input::HasQueued() const { return !queued_.empty() || backQueued_ > 0 || !appEvents_.empty(); }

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
