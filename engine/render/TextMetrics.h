#pragma once
// TextMetrics: what text layout asks of a font, so that the layout itself needs no font library.
// Each question answers false when there is no font (the layout then estimates: a wide glyph is
// as wide as its size, others half, lines 1.2 sizes high).
#include <string_view>

namespace engine {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The advance of one code point at `size` pixels, bold or not.
  virtual bool Advance(char32_t cp, float size, bool bold, float& advance) = 0;
  // The width of a run of UTF-8 text of one size (kerning and overhangs included).
  virtual bool RunWidth(std::string_view utf8, float size, bool bold, float& width) = 0;
  // The font's ascent, height and line skip at `size`.
  virtual bool LineMetrics(float size, bool bold, float& ascent, float& height, float& skip) = 0;
};

}  // namespace engine
