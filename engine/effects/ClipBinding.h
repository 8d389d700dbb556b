#pragma once
// ClipBinding: the objects (and colour targets) that the tracks of one clip move below one
// root, looked up once and looked up again whenever an object has been destroyed since, so a
// clip never writes through a stale pointer. Sample writes the clip's values at a time.
#include <cstdint>
#include <vector>

#include "engine/effects/AnimationClip.h"

namespace engine {

class ColorTarget;
class SceneObject;

class ClipBinding {
 public:
  void Bind(SceneObject* root, const AnimationClip* clip);  // null clip: bound to nothing
  void Reset() { Bind(nullptr, nullptr); }
  const AnimationClip* Clip() const { return clip_; }
  // Writes every track's value at clip time `time` (already wrapped or held by the caller);
  // a value equal to the present one is not written again, so a still pose marks no redraw.
  void Sample(float time);

 private:
  struct Target {
    SceneObject* object = nullptr;
    ColorTarget* color = nullptr;
  };
  void Resolve();

  SceneObject* root_ = nullptr;
  const AnimationClip* clip_ = nullptr;
  std::vector<Target> targets_;
  uint64_t generation_ = 0;
};

}  // namespace engine
