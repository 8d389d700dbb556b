#pragma once
// TextRenderer: lays out and rasterises UTF-8 text with the CJK font found through fontconfig
// (SDL2_ttf), into cached textures.
//
// The markup, UTF-8 and line breaking are TextLayout's (engine/render/TextLayout.h); this draws
// the laid-out lines with SDL_ttf.
// Rendered images are cached per (device, text, style), the least recently used going first:
// draw the image in the frame it was asked for, and ask again in the next frame (a look-up).
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextLayout.h"

namespace engine {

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
  size_t CachedBytes() const;       // their pixel bytes
  // Least recently used go first; default 512 images and 4 MiB (a number counting up makes an
  // image per frame).
  void SetCacheLimit(size_t images, size_t bytes = size_t(4) << 20);
};

}  // namespace engine
