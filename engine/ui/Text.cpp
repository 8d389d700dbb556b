/*
 * Turns a string and its style into a rasterised image and draws it aligned in the element's
 * rectangle. Setters only store values and mark a redraw; Paint builds the final style through
 * RenderStyle, and PreferredSize measures with the same style at scale 1, so its result is in
 * canvas units.
 */
#include "engine/ui/Text.h"

#include "engine/core/Redraw.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Redraw::Mark();
}

void Text::SetFontSize(float size) {
  // A size of zero or less becomes 1.
  fontSize_ = size > 0 ? size : 1;
  Redraw::Mark();
}

void Text::SetAlignment(TextAlign a) {
  align_ = a;
  Redraw::Mark();
}

void Text::SetVerticalAlignment(TextVAlign a) {
  valign_ = a;
  Redraw::Mark();
}

void Text::SetWrap(bool on) {
  wrap_ = on;
  Redraw::Mark();
}

void Text::SetStyle(const TextStyle& style) {
  style_ = style;
  Redraw::Mark();
}

void Text::SetGradient(Color top, Color bottom) {
  style_.gradient = true;
  style_.color = top;
  style_.gradientBottom = bottom;
  Redraw::Mark();
}

void Text::ClearGradient() {
  style_.gradient = false;
  Redraw::Mark();
}

std::string Text::ShownText() const { return style_.richText ? TextRenderer::StripMarkup(text_) : text_; }

TextStyle Text::RenderStyle(float pixelsPerUnit, float widthUnits) const {
  TextStyle s = style_;
  Color c = GetColor();
  // Alpha is forced to 1 here because Paint applies the opacity through the tint.
  auto mul = [&c](Color a) { return Color{a.r * c.r, a.g * c.g, a.b * c.b, 1}; };
  s.fontSize = fontSize_ * pixelsPerUnit;
  s.markupScale = pixelsPerUnit;
  s.align = align_;
  // A maxWidth of 0 stands for no wrapping. At 2 pixels per unit, a rectangle 100 units wide wraps
  // at 200 pixels.
  s.maxWidth = wrap_ && widthUnits > 0 ? widthUnits * pixelsPerUnit : 0;
  s.outline = style_.outline * pixelsPerUnit;
  // Opacity goes to the draw tint, so that a fade does not rasterise again.
  s.color = style_.gradient ? mul(style_.color) : Color{c.r, c.g, c.b, 1};
  s.gradientBottom = mul(style_.gradientBottom);
  return s;
}

Vec2 Text::PreferredSize() {
  Rect r = GetRectTransform()->GetRect();
  return TextRenderer::Instance().Measure(text_, RenderStyle(1, r.w));
}

void Text::Paint(GraphicPaint& paint) {
  // 1. Rasterise at the canvas scale.
  if (text_.empty()) return;
  Rect r = GetRectTransform()->GetRect();
  const float ppu = paint.scaleFactor;
  TextImage img = TextRenderer::Instance().Render(paint.device, text_, RenderStyle(ppu, r.w));
  if (!img.texture || img.width <= 0 || img.height <= 0) return;
  // 2. Place the image in the rectangle by the alignment, in local units.
  float w = img.width / ppu, h = img.height / ppu;
  float x = align_ == TextAlign::Left ? r.x : align_ == TextAlign::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = valign_ == TextVAlign::Bottom ? r.y : valign_ == TextVAlign::Top ? r.y + r.h - h : r.y + (r.h - h) / 2;
  ScreenQuad q = MapRect(paint, {x, y, w, h});
  if (!q.Visible()) return;
  // 3. Draw, with the state tint and the inherited opacity.
  Color tint = StateTint();
  tint.a *= GetColor().a * paint.alpha;
  if (tint.a <= 0) return;
  paint.device.DrawTextureFlipped(img.texture.id, {}, q.dst, q.degrees, tint, false, false, q.flipY);
}

}  // namespace engine
