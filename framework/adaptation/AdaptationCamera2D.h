#pragma once
// AdaptationCamera2D: keeps the whole design area (width x height world units, 7.2 x 12.8 by
// default) visible in the orthographic camera on its object.
//   portrait, narrower than the design:  size = width / actualRatio / 2  (the width fits)
//   portrait, otherwise:                 size = width / defaultRatio / 2 (the height fits: 6.4)
//   landscape, r = height / width:       size = height / 2 when r < defaultRatio,
//                                        else height * (r / defaultRatio) / 2
// Without a camera on its object it has nothing to set.
#include "framework/adaptation/AdaptationBase.h"

namespace engine {
class Camera;
}

namespace NimboFramework {

class AdaptationCamera2D : public AdaptationBase {
 public:
  float width = 7.2f;    // world units
  float height = 12.8f;  // world units

  void OnScreenResize() override;

 private:
  engine::Camera* _camera = nullptr;  // found on first use
};

}  // namespace NimboFramework
