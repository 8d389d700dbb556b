#pragma once
// UpdateManager: the once-per-second tick for display code.
//
// The first tick comes on the first frame after the manager exists; afterwards a tick comes on the
// first frame at which at least one second of game time has gathered since the last one (any
// excess is dropped). While the time scale is 0 nothing ticks. A tick calls the list as it stood
// when the tick began, in the order of adding; changes made during a tick count from the next.
//
// The tick is a routine waiting on game time, so between ticks the manager asks the frame loop
// for nothing and a still screen can sleep.
#include <functional>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "framework/core/AutoSingleton.h"

namespace NimboFramework {

class UpdateManager : public AutoSingleton<UpdateManager> {
 public:
  // Appends (object, method) to the tick list.
  template <class O>
  void AddEvent(O* object, void (O::*method)()) {
    _updateEvent.Add(object, method);
  }
  // Removes the most recently added entry with the same object and method; nothing when none.
  template <class O>
  void RemoveEvent(O* object, void (O::*method)()) {
    _updateEvent.Remove(object, method);
  }
  // A callable entry, removable by `key` (usually its owner).
  void AddEvent(std::function<void()> action, const void* key);
  void RemoveEvent(const void* key);

  size_t EventCount() const { return _updateEvent.Count(); }

 protected:
  void OnEnable() override;

 private:
  engine::Routine TickLoop();
  void RaiseTick();

  engine::Event<> _updateEvent;
};

}  // namespace NimboFramework
