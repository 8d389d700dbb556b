#pragma once
// PopupBase: the base of every dialog of the game, shown by PopupManager::Show<T>().
//
// Index: hooks · closing · the opening watch · the closing wait
//
// Hooks for derived popups, in their order: AwakeProc (once, when the instance is created),
// OnEnableProc (every activation), StartProc (once, before its first frame), OnDisableProc,
// OnPopAnimEnd (once per activation, when the opening animation has played through, or at once
// without one) and OnClose (when the popup has closed; the base calls the close listener, so an
// override calls PopupBase::OnClose() first).
//
// On every activation the popup moves to the end of its siblings (on top), plays "kPopupOpen",
// starts the opening watch, raises `onDialogShow` with itself, then calls OnEnableProc. Before
// its first frame its root rectangle is made to fill its parent; then StartProc.
//
// Animation contract: the root may carry an engine::Animator whose controller has a state
// "Open" (entered whenever the popup is activated), a state "Close", and a bool "IsOpen" that is
// true on activation and, set false, leads from "Open" to "Close".
//
// Close():
//   1. closing or closed already ("IsOpen" false, or the popup is not active): nothing;
//      otherwise "kPopupClose" plays, and
//   2. with an animator: "IsOpen" false and the closing wait starts (its first step runs now);
//   3. without one: the popup is deactivated and OnClose runs before Close returns.
// The closing wait deactivates the popup and calls OnClose once the "Close" state has played
// through (at once when the controller has no "Close" state), unless "IsOpen" was set true
// again meanwhile (the popup was shown again), which cancels that close.
#include <functional>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace NimboFramework {

class PopupBase : public engine::Component {
 public:
  // Raised each time any popup is enabled; holds a listener that does nothing from the start.
  static engine::Event<PopupBase*> onDialogShow;

  std::function<void()> closeListener;   // the single listener OnClose calls, or none
  engine::Animator* animator = nullptr;  // the animation state machine of the root, or none

  // ---- closing ----
  virtual void Close();
  // Bound to the templates' close buttons.
  void ClickClose() { Close(); }
  // Stores `listener` as the single close listener, replacing any earlier one.
  void SetCloseListener(std::function<void()> listener) { closeListener = std::move(listener); }

  // Called by the manager when a popup that is closing is shown again: the close is called off.
  void CancelClosing();
  // Whether the closing animation is running.
  bool IsClosing() const;

  // ---- engine side ----
  void Awake() final;
  void OnEnable() final;
  void Start() final;
  void OnDisable() final;
  void OnDestroy() final;

 protected:
  PopupBase() = default;

  virtual void AwakeProc() {}
  virtual void StartProc() {}
  virtual void OnEnableProc() {}
  virtual void OnDisableProc() {}
  virtual void OnPopAnimEnd() {}
  virtual void OnClose();

 private:
  engine::Routine OpeningWatch();
  engine::Routine ClosingWait();
  bool HasState(const char* state) const;
  bool HasOpenFlag() const;
  bool InStatePlayedThrough(const char* state) const;
  void Deactivate();

  engine::RoutineHandle closing_;
};

}  // namespace NimboFramework
