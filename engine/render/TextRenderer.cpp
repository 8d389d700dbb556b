#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/util/Log.h"

namespace engine {

// Index: font discovery · the renderer's state · the font's metrics for the layout · raster · cache
// (markup, UTF-8 and line breaking are TextLayout's)

namespace {

// ---- font discovery ----------------------------------------------------------------------

struct FontFile {
  std::string path;
  int index = 0;
};

#ifdef __EMSCRIPTEN__
// The browser build carries its own font: the CJK font reduced to the game's characters and a
// common set, packed with the assets (fonts/NimboCJK.ttf).
FontFile FindCjkFont() { return {Assets::Path("fonts/NimboCJK.ttf"), 0}; }
#else
constexpr const char* kFamily = "WenQuanYi Micro Hei";
constexpr const char* kKnownFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

bool FileReadable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return bool(in);
}

// The known file of the CJK family when it is there (no fontconfig start-up, which reads its
// whole configuration); else asks fontconfig for the family (simplified Chinese) and takes its
// answer only when it really has Chinese glyphs and "￥" (a fallback family would not).
FontFile FindCjkFont() {
  if (FileReadable(kKnownFile)) return {kKnownFile, 0};
  FontFile found;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      FcCharSet* chars = nullptr;
      int index = 0;
      bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                    FcCharSetHasChar(chars, 0x9053) && FcCharSetHasChar(chars, 0xFFE5);
      if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();  // only the file name is needed from here on
  }
  return found;
}
#endif

// ---- the renderer's state ----------------------------------------------------------------

struct CacheEntry {
  TextImage image;
  RenderDevice* device = nullptr;
  uint64_t serial = 0;
  std::list<std::string>::iterator order;
};

struct State {
  bool searched = false;
  FontFile file;
  bool fontFound = false;  // the file can be read
  // One font per (bold, outline), set to the size asked for last: every font holds the face's
  // tables and glyph cache (a few hundred kilobytes for this font), so one per size would add up
  // with the many sizes drawn (scaled text, rich-text sizes).
  struct SizedFont {
    TTF_Font* font = nullptr;
    int pixels = 0;
  };
  std::map<std::pair<bool, int>, SizedFont> fonts;
  bool reportedNoFont = false;
  std::unordered_map<std::string, CacheEntry> cache;
  std::list<std::string> recent;  // front: most recently used
  size_t limit = 512;
  size_t bytes = 0;                    // pixel bytes of the cached images
  size_t byteLimit = size_t(4) << 20;  // and at most this many

  // The font at `pixels`, bold or not, with an outline of `outline` pixels; null without a font.
  // The pointer serves until the next call for the same (bold, outline) at another size.
  TTF_Font* Font(float pixels, bool bold, int outline) {
    Load();
    if (!fontFound) return nullptr;
    const int size = std::max(1, int(std::lround(pixels)));
    auto it = fonts.find({bold, outline});
    if (it != fonts.end()) {
      SizedFont& f = it->second;
      if (f.font && f.pixels != size && TTF_SetFontSize(f.font, size) == 0) f.pixels = size;
      return f.font;
    }
    // Read from the file as needed: FreeType keeps what it uses of the face (a few hundred
    // kilobytes), where a mapping of the whole font would keep every page it touched (megabytes).
    SDL_RWops* rw = SDL_RWFromFile(file.path.c_str(), "rb");
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, size, file.index) : nullptr;
    if (f) {
      TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
      TTF_SetFontOutline(f, outline);
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    } else {
      LogWarn(std::string("cannot open the font ") + file.path + ": " + TTF_GetError());
    }
    fonts[{bold, outline}] = {f, size};
    return f;
  }

  void Load() {
    if (searched) return;
    searched = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
      LogError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
      return;
    }
    file = FindCjkFont();
    fontFound = !file.path.empty() && access(file.path.c_str(), R_OK) == 0;
    if (!fontFound && !reportedNoFont) {
      reportedNoFont = true;
      LogError("no CJK font found through fontconfig; install fonts-wqy-microhei");
    }
  }

  void Forget(std::unordered_map<std::string, CacheEntry>::iterator it, bool destroy) {
    if (destroy && it->second.image.texture) it->second.device->DestroyTexture(it->second.image.texture.id);
    bytes -= ImageBytes(it->second.image);
    recent.erase(it->second.order);
    cache.erase(it);
  }

  // The least recently drawn go first; the newest image always stays.
  void Trim() {
    while ((cache.size() > limit || bytes > byteLimit) && recent.size() > 1) Forget(cache.find(recent.back()), true);
  }

  static size_t ImageBytes(const TextImage& image) {
    return image.texture ? size_t(image.texture.width) * size_t(image.texture.height) * 4 : 0;
  }
};

// Lives for the run, never destroyed: devices held by other statics may go after it at exit,
// and their going reaches the cache.
State& S() {
  static State* s = new State();
  return *s;
}

