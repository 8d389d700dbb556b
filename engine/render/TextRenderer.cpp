#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/util/Log.h"

namespace engine {

// Index: font discovery · markup and UTF-8 · layout (measure, line breaks) · raster · cache

namespace {

// ---- font discovery ----------------------------------------------------------------------

constexpr const char* kFamily = "WenQuanYi Micro Hei";
constexpr const char* kKnownFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontFile {
  std::string path;
  int index = 0;
};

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

// ---- markup and UTF-8 --------------------------------------------------------------------

struct Glyph {
  char32_t cp = 0;
  float size = 0;      // pixels
  Color color;
  bool tagged = false;  // colour from a <color> tag (not the style's, not the gradient's)
};

// One code point from text[i]; bytes that are not UTF-8 become U+FFFD, one per byte.
void DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  cp = 0xFFFD;
  if (extra == 0) cp = c;
  if (extra <= 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return;
  }
  char32_t v = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return;
    }
    v = (v << 6) | (n & 0x3F);
  }
  cp = v;
  i += size_t(extra) + 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  uint32_t v = 0;
  for (char c : hex) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | uint32_t(d);
  }
  if (hex.size() == 6) out = Color::FromRgb(v);
  else out = Color::FromRgb(v >> 8, float(v & 0xFF) / 255.f);
  return true;
}

enum class TagKind { None, SizeOpen, SizeClose, ColorOpen, ColorClose };

struct Tag {
  TagKind kind = TagKind::None;
  size_t length = 0;
  float size = 0;
  Color color;
};

// A markup tag starting at text[i] == '<', or kind None when the text there is not one.
Tag ReadTag(std::string_view text, size_t i) {
  Tag tag;
  size_t close = text.find('>', i);
  if (close == std::string_view::npos) return tag;
  std::string_view body = text.substr(i + 1, close - i - 1);
  tag.length = close - i + 1;
  if (body == "/size") tag.kind = TagKind::SizeClose;
  else if (body == "/color") tag.kind = TagKind::ColorClose;
  else if (body.starts_with("size=")) {
    std::string_view n = body.substr(5);
    if (n.empty() || n.size() > 6 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return {};
    tag.kind = TagKind::SizeOpen;
    tag.size = float(std::stoi(std::string(n)));
  } else if (body.starts_with("color=#")) {
    if (!ParseHexColor(body.substr(7), tag.color)) return {};
    tag.kind = TagKind::ColorOpen;
  }
  return tag;
}

std::vector<Glyph> Parse(std::string_view text, const TextStyle& style) {
  std::vector<Glyph> glyphs;
  std::vector<float> sizes{style.fontSize};
  std::vector<Color> colors;
  size_t i = 0;
  while (i < text.size()) {
    if (style.richText && text[i] == '<') {
      Tag tag = ReadTag(text, i);
      if (tag.kind != TagKind::None) {
        switch (tag.kind) {
          case TagKind::SizeOpen: sizes.push_back(tag.size * style.markupScale); break;
          case TagKind::SizeClose: if (sizes.size() > 1) sizes.pop_back(); break;
          case TagKind::ColorOpen: colors.push_back(tag.color); break;
          case TagKind::ColorClose: if (!colors.empty()) colors.pop_back(); break;
          case TagKind::None: break;
        }
        i += tag.length;
        continue;
      }
    }
    Glyph g;
    DecodeUtf8(text, i, g.cp);
    if (g.cp == '\r') continue;
    if (g.cp == '\t') g.cp = ' ';
    g.size = std::clamp(sizes.back(), 1.f, 512.f);
    g.tagged = !colors.empty();
    g.color = g.tagged ? colors.back() : style.color;
    glyphs.push_back(g);
  }
  return glyphs;
}

// ---- layout ------------------------------------------------------------------------------

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

bool NoBreakBefore(char32_t c) {
  static const std::u32string kClosing = U"，。！？：；、）」』》〉】…—％,.!?:;)%";
  return kClosing.find(c) != std::u32string::npos;
}

bool NoBreakAfter(char32_t c) {
  static const std::u32string kOpening = U"（「『《〈【“‘￥$(";
  return kOpening.find(c) != std::u32string::npos;
}

// May a line break between `a` and `b`?
bool BreakBetween(char32_t a, char32_t b) {
  if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
  if (a == ' ') return b != ' ';
  return IsWide(a) || IsWide(b);
}

struct Line {
  size_t begin = 0, end = 0;  // glyph range, trailing spaces and the "\n" excluded
  float width = 0;
  float ascent = 0, height = 0, skip = 0;
};

struct Layout {
  std::vector<Glyph> glyphs;
  std::vector<float> advance;
  std::vector<Line> lines;
  int width = 0, height = 0;  // image size, outline included
  int pad = 0;                // outline padding on each side
};

// ---- the renderer's state ----------------------------------------------------------------

// A read-only mapping of a whole file; lives for the run.
class FontBytes {
 public:
  bool Map(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data_ = static_cast<const char*>(p);
        size_ = size_t(st.st_size);
      }
    }
    close(fd);
    return data_ != nullptr;
  }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

