#pragma once
// Graphic: base of the drawn interface elements (Image, Text). It has a colour (a ColorTarget,
// so tweens fade it), a raycast-target switch (false: presses pass through it), and the tint of
// the control state that a Selectable sets on its target graphic (pressed, disabled). The
// element's rectangle is the RectTransform of its object, added when missing.
#include "engine/core/ColorTarget.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class RenderDevice;

// What a canvas hands each graphic as it draws: the device, the mapping and the inherited state.
struct GraphicPaint {
  RenderDevice& device;
  const Canvas& canvas;  // the root canvas
  const Camera* camera;  // its drawing camera (null: canvas world space is screen pixels)
  float scaleFactor;     // its pixels per canvas unit
  float alpha = 1;       // product of the CanvasGroup alphas above
  // A press feedback scale of the subtree: screen' = screen * scale + offset.
  float scale = 1;
  Vec2 offset;
  Vec2 ToScreen(Vec3 world) const;
};

// A local rectangle as the device draws it: the unrotated rectangle centred where it lands,
// its rotation (degrees counter-clockwise) and a mirror when the transform flips it.
struct ScreenQuad {
  Rect dst;
  float degrees = 0;
  bool flipY = false;
  bool Visible() const { return dst.w > 0.01f && dst.h > 0.01f; }
};

class Graphic : public Component, public ColorTarget {
 public:
  Color GetColor() const override { return color_; }
  void SetColor(Color c) override;
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // Set by the control that uses this graphic as its target.
  Color StateTint() const { return stateTint_; }
  void SetStateTint(Color c);

  RectTransform* GetRectTransform();
  // Draws the graphic; the canvas calls it for enabled graphics on active objects.
  virtual void Paint(GraphicPaint& paint) = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  ScreenQuad MapRect(const GraphicPaint& paint, Rect local) const;
  // colour x state tint, with the inherited alpha.
  Color PaintColor(const GraphicPaint& paint) const;

 private:
  Color color_ = Color::White();
  Color stateTint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
