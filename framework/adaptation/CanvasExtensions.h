#pragma once
// CanvasExtensions: interface queries for world taps.

namespace NimboFramework {

class CanvasExtensions {
 public:
  // True when the interface has a raycast-target element under the pointer's current position
  // (the last touch), on any canvas of the event system.
  static bool IsPointerOverUIObject();
};

}  // namespace NimboFramework
