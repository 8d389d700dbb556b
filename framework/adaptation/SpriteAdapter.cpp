/*
 * On wake, takes the camera from its own object and rescales each listed sprite against that
 * camera's view. Each fit measures the sprite's current world size, picks one axis by the fill
 * model and multiplies the local scale by one factor, so proportions hold. The camera must be
 * found first, since every fit reads it.
 */
#include "framework/adaptation/SpriteAdapter.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace NimboFramework {

void SpriteAdapter::Awake() {
  Viewport = Object()->GetComponent<engine::Camera>();
  if (Viewport == nullptr) return;
  for (const SpriteInfo& member : Members) Adapt(member);
  ScreenRatio = Viewport->Aspect();
}

void SpriteAdapter::Adapt(const SpriteInfo& member) {
  engine::SpriteRenderer* renderer = member.Value;
  if (renderer == nullptr || renderer->Object() == nullptr) return;
  // 1. The view.
  float viewHeight = 2 * Viewport->orthographicSize;
  float viewWidth = viewHeight * Viewport->Aspect();
  float viewRatio = viewWidth / viewHeight;
  // 2. The sprite.
  engine::Texture texture = renderer->GetTexture();
  engine::Vec2 size = renderer->Size();
  float spriteRatio = texture && texture.height > 0 ? static_cast<float>(texture.width) / static_cast<float>(texture.height)
                                                    : (size.y > 0 ? size.x / size.y : 1.0f);
  // 3. The fit.
  bool fitHeight = false;
  // With a 7.2 x 12.8 view and a square 10 x 10 sprite, ShowAll fits the width (factor 0.72) and
  // Full the height (factor 1.28).
  switch (member.Model) {
    case EFillModel::ShowAll: fitHeight = viewRatio >= spriteRatio; break;
    case EFillModel::Full: fitHeight = viewRatio < spriteRatio; break;
    case EFillModel::WithHeight: fitHeight = true; break;
    case EFillModel::WithWidth: fitHeight = false; break;
  }
  // 4. The scale, from the renderer's current world size.
  engine::SceneObject* object = renderer->Object();
  engine::Vec3 lossy = object->LossyScale();
  // The absolute value keeps the factor positive, so a mirrored sprite is still fitted and stays
  // mirrored.
  float worldHeight = std::fabs(size.y * lossy.y);
  float worldWidth = std::fabs(size.x * lossy.x);
  float factor = fitHeight ? (worldHeight != 0 ? viewHeight / worldHeight : 0)
                           : (worldWidth != 0 ? viewWidth / worldWidth : 0);
  if (factor <= 0) return;  // a renderer without size cannot be fitted
  object->SetLocalScale(object->LocalScale() * factor);
}

}  // namespace NimboFramework
