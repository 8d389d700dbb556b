#pragma once
// TextRenderer: lays out and rasterises UTF-8 text with the CJK font found through fontconfig
// (SDL2_ttf), into cached textures.
//
// Markup: "<size=N>...</size>" (N in the style's units), "<color=#RRGGBB>...</color>" (also
// #RRGGBBAA); unknown tags are drawn as text. Lines break at "\n" and, when maxWidth > 0, where
// the width is exceeded (between any two CJK characters, or at spaces for other scripts; never
// before closing punctuation such as "，" or after opening marks such as "（" and "￥").
// Rendered images are cached per (device, text, style), the least recently used going first:
// draw the image in the frame it was asked for, and ask again in the next frame (a look-up).
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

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

struct TextImage {
  Texture texture;   // premade on the device; owned by the renderer's cache
  int width = 0, height = 0;
};

class TextRenderer {
 public:
  static TextRenderer& Instance();
  // Rasterises (or returns the cached image of) `text` in `style` for `device`.
  TextImage Render(RenderDevice& device, std::string_view text, const TextStyle& style);
  // The size the text would take, in pixels, without making a texture (works on any device).
  Vec2 Measure(std::string_view text, const TextStyle& style);
  // The text with the markup removed (for dumps and tests).
  static std::string StripMarkup(std::string_view text);
  // Path of the font in use, empty when none was found.
  std::string FontPath();
  void ClearCache();

  // ---- extras ----
  // True when the font in use has a glyph for every character of the text (markup removed).
  bool Covers(std::string_view text);
  size_t CachedImages() const;      // textures held
  void SetCacheLimit(size_t images);  // least recently used go first; default 512
};

}  // namespace engine