// The font's answers to the layout's questions.
class TtfMetrics : public TextMetrics {
 public:
  bool Advance(char32_t cp, float size, bool bold, float& advance) override {
    TTF_Font* f = S().Font(size, bold, 0);
    int adv = 0;
    if (!f || TTF_GlyphMetrics32(f, Uint32(cp), nullptr, nullptr, nullptr, nullptr, &adv) != 0) return false;
    advance = float(adv);
    return true;
  }
  bool RunWidth(std::string_view utf8, float size, bool bold, float& width) override {
    TTF_Font* f = S().Font(size, bold, 0);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h) != 0) return false;
    width = float(w);
    return true;
  }
  bool LineMetrics(float size, bool bold, float& ascent, float& height, float& skip) override {
    TTF_Font* f = S().Font(size, bold, 0);
    if (!f) return false;
    ascent = float(TTF_FontAscent(f));
    height = float(TTF_FontHeight(f));
    skip = float(TTF_FontLineSkip(f));
    return true;
  }
};

TextLayout MakeLayout(std::string_view text, const TextStyle& style) {
  TtfMetrics metrics;
  return TextLayout::Make(text, style, metrics);
}

// ---- raster ------------------------------------------------------------------------------

uint8_t ToByte(float v) { return uint8_t(Clamp01(v) * 255.f + 0.5f); }

// Source-over of a straight-alpha colour onto a straight-alpha pixel.
void Blend(uint8_t* px, Color c, float coverage) {
  float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  if (px[3] == 0 || sa >= 1) {  // nothing below, or fully covered: the colour as it is
    px[0] = ToByte(c.r);
    px[1] = ToByte(c.g);
    px[2] = ToByte(c.b);
    px[3] = ToByte(sa);
    return;
  }
  float da = px[3] / 255.f;
  float oa = sa + da * (1 - sa);
  auto mix = [&](float s, uint8_t d) { return (s * sa + (d / 255.f) * da * (1 - sa)) / oa; };
  px[0] = ToByte(mix(c.r, px[0]));
  px[1] = ToByte(mix(c.g, px[1]));
  px[2] = ToByte(mix(c.b, px[2]));
  px[3] = ToByte(oa);
}

// Blends the coverage of `glyphs` (an SDL_ttf blended surface) at (x, y) of the image.
template <class ColorAt>
void Stamp(std::vector<uint8_t>& image, int iw, int ih, SDL_Surface* glyphs, int x, int y, ColorAt colorAt) {
  SDL_Surface* s = glyphs;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  for (int row = 0; row < s->h; ++row) {
    int py = y + row;
    if (py < 0 || py >= ih) continue;
    const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
    for (int col = 0; col < s->w; ++col) {
      int px = x + col;
      if (px < 0 || px >= iw) continue;
      uint32_t a = src[col] >> 24;
      if (a == 0) continue;
      Blend(&image[(size_t(py) * size_t(iw) + size_t(px)) * 4], colorAt(py), float(a) / 255.f);
    }
  }
  if (s != glyphs) SDL_FreeSurface(s);
}

std::vector<uint8_t> Rasterise(const TextLayout& L, const TextStyle& style) {
  State& s = S();
  TtfMetrics metrics;
  // Transparent pixels carry the text's colour, so that a scaled draw does not fringe to black.
  std::vector<uint8_t> image(size_t(L.width) * size_t(L.height) * 4, 0);
  const int outline = L.pad;
  const Color edge = outline > 0 ? style.outlineColor : style.color;
  const uint8_t er = ToByte(edge.r), eg = ToByte(edge.g), eb = ToByte(edge.b);
  for (size_t i = 0; i < image.size(); i += 4) {
    image[i] = er;
    image[i + 1] = eg;
    image[i + 2] = eb;
  }
  // Two passes over the runs: every outline first, then every fill, so no outline covers a
  // neighbouring glyph's fill.
  for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
    float top = float(outline);
    for (const TextLine& line : L.lines) {
      float x = float(outline);
      if (style.align == TextAlign::Center) x += (float(L.width - 2 * outline) - line.width) / 2;
      if (style.align == TextAlign::Right) x += float(L.width - 2 * outline) - line.width;
      size_t i = line.begin;
      while (i < line.end) {
        // A run: glyphs of one size and one colour.
        size_t j = L.RunEnd(i, line.end);
        const float runWidth = L.RunWidth(i, j, style.bold, metrics);
        const std::string utf8 = L.RunText(i, j);
        bool ink = false;
        for (size_t k = i; k < j; ++k) ink = ink || L.glyphs[k].cp != ' ';
        const TextGlyph& g = L.glyphs[i];
        TTF_Font* f = s.Font(g.size, style.bold, pass == 0 ? outline : 0);
        if (f && ink) {
          if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
            float fontAscent = float(TTF_FontAscent(s.Font(g.size, style.bold, 0)));
            int gx = int(std::lround(x)) - (pass == 0 ? outline : 0);
            int gy = int(std::lround(top + line.ascent - fontAscent)) - (pass == 0 ? outline : 0);
            const float h = float(std::max(1, L.height - 1));
            if (pass == 0) {
              Stamp(image, L.width, L.height, surf, gx, gy, [&](int) { return style.outlineColor; });
            } else {
              Stamp(image, L.width, L.height, surf, gx, gy, [&](int py) {
                if (g.tagged || !style.gradient) return g.color;
                return Lerp(style.color, style.gradientBottom, float(py) / h);
              });
            }
            SDL_FreeSurface(surf);
          }
        }
        x += runWidth;
        i = j;
      }
      top += line.skip;
    }
  }
  return image;
}

