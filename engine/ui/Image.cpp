/*
 * Draws a rectangle of colour or a picture, cut to the filled share of its width. Paint settles
 * the visible share and colour first, then picks the texture, fits its aspect and maps the
 * remaining part to the screen. The setters store what Paint reads and mark a redraw.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Redraw.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetSprite(std::string asset) {
  if (asset == sprite_) return;
  sprite_ = std::move(asset);
  Redraw::Mark();
}

void Image::SetTexture(Texture t) {
  texture_ = t;
  Redraw::Mark();
}

void Image::SetImageType(ImageType t) {
  type_ = t;
  Redraw::Mark();
}

void Image::SetFillAmount(float f) {
  // NaN becomes 0, since it equals nothing and would defeat the comparison below.
  f = std::isnan(f) ? 0.f : Clamp01(f);
  if (f == fillAmount_) return;
  fillAmount_ = f;
  Redraw::Mark();
}

void Image::SetFillOrigin(FillOrigin o) {
  origin_ = o;
  Redraw::Mark();
}

void Image::SetPreserveAspect(bool on) {
  preserveAspect_ = on;
  Redraw::Mark();
}

void Image::SetGrey(bool on) {
  grey_ = on;
  Redraw::Mark();
}

void Image::Paint(GraphicPaint& paint) {
  // 1. The rectangle, and what is visible of it.
  Rect local = GetRectTransform()->GetRect();
  const float fill = type_ == ImageType::Filled ? fillAmount_ : 1.f;
  if (fill <= 0 || local.w <= 0 || local.h <= 0) return;
  Color color = PaintColor(paint);
  if (color.a <= 0) return;

  // 2. A plain colour rectangle.
  if (!texture_ && sprite_.empty()) {
    Rect part = local;
    part.w *= fill;
    // With width 200 and fill 0.25, the part is 50 wide and starts 150 further right.
    if (origin_ == FillOrigin::Right) part.x += local.w - part.w;
    ScreenQuad q = MapRect(paint, part);
    if (q.Visible()) paint.device.FillRect(q.dst, color);
    return;
  }

  // 3. The picture: the texture given, or the sprite rasterised at the drawn size.
  Texture tex = texture_;
  if (!tex) {
    // The whole rectangle is measured, not the filled part, so the requested picture size does not
    // change with the fill amount.
    ScreenQuad whole = MapRect(paint, local);
    if (!whole.Visible()) return;
    tex = TextureCache::Instance().Svg(paint.device, sprite_, int(std::ceil(whole.dst.w)), int(std::ceil(whole.dst.h)));
  }
  if (!tex || tex.width <= 0 || tex.height <= 0) return;

  // 4. Fit to the picture's aspect, then cut the filled part.
  if (preserveAspect_) {
    float aspect = float(tex.width) / float(tex.height);
    // A square picture in a 200 x 100 rectangle: 2 > 1, so the width becomes 100 and x moves by
    // 50.
    if (local.w / local.h > aspect) {
      float w = local.h * aspect;
      local = {local.x + (local.w - w) / 2, local.y, w, local.h};
    } else {
      float h = local.w / aspect;
      local = {local.x, local.y + (local.h - h) / 2, local.w, h};
    }
  }
  Rect part = local;
  Rect src{0, 0, float(tex.width), float(tex.height)};
  // Rectangle and source are cut by the same fraction, so the picture is cropped rather than
  // squeezed.
  if (fill < 1) {
    part.w *= fill;
    src.w *= fill;
    if (origin_ == FillOrigin::Right) {
      part.x += local.w - part.w;
      src.x = tex.width - src.w;
    }
  }
  ScreenQuad q = MapRect(paint, part);
  if (q.Visible()) paint.device.DrawTextureFlipped(tex.id, src, q.dst, q.degrees, color, grey_, false, q.flipY);
}

}  // namespace engine