struct CacheEntry {
  TextImage image;
  RenderDevice* device = nullptr;
  uint64_t serial = 0;
  std::list<std::string>::iterator order;
};

struct State {
  bool searched = false;
  FontFile file;
  FontBytes fontBytes;  // the font file mapped into memory, shared by every size
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;  // (pixels, bold, outline)
  bool reportedNoFont = false;
  std::unordered_map<std::string, CacheEntry> cache;
  std::list<std::string> recent;  // front: most recently used
  size_t limit = 512;


  // The font at `pixels`, bold or not, with an outline of `outline` pixels; null without a font.
  TTF_Font* Font(float pixels, bool bold, int outline) {
    Load();
    if (fontBytes.empty()) return nullptr;
    auto key = std::make_tuple(int(std::lround(pixels)), bold, outline);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(fontBytes.data(), int(fontBytes.size()));
    TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, std::max(1, std::get<0>(key)), file.index) : nullptr;
    if (f) {
      TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
      TTF_SetFontOutline(f, outline);
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    } else {
      LogWarn(std::string("cannot open the font ") + file.path + ": " + TTF_GetError());
    }
    fonts[key] = f;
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
    // Mapped, not read: the font is several megabytes, and only the glyphs drawn are touched.
    if (!file.path.empty()) fontBytes.Map(file.path);
    if (fontBytes.empty() && !reportedNoFont) {
      reportedNoFont = true;
      LogError("no CJK font found through fontconfig; install fonts-wqy-microhei");
    }
  }

  void Forget(std::unordered_map<std::string, CacheEntry>::iterator it, bool destroy) {
    if (destroy && it->second.image.texture) it->second.device->DestroyTexture(it->second.image.texture.id);
    recent.erase(it->second.order);
    cache.erase(it);
  }

  void Trim() {
    while (cache.size() > limit && !recent.empty()) Forget(cache.find(recent.back()), true);
  }
};

// Lives for the run, never destroyed: devices held by other statics may go after it at exit,
// and their going reaches the cache.
State& S() {
  static State* s = new State();
  return *s;
}

// The run starting at glyph i: glyphs of one size and one colour, up to `end`.
size_t RunEnd(const Layout& L, size_t i, size_t end) {
  size_t j = i;
  while (j < end && L.glyphs[j].size == L.glyphs[i].size && L.glyphs[j].color == L.glyphs[i].color &&
         L.glyphs[j].tagged == L.glyphs[i].tagged)
    ++j;
  return j;
}

std::string RunText(const Layout& L, size_t i, size_t j) {
  std::string utf8;
  for (size_t k = i; k < j; ++k) AppendUtf8(utf8, L.glyphs[k].cp);
  return utf8;
}

