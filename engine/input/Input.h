#pragma once
// Input: mouse and touch as one pointer, the back key (Escape, or the phone's back key), the
// keys of keyboard play (arrows, Enter or Space, 1 to 3), and the application events (pause,
// resume, quit). The render device and the headless driver push
// events; the frame loop hands each frame the events that arrived before it.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;  // screen pixels, (0, 0) bottom-left
};

enum class AppEvent { Pause, Resume, Quit };

// The keys of keyboard play: the arrows, Enter or Space (Confirm), the number keys 1 to 3.
enum class Key { Left, Right, Up, Down, Confirm, Number1, Number2, Number3 };

class Input {
 public:
  static Input& Instance();

  // ---- producers ----
  void PushPointer(PointerPhase phase, Vec2 screen);
  void PushBackKey();
  void PushKey(Key key);
  void PushAppEvent(AppEvent e);

  // ---- the frame loop ----
  void BeginFrame();  // this frame's events are the ones queued so far
  bool HasQueued() const;
  std::vector<AppEvent> TakeAppEvents();

  // ---- readers, during the frame ----
  const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }
  bool BackPressed() const { return backThisFrame_; }
  // The keys pressed before this frame, in order.
  const std::vector<Key>& Keys() const { return frameKeys_; }
  bool PointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return position_; }
  // True during the frame in which the pointer went down.
  bool PointerDownThisFrame() const;

  void Reset();

 private:
  std::vector<PointerEvent> queued_, frameEvents_;
  std::vector<AppEvent> appEvents_;
  std::vector<Key> queuedKeys_, frameKeys_;
  int backQueued_ = 0;
  bool backThisFrame_ = false;
  bool held_ = false;
  Vec2 position_;
};

}  // namespace engine
