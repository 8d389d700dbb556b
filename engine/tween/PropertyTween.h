#pragma once
// PropertyTween<T>: a Tweener of a value read and written through two functions (a position,
// a scale, an opacity, a plain float). The start value is read when the tween starts; with
// SetRelative the end value is taken as an offset from that start.
// T is float, Vec3 or Color (anything with Lerp and, for relative tweens, an addition).
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {

template <class T>
class PropertyTween final : public Tweener {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  PropertyTween(Getter get, Setter set, T endOrOffset, float duration)
      : Tweener(duration), get_(std::move(get)), set_(std::move(set)), endOrOffset_(endOrOffset) {}

  T StartValue() const { return start_; }
  T EndValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = get_();
    end_ = Relative() ? Add(start_, endOrOffset_) : endOrOffset_;
  }
  // The ends are shown exactly (a + (b - a) * 1 need not give b in floating point).
  void Apply(float progress) override {
    set_(progress == 1.f ? end_ : progress == 0.f ? start_ : Lerp(start_, end_, progress));
  }

 private:
  static T Add(T a, T b) {
    if constexpr (std::is_same_v<T, Color>) return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    else return a + b;
  }

  Getter get_;
  Setter set_;
  T endOrOffset_;
  T start_{}, end_{};
};

}  // namespace engine