// The width SDL_ttf gives the run (kerning and overhangs included), else the advances' sum.
float RunWidth(const Layout& L, size_t i, size_t j, bool bold) {
  float sum = 0;
  for (size_t k = i; k < j; ++k) sum += L.advance[k];
  int w = 0, h = 0;
  TTF_Font* f = S().Font(L.glyphs[i].size, bold, 0);
  if (f && TTF_SizeUTF8(f, RunText(L, i, j).c_str(), &w, &h) == 0) return std::max(sum, float(w));
  return sum;
}

// Measures every glyph and breaks the text into lines.
Layout MakeLayout(std::string_view text, const TextStyle& style) {
  State& s = S();
  Layout L;
  L.glyphs = Parse(text, style);
  const int outline = int(std::lround(std::max(0.f, style.outline)));
  L.pad = outline;
  // 1. Advances (an estimate when there is no font).
  L.advance.resize(L.glyphs.size());
  for (size_t i = 0; i < L.glyphs.size(); ++i) {
    const Glyph& g = L.glyphs[i];
    int adv = 0;
    TTF_Font* f = s.Font(g.size, style.bold, 0);
    if (g.cp == '\n') adv = 0;
    else if (f && TTF_GlyphMetrics32(f, Uint32(g.cp), nullptr, nullptr, nullptr, nullptr, &adv) == 0) {
    } else adv = int(g.size * (IsWide(g.cp) ? 1.f : 0.5f));
    L.advance[i] = float(adv);
  }
  // 2. Lines: at "\n", and where the width is exceeded at the last allowed break.
  const float maxWidth = style.maxWidth > 0 ? style.maxWidth - 2.f * float(outline) : 0;
  size_t begin = 0;
  auto push = [&](size_t b, size_t e) {
    Line line;
    line.begin = b;
    line.end = e;
    while (line.end > line.begin && L.glyphs[line.end - 1].cp == ' ') --line.end;
    L.lines.push_back(line);
  };
  float width = 0;
  size_t lastBreak = 0;  // glyph index a break may go before; 0 = none in this line
  for (size_t i = 0; i < L.glyphs.size(); ++i) {
    char32_t cp = L.glyphs[i].cp;
    if (cp == '\n') {
      push(begin, i);
      begin = i + 1;
      width = 0;
      lastBreak = 0;
      continue;
    }
    if (i > begin && BreakBetween(L.glyphs[i - 1].cp, cp)) lastBreak = i;
    if (maxWidth > 0 && i > begin && cp != ' ' && width + L.advance[i] > maxWidth) {
      size_t at = lastBreak > begin ? lastBreak : i;
      push(begin, at);
      begin = at;
      while (begin < L.glyphs.size() && L.glyphs[begin].cp == ' ') ++begin;
      width = 0;
      for (size_t k = begin; k < i; ++k) width += L.advance[k];
      lastBreak = 0;
      if (begin > i) {
        i = begin - 1;
        continue;
      }
    }
    width += L.advance[i];
  }
  push(begin, L.glyphs.size());
  // 3. Line metrics: the tallest run of each line sets its ascent and height.
  float total = 0, widest = 0;
  for (size_t li = 0; li < L.lines.size(); ++li) {
    Line& line = L.lines[li];
    float base = line.begin < line.end ? 0 : style.fontSize;
    if (line.begin >= line.end && line.begin < L.glyphs.size()) base = L.glyphs[line.begin].size;
    for (size_t i = line.begin; i < line.end; ++i) base = std::max(base, L.glyphs[i].size);
    for (size_t i = line.begin; i < line.end;) {
      size_t j = RunEnd(L, i, line.end);
      line.width += RunWidth(L, i, j, style.bold);
      i = j;
    }
    float ascent = base * 0.8f, height = base * 1.2f, skip = base * 1.25f;
    auto measure = [&](float size) {
      if (TTF_Font* f = s.Font(size, style.bold, 0)) {
        ascent = std::max(ascent, float(TTF_FontAscent(f)));
        height = std::max(height, float(TTF_FontHeight(f)));
        skip = std::max(skip, float(TTF_FontLineSkip(f)));
      }
    };
    if (s.Font(base, style.bold, 0)) ascent = height = skip = 0;
    measure(base);
    for (size_t i = line.begin; i < line.end; ++i)
      if (L.glyphs[i].size != base) measure(L.glyphs[i].size);
    line.ascent = ascent;
    line.height = height;
    line.skip = skip * style.lineSpacing;
    widest = std::max(widest, line.width);
    total += li + 1 < L.lines.size() ? line.skip : line.height;
  }
  L.width = int(std::ceil(widest)) + 2 * outline;
  L.height = int(std::ceil(total)) + 2 * outline;
  if (widest <= 0) L.width = 0;
  return L;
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

std::vector<uint8_t> Rasterise(const Layout& L, const TextStyle& style) {
  State& s = S();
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
    for (const Line& line : L.lines) {
      float x = float(outline);
      if (style.align == TextAlign::Center) x += (float(L.width - 2 * outline) - line.width) / 2;
      if (style.align == TextAlign::Right) x += float(L.width - 2 * outline) - line.width;
      size_t i = line.begin;
      while (i < line.end) {
        // A run: glyphs of one size and one colour.
        size_t j = RunEnd(L, i, line.end);
        const float runWidth = RunWidth(L, i, j, style.bold);
        const std::string utf8 = RunText(L, i, j);
        bool ink = false;
        for (size_t k = i; k < j; ++k) ink = ink || L.glyphs[k].cp != ' ';
        const Glyph& g = L.glyphs[i];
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
  return S().fontBytes.empty() ? std::string() : S().file.path;
}

Vec2 TextRenderer::Measure(std::string_view text, const TextStyle& style) {
  Layout L = MakeLayout(text, style);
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
  Layout L = MakeLayout(text, style);
  TextImage image;
  image.width = L.width;
  image.height = L.height;
  if (L.width > 0 && L.height > 0) {
    const int kLimit = 8192;
    if (L.width > kLimit || L.height > kLimit) {
      LogWarn("text too large to draw (" + std::to_string(L.width) + "x" + std::to_string(L.height) + " px)");
    } else if (device.Kind() == DeviceKind::Null) {
      image.texture = device.CreateTexture(nullptr, L.width, L.height);
    } else if (!s.fontBytes.empty()) {
      std::vector<uint8_t> rgba = Rasterise(L, style);
      image.texture = device.CreateTexture(rgba.data(), L.width, L.height);
    }
  }
  // 3. Keep it.
  s.recent.push_front(key);
  s.cache.emplace(key, CacheEntry{image, &device, device.Serial(), s.recent.begin()});
  s.Trim();
  return image;
}

std::string TextRenderer::StripMarkup(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      Tag tag = ReadTag(text, i);
      if (tag.kind != TagKind::None) {
        i += tag.length;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

bool TextRenderer::Covers(std::string_view text) {
  TextStyle plain;
  plain.richText = false;
  std::vector<Glyph> glyphs = Parse(StripMarkup(text), plain);
  TTF_Font* f = S().Font(plain.fontSize, false, 0);
  if (!f) return false;
  for (const Glyph& g : glyphs)
    if (g.cp != '\n' && g.cp != ' ' && !TTF_GlyphIsProvided32(f, Uint32(g.cp))) return false;
  return true;
}

void TextRenderer::ClearCache() {
  State& s = S();
  while (!s.cache.empty()) s.Forget(s.cache.begin(), true);
}

size_t TextRenderer::CachedImages() const { return S().cache.size(); }

void TextRenderer::SetCacheLimit(size_t images) {
  S().limit = std::max<size_t>(1, images);
  S().Trim();
}

}  // namespace engine
