#pragma once
// Camera: orthographic, centred on its object's world position, `orthographicSize` world units
// from the centre to the top edge. Cameras draw in ascending depth; a camera that clears depth
// only draws over what cameras of lower depth drew.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClear { SolidColor, DepthOnly };

class Camera : public Component {
 public:
  float orthographicSize = 6.4f;
  float depth = 0;
  float nearClip = -1000, farClip = 1000;
  int cullingMask = ~0;  // layer bit mask
  CameraClear clearFlags = CameraClear::SolidColor;
  Color background = Color::FromRgb(0x202030);

  // Screen: pixels, (0, 0) bottom-left. z of a screen point is the distance from the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z: distance along the view from the camera
  float PixelsPerUnit() const;                 // screen pixels per world unit
  float Aspect() const;
  Vec2i ScreenSize() const;

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<Camera*>& All();  // enabled cameras
  static Camera* Main();                     // the enabled camera named "Main Camera", else the lowest depth
};

}  // namespace engine
