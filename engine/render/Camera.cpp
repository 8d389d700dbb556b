/*
 * Keeps the enabled cameras in one list, in the order they were enabled, and converts between
 * world units and screen pixels with a single scale taken from the screen height.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Redraw.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::OnEnable() {
  Cameras().push_back(this);
  Redraw::Mark();
}

void Camera::OnDisable() {
  std::erase(Cameras(), this);
  Redraw::Mark();
}

const std::vector<Camera*>& Camera::All() { return Cameras(); }

// The name match wins at once, whatever its depth. Otherwise the strict < keeps the earliest
// enabled among equal depths, and an empty list gives null.
Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* c : Cameras()) {
    if (c->Object()->Name() == "Main Camera") return c;
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

Vec2i Camera::ScreenSize() const { return Screen::Size(); }

float Camera::Aspect() const {
  Vec2i s = ScreenSize();
  return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

float Camera::PixelsPerUnit() const {
  // A height of 1280 with size 6.4 gives 1280 / 12.8 = 100; a size of zero or less yields 1.
  return orthographicSize > 0 ? ScreenSize().y / (2 * orthographicSize) : 1.f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 c = Object()->Position();
  Vec2i s = ScreenSize();
  float ppu = PixelsPerUnit();
  return {s.x / 2.f + (world.x - c.x) * ppu, s.y / 2.f + (world.y - c.y) * ppu, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 c = Object()->Position();
  Vec2i s = ScreenSize();
  float ppu = PixelsPerUnit();
  return {c.x + (screen.x - s.x / 2.f) / ppu, c.y + (screen.y - s.y / 2.f) / ppu, c.z + screen.z};
}

}  // namespace engine
