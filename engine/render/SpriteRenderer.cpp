/*
 * Keeps the look of one picture and puts it on the screen through a camera. The setters store a
 * value and mark a redraw, and those that compare first skip both when nothing changes. Draw goes
 * from cheap tests to costly work, so a sprite that is too small, outside the depth range or off
 * screen never asks the texture cache for a raster.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void SpriteRenderer::SetSprite(const std::string& assetPath) {
  if (assetPath == sprite_) return;
  sprite_ = assetPath;
  // The slot keeps the raster of the former path, so it is emptied together with the change.
  slot_ = {};
  Redraw::Mark();
}

void SpriteRenderer::SetTexture(Texture texture) {
  texture_ = texture;
  Redraw::Mark();
}

void SpriteRenderer::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  Redraw::Mark();
}

void SpriteRenderer::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Redraw::Mark();
}

void SpriteRenderer::SetMaterial(Material m) {
  if (m == material_) return;
  material_ = m;
  Redraw::Mark();
}

void SpriteRenderer::SetFlipX(bool flip) {
  if (flip == flipX_) return;
  flipX_ = flip;
  Redraw::Mark();
}

void SpriteRenderer::SetWorldClip(std::optional<Rect> clip) {
  worldClip_ = clip;
  Redraw::Mark();
}

Rect SpriteRenderer::ScreenRect(const Camera& camera) const {
  const SceneObject* o = Object();
  Vec3 centre = camera.WorldToScreenPoint(o->Position());
  Vec3 scale = o->LossyScale();
  float ppu = camera.PixelsPerUnit();
  // The sign of the scale is dropped here and read again in Draw for mirroring: 2 units at scale
  // -1.5 and 40 pixels per unit give 120 pixels.
  float w = std::fabs(size_.x * scale.x) * ppu, h = std::fabs(size_.y * scale.y) * ppu;
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!ctx.camera || color_.a <= 0 || (!texture_ && sprite_.empty())) return;
  // 1. Where: the object's world position, scale and rotation through the camera.
  const SceneObject* o = Object();
  Rect dst = ScreenRect(*ctx.camera);
  if (dst.w < 0.5f || dst.h < 0.5f) return;
  float depth = o->Position().z - ctx.camera->Object()->Position().z;
  if (depth < ctx.camera->nearClip || depth > ctx.camera->farClip) return;
  // 2. Off screen (the rotated rectangle's circle misses the screen): nothing to draw.
  Vec2i screen = ctx.device.Size();
  // Half the diagonal reaches the corners at any angle, so the rotation need not be known: 30 x 40
  // gives 25.
  float radius = std::sqrt(dst.w * dst.w + dst.h * dst.h) / 2;
  Vec2 c = dst.Center();
  if (c.x + radius < 0 || c.y + radius < 0 || c.x - radius > float(screen.x) || c.y - radius > float(screen.y)) return;
  // 3. What: the run-time texture, or the SVG rasterised at the drawn size.
  Texture t = texture_ ? texture_
                       : TextureCache::Instance().Svg(ctx.device, sprite_, int(std::ceil(dst.w)), int(std::ceil(dst.h)), slot_);
  if (!t) return;
  Vec3 scale = o->LossyScale();
  // A flip and a negative scale cancel each other out.
  bool mirrorX = flipX_ != (scale.x < 0);
  bool mirrorY = scale.y < 0;
  // 4. Cut off at the world clip, when there is one: a picture wholly outside it is not drawn.
  if (worldClip_) {
    Vec3 a = ctx.camera->WorldToScreenPoint({worldClip_->x, worldClip_->y, 0});
    Vec3 b = ctx.camera->WorldToScreenPoint({worldClip_->x + worldClip_->w, worldClip_->y + worldClip_->h, 0});
    // The corners may swap order on screen, so the smaller coordinate and the absolute distance
    // are taken.
    Rect clip{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (dst.x >= clip.x + clip.w || dst.y >= clip.y + clip.h || dst.x + dst.w <= clip.x || dst.y + dst.h <= clip.y) return;
    ctx.device.SetClipRect(&clip);
  }
  ctx.device.DrawTextureFlipped(t.id, Rect{}, dst, o->Rotation(), color_, material_ == Material::Grey, mirrorX, mirrorY);
  // The clip is set on the device, not passed with the draw, so it is taken off before anything
  // else is drawn.
  if (worldClip_) ctx.device.SetClipRect(nullptr);
}

}  // namespace engine