std::string CacheKey(uint64_t serial, std::string_view text, const TextStyle& st) {
  std::string key = std::to_string(serial);
  key += '\x1f';
  key.append(text);
  key += '\x1f';
  auto add = [&](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
  for (float v : {st.fontSize, st.color.r, st.color.g, st.color.b, st.color.a, st.maxWidth, st.lineSpacing,
                  st.gradientBottom.r, st.gradientBottom.g, st.gradientBottom.b, st.gradientBottom.a, st.outline,
                  st.outlineColor.r, st.outlineColor.g, st.outlineColor.b, st.outlineColor.a, st.markupScale})
    add(v);
  key += char(st.bold);
  key += char(st.align);
  key += char(st.gradient);
  key += char(st.richText);
  return key;
}

}  // namespace

// ---- public API ------------------------------------------------------------------------

TextRenderer& TextRenderer::Instance() {
  static TextRenderer renderer;
  static bool listening = false;
  if (!listening) {
    listening = true;
    RenderDevice::AddGoneListener([](uint64_t serial) {
      State& s = S();
      for (auto it = s.cache.begin(); it != s.cache.end();) {
        auto next = std::next(it);
        if (it->second.serial == serial) s.Forget(it, false);
        it = next;
      }
    });
  }
  return renderer;
}

std::string TextRenderer::FontPath() {
  S().Load();
  return S().fontFound ? S().file.path : std::string();
}

Vec2 TextRenderer::Measure(std::string_view text, const TextStyle& style) {
  TextLayout L = MakeLayout(text, style);
  return {float(L.width), float(L.height)};
}

TextImage TextRenderer::Render(RenderDevice& device, std::string_view text, const TextStyle& style) {
  State& s = S();
  // 1. A cached image.
  std::string key = CacheKey(device.Serial(), text, style);
  auto it = s.cache.find(key);
  if (it != s.cache.end()) {
    s.recent.splice(s.recent.begin(), s.recent, it->second.order);
    return it->second.image;
  }
  // 2. Lay out; raster (not on the null device, which only needs the size).
  TextLayout L = MakeLayout(text, style);
  TextImage image;
  image.width = L.width;
  image.height = L.height;
  if (L.width > 0 && L.height > 0) {
    const int kLimit = 8192;
    if (L.width > kLimit || L.height > kLimit) {
      LogWarn("text too large to draw (" + std::to_string(L.width) + "x" + std::to_string(L.height) + " px)");
    } else if (device.Kind() == DeviceKind::Null) {
      image.texture = device.CreateTexture(nullptr, L.width, L.height);
    } else if (s.fontFound) {
      std::vector<uint8_t> rgba = Rasterise(L, style);
      image.texture = device.CreateTextureWithSource(rgba.data(), L.width, L.height, nullptr);  // never drawn grey
    }
  }
  // 3. Keep it.
  s.recent.push_front(key);
  s.cache.emplace(key, CacheEntry{image, &device, device.Serial(), s.recent.begin()});
  s.bytes += State::ImageBytes(image);
  s.Trim();
  return image;
}

std::string TextRenderer::StripMarkup(std::string_view text) { return TextLayout::StripMarkup(text); }

bool TextRenderer::Covers(std::string_view text) {
  TextStyle plain;
  plain.richText = false;
  std::vector<TextGlyph> glyphs = TextLayout::Parse(StripMarkup(text), plain);
  TTF_Font* f = S().Font(plain.fontSize, false, 0);
  if (!f) return false;
  for (const TextGlyph& g : glyphs)
    if (g.cp != '\n' && g.cp != ' ' && !TTF_GlyphIsProvided32(f, Uint32(g.cp))) return false;
  return true;
}

void TextRenderer::ClearCache() {
  State& s = S();
  while (!s.cache.empty()) s.Forget(s.cache.begin(), true);
}

size_t TextRenderer::CachedImages() const { return S().cache.size(); }

size_t TextRenderer::CachedBytes() const { return S().bytes; }

void TextRenderer::SetCacheLimit(size_t images, size_t bytes) {
  S().limit = std::max<size_t>(1, images);
  S().byteLimit = bytes;
  S().Trim();
}

}  // namespace engine
