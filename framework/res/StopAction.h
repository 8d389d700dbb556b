#pragma once
// StopAction: what ends the life of an auto-recycling pooled object.
namespace NimboFramework {

enum class StopAction {
  Recycle = 0,   // give it back to its pool
  Disable = 1,   // deactivate only
  Destroy = 2,   // destroy its scene object
  Callback = 3,  // do nothing (something else of the object ends it, e.g. its effect's onFinished)
};

}  // namespace NimboFramework
