/*
 * Turns marked-up UTF-8 into measured, wrapped lines. Parse flattens the text into glyphs that
 * each carry their size and colour, so no later step deals with tags. Make then asks the metrics
 * for each advance, breaks the glyphs greedily into lines, and sizes every line from the runs and
 * glyph sizes in it. Lines and runs are index ranges into the one glyph vector, with the advances
 * parallel to it, so neither vector may be reordered or resized on its own afterwards.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

// Index: UTF-8 · markup · line breaks · runs · layout

namespace {

// ---- markup helpers ------------------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits are an opaque colour; with eight the lowest byte is the alpha, so "3366CC80" splits
// into 3366CC and 128/255, about 0.5. `out` is left alone on failure.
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
  // Bytes from '<' to '>' inclusive; it is meaningful only when the kind is not None, since an
  // unknown tag gets a length too.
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
    // At most six digits and nothing else, so std::stoi below can neither throw nor overflow.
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

bool NoBreakBefore(char32_t c) {
  static const std::u32string kClosing = U"，。！？：；、）」』》〉】…—％,.!?:;)%";
  return kClosing.find(c) != std::u32string::npos;
}

bool NoBreakAfter(char32_t c) {
  static const std::u32string kOpening = U"（「『《〈【“‘￥$(";
  return kOpening.find(c) != std::u32string::npos;
}

}  // namespace

// ---- UTF-8 ---------------------------------------------------------------------------------

// One code point from text[i]; bytes that are not UTF-8 become U+FFFD, one per byte.
void TextLayout::DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte or an
  // impossible lead. The caller must pass i below s.size().
  const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  cp = 0xFFFD;
  if (extra == 0) cp = c;
  if (extra <= 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return;
  }
  // The mask keeps the lead's payload bits. For E4 B8 AD, two bytes follow, the mask is 0F, and v
  // goes 4, 138, 4E2D in hex.
  char32_t v = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = static_cast<unsigned char>(s[i + size_t(k)]);
    if ((n & 0xC0) != 0x80) {
      // Only the lead is consumed, so the byte that broke the sequence is read afresh: E4 41 gives
      // U+FFFD and then "A".
      ++i;
      return;
    }
    v = (v << 6) | (n & 0x3F);
  }
  cp = v;
  i += size_t(extra) + 1;
}

void TextLayout::AppendUtf8(std::string& out, char32_t cp) {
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

// ---- markup --------------------------------------------------------------------------------

std::vector<TextGlyph> TextLayout::Parse(std::string_view text, const TextStyle& style) {
  std::vector<TextGlyph> glyphs;
  // The style's size lies at the bottom and is never popped, so back() is valid even after surplus
  // closing tags. The colour stack starts empty instead, because its emptiness tells whether a
  // glyph is tagged.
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
    TextGlyph g;
    DecodeUtf8(text, i, g.cp);
    if (g.cp == '\r') continue;
    if (g.cp == '\t') g.cp = ' ';
    // Clamped per glyph, so "<size=0>" still yields a glyph of 1 pixel.
    g.size = std::clamp(sizes.back(), 1.f, 512.f);
    g.tagged = !colors.empty();
    g.color = g.tagged ? colors.back() : style.color;
    glyphs.push_back(g);
  }
  return glyphs;
}

std::string TextLayout::StripMarkup(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // Scanning bytes is enough: '<' is ASCII and cannot occur inside a longer UTF-8 sequence.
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

// ---- line breaks ---------------------------------------------------------------------------

bool TextLayout::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// May a line break between `a` and `b`?
bool TextLayout::BreakBetween(char32_t a, char32_t b) {
  // The punctuation rules come first and override the others, so even a space before "," gives no
  // break.
  if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
  // In a row of spaces only the place after the last one counts, which keeps the spaces at the end
  // of the old line.
  if (a == ' ') return b != ' ';
  // One wide side is enough: a Latin letter and an ideograph may part, two Latin letters may not.
  return IsWide(a) || IsWide(b);
}

// ---- runs ----------------------------------------------------------------------------------

size_t TextLayout::RunEnd(size_t i, size_t end) const {
  size_t j = i;
  // `tagged` is compared as well as the colour, because an untagged run may take the gradient
  // while a tagged one of equal colour does not.
  while (j < end && glyphs[j].size == glyphs[i].size && glyphs[j].color == glyphs[i].color &&
         glyphs[j].tagged == glyphs[i].tagged)
    ++j;
  return j;
}

std::string TextLayout::RunText(size_t i, size_t j) const {
  std::string utf8;
  for (size_t k = i; k < j; ++k) AppendUtf8(utf8, glyphs[k].cp);
  return utf8;
}

// The range must be a non-empty single run, as the size of glyph i stands for all of it.
float TextLayout::RunWidth(size_t i, size_t j, bool bold, TextMetrics& metrics) const {
  float sum = 0;
  for (size_t k = i; k < j; ++k) sum += advance[k];
  float w = 0;
  if (metrics.RunWidth(RunText(i, j), glyphs[i].size, bold, w)) return std::max(sum, w);
  return sum;
}

// ---- layout --------------------------------------------------------------------------------

// Measures every glyph and breaks the text into lines.
TextLayout TextLayout::Make(std::string_view text, const TextStyle& style, TextMetrics& metrics) {
  TextLayout L;
  L.glyphs = Parse(text, style);
  const int outline = int(std::lround(std::max(0.f, style.outline)));
  L.pad = outline;
  // 1. Advances (an estimate when there is no font).
  L.advance.resize(L.glyphs.size());
  for (size_t i = 0; i < L.glyphs.size(); ++i) {
    const TextGlyph& g = L.glyphs[i];
    float adv = 0;
    if (g.cp != '\n' && !metrics.Advance(g.cp, g.size, style.bold, adv)) adv = float(int(g.size * (IsWide(g.cp) ? 1.f : 0.5f)));
    L.advance[i] = adv;
  }
  // 2. Lines: at "\n", and where the width is exceeded at the last allowed break.
  const float maxWidth = style.maxWidth > 0 ? style.maxWidth - 2.f * float(outline) : 0;
  size_t begin = 0;
  auto push = [&](size_t b, size_t e) {
    TextLine line;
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
    // Noted before the width test, so that a break directly before glyph i can be used at once.
    if (i > begin && BreakBetween(L.glyphs[i - 1].cp, cp)) lastBreak = i;
    // `i > begin` leaves at least one glyph on each wrapped line, however narrow the width. Spaces
    // never cause a wrap; they hang over the edge and push trims them.
    if (maxWidth > 0 && i > begin && cp != ' ' && width + L.advance[i] > maxWidth) {
      // A word with no allowed break is cut before glyph i. Otherwise, for "ab cd" with advances
      // of 10 and a width of 45, "d" overflows, the break goes before "c", and the new line starts
      // with the 10 of "c" already counted.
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
  // Runs even for empty text, so there is at least one line, with a height but no width.
  push(begin, L.glyphs.size());
  // 3. Line metrics: the tallest run of each line sets its ascent and height.
  float total = 0, widest = 0;
  for (size_t li = 0; li < L.lines.size(); ++li) {
    TextLine& line = L.lines[li];
    float base = line.begin < line.end ? 0 : style.fontSize;
    // An empty line takes the size of the glyph it starts at, often its own "\n", so size tags
    // affect blank lines too; at the end of the text the style's size serves.
    if (line.begin >= line.end && line.begin < L.glyphs.size()) base = L.glyphs[line.begin].size;
    for (size_t i = line.begin; i < line.end; ++i) base = std::max(base, L.glyphs[i].size);
    for (size_t i = line.begin; i < line.end;) {
      size_t j = L.RunEnd(i, line.end);
      // The renderer advances by the same RunWidth, so alignment agrees with what is drawn.
      line.width += L.RunWidth(i, j, style.bold, metrics);
      i = j;
    }
    float ascent = base * 0.8f, height = base * 1.2f, skip = base * 1.25f;
    auto measure = [&](float size) {
      float a = 0, h = 0, k = 0;
      if (!metrics.LineMetrics(size, style.bold, a, h, k)) return false;
      ascent = std::max(ascent, a);
      height = std::max(height, h);
      skip = std::max(skip, k);
      return true;
    };
    // With a font, its own figures at the base size replace the estimates.
    if (float a = 0, h = 0, k = 0; metrics.LineMetrics(base, style.bold, a, h, k)) {
      ascent = a;
      height = h;
      skip = k;
    }
    // Other sizes can only raise the figures, as measure keeps the larger value.
    for (size_t i = line.begin; i < line.end; ++i)
      if (L.glyphs[i].size != base) measure(L.glyphs[i].size);
    line.ascent = ascent;
    line.height = height;
    line.skip = skip * style.lineSpacing;
    widest = std::max(widest, line.width);
    // The last line adds its height, not its skip: two lines of skip 25 and height 24 make 49.
    total += li + 1 < L.lines.size() ? line.skip : line.height;
  }
  L.width = int(std::ceil(widest)) + 2 * outline;
  L.height = int(std::ceil(total)) + 2 * outline;
  // Without any width the outline padding is dropped too, and the renderer then creates no
  // texture.
  if (widest <= 0) L.width = 0;
  return L;
}

}  // namespace engine
