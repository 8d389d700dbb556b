#pragma once
// Ease: the shape of a tween's progress over time. EaseValue maps the linear time fraction
// t (0..1) to the eased progress; every ease gives 0 at t = 0 and 1 at t = 1. The back eases
// overshoot (in-back dips to about -0.1 before rising), the elastic ones ring.
// Curves follow Robert Penner's easing equations (back overshoot 1.70158).

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress at time fraction t; t is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

// "OutQuad", for logs and test names.
const char* EaseName(Ease ease);

}  // namespace engine
