#pragma once
// TextLayout: a text laid out in lines, with no font library and no device: the markup and
// UTF-8 read into glyphs, their advances asked of a TextMetrics, the lines broken.
//
// Markup: "<size=N>...</size>" (N in the style's units, times markupScale), "<color=#RRGGBB>"
// (also #RRGGBBAA) ... "</color>"; unknown tags are text. Bytes that are not UTF-8 become U+FFFD,
// one per byte; "\r" is dropped and a tab is a space. Lines break at "\n" and, when maxWidth > 0,
// where the width is exceeded at the last place a break may go: between any two CJK characters,
// or after a space for other scripts; never before closing punctuation such as "，" or after
// opening marks such as "（" and "￥".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextMetrics.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  float fontSize = 32;          // pixels at which the text is rasterised
  Color color = Color::White();
  bool bold = false;
  TextAlign align = TextAlign::Center;
  float maxWidth = 0;           // pixels; 0 = no wrapping
  float lineSpacing = 1.0f;
  bool gradient = false;        // two-colour vertical gradient: `color` at the top, `gradientBottom` at the bottom
  Color gradientBottom = Color::White();
  float outline = 0;            // outline width in pixels, 0 = none
  Color outlineColor = Color::Black();
  bool richText = true;
  float markupScale = 1.0f;     // pixels per unit of "<size=N>" (the canvas scale when fontSize is already scaled)
  bool operator==(const TextStyle&) const = default;
};

struct TextGlyph {
  char32_t cp = 0;
  float size = 0;       // pixels
  Color color;
  bool tagged = false;  // colour from a <color> tag (not the style's, not the gradient's)
};

struct TextLine {
  size_t begin = 0, end = 0;  // glyph range, trailing spaces and the "\n" excluded
  float width = 0;
  float ascent = 0, height = 0, skip = 0;
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::vector<float> advance;
  std::vector<TextLine> lines;
  int width = 0, height = 0;  // image size, outline included
  int pad = 0;                // outline padding on each side

  static TextLayout Make(std::string_view text, const TextStyle& style, TextMetrics& metrics);

  // The run starting at glyph i: glyphs of one size and one colour, up to `end`.
  size_t RunEnd(size_t i, size_t end) const;
  std::string RunText(size_t i, size_t j) const;
  // The width the font gives the run, and at least the sum of its advances.
  float RunWidth(size_t i, size_t j, bool bold, TextMetrics& metrics) const;

  // ---- the pieces, for the renderer and tests ----
  static std::vector<TextGlyph> Parse(std::string_view text, const TextStyle& style);
  static std::string StripMarkup(std::string_view text);
  static void DecodeUtf8(std::string_view s, size_t& i, char32_t& cp);
  static void AppendUtf8(std::string& out, char32_t cp);
  static bool IsWide(char32_t c);
  static bool BreakBetween(char32_t a, char32_t b);  // may a line break between a and b?
};

}  // namespace engine
