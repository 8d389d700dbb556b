#pragma once
// PointerHandler: the pointer callbacks of an interface element. A component that derives from it
// (as well as from Component) receives what the event system routes to its object.
//
// Routing: the press (Down, Up, Click) goes to the nearest object, from the hit element up
// through its parents, that has an enabled handler wanting presses; the drag goes likewise to
// the nearest one wanting drags. Every enabled handler on that object receives the call.
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool WantsPress() const { return false; }
  virtual bool WantsDrag() const { return false; }
  // False: the drag begins with the first move instead of after the drag threshold.
  virtual bool UsesDragThreshold() const { return true; }

  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}  // Up over the element that took the Down
  virtual void OnInitializePotentialDrag(PointerEventData&) {}  // at the Down, to the drag target
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
};

}  // namespace engine
