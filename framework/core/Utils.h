#pragma once
// Utils: the delayed call and the uniform choice used all over the game.
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/util/Random.h"

namespace engine {
class Component;
}

namespace NimboFramework {

class Utils {
 public:
  // After `time` seconds (game time; real time when `unscale`) calls `call`, as a routine owned by
  // `behaviour`: if its scene object is deactivated or destroyed first, `call` never runs.
  // Returns the routine's handle; an empty one when `behaviour` is null or inactive (nothing will
  // be called then).
  static engine::RoutineHandle DelayInvoke(engine::Component* behaviour, float time,
                                           std::function<void()> call, bool unscale = false);

  // A uniform choice from `items` with the program's random source; T{} for an empty list.
  template <class T>
  static T GetRandom(const std::vector<T>& items) {
    return engine::Random::Global().Choice(items);
  }
};

}  // namespace NimboFramework
