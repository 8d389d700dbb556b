#pragma once
// Text: a UTF-8 string drawn in its rectangle, with the markup "<size=N>" and "<color=#RRGGBB>"
// (N in canvas units), a font size in canvas units, its colour (the Graphic colour), alignment
// (horizontal; vertically top, middle or bottom), wrapping at the rectangle's width, and a style
// for the rest (gradient, outline, bold, line spacing, markup on or off). Text that does not fit
// vertically overflows the rectangle. The text is rasterised at the canvas scale; an element
// scaled above it (a tween) scales the image. The style's outline width is in canvas units.
#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextVAlign { Top, Middle, Bottom };

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAlign Alignment() const { return align_; }
  void SetAlignment(TextAlign a);
  TextVAlign VerticalAlignment() const { return valign_; }
  void SetVerticalAlignment(TextVAlign a);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool on);
  // Gradient, outline, bold, line spacing, richText; the size, colour, alignment and width of
  // the style are the Text's own.
  const TextStyle& Style() const { return style_; }
  void SetStyle(const TextStyle& style);
  // A two-colour vertical gradient (multiplied by the Text's colour).
  void SetGradient(Color top, Color bottom);
  void ClearGradient();

  // The text without its markup.
  std::string ShownText() const override;
  // The size the text takes at the current width (when wrapping), in canvas units.
  Vec2 PreferredSize();
  // The style handed to the text renderer at `pixelsPerUnit`, wrapping at `widthUnits`.
  TextStyle RenderStyle(float pixelsPerUnit, float widthUnits) const;

  void Paint(GraphicPaint& paint) override;

 private:
  std::string text_;
  float fontSize_ = 32;
  TextAlign align_ = TextAlign::Center;
  TextVAlign valign_ = TextVAlign::Middle;
  bool wrap_ = true;
  TextStyle style_;
};

}  // namespace engine
