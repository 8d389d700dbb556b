#include "engine/tween/PathTween.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

PathTween::PathTween(SceneObject* object, std::vector<Vec3> points, float duration, int stepsPerSegment)
    : Tweener(duration), object_(object), points_(std::move(points)), steps_(std::max(1, stepsPerSegment)) {}

Vec3 PathTween::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

void PathTween::Startup() {
  // 1. The waypoints: the current position, then the given points.
  std::vector<Vec3> w;
  w.reserve(points_.size() + 1);
  w.push_back(object_->Position());
  w.insert(w.end(), points_.begin(), points_.end());
  samples_.assign(1, w.front());
  lengths_.assign(1, 0.f);
  if (w.size() < 2) return;
  // 2. Sample every segment; a segment ends exactly on its waypoint.
  const size_t last = w.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    const Vec3 p0 = i == 0 ? w[0] * 2 - w[1] : w[i - 1];
    const Vec3 p3 = i + 1 == last ? w[last] * 2 - w[last - 1] : w[i + 2];
    for (int s = 1; s <= steps_; ++s) {
      const Vec3 p = s == steps_ ? w[i + 1] : CatmullRom(p0, w[i], w[i + 1], p3, static_cast<float>(s) / steps_);
      lengths_.push_back(lengths_.back() + Distance(samples_.back(), p));
      samples_.push_back(p);
    }
  }
}

void PathTween::Apply(float progress) {
  if (samples_.size() < 2) return;
  // Find the polyline piece holding the distance travelled and place the object on it.
  const float d = Clamp01(progress) * lengths_.back();
  auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
  if (it == lengths_.end()) {
    object_->SetPosition(samples_.back());
    return;
  }
  const size_t i = static_cast<size_t>(it - lengths_.begin());  // lengths_[i-1] <= d < lengths_[i]
  const float piece = lengths_[i] - lengths_[i - 1];
  const float f = piece > 0 ? (d - lengths_[i - 1]) / piece : 1.f;
  object_->SetPosition(Lerp(samples_[i - 1], samples_[i], f));
}

}  // namespace engine
