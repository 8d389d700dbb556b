#pragma once
// ResizeType: when the AdaptationManager measures the screen.
//   OnStart        on the manager's first frame
//   OnEnable       whenever the manager is enabled
//   OnScreenChange on every frame, reacting when the size changed (the default)

namespace NimboFramework {

enum class ResizeType { OnStart = 0, OnEnable = 1, OnScreenChange = 2 };

}  // namespace NimboFramework
