// Text layout without a font library: markup and UTF-8 read into glyphs, and lines broken, with
// fixed metrics (a CJK glyph as wide as its size, anything else half; lines one size apart).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"

namespace {

using engine::TextLayout;
using engine::TextStyle;

// Replaces the font with fixed advances, so expected widths and line breaks can be worked out by
// hand. Each test hands a string and a TextStyle to TextLayout, either through Parse, which yields
// one entry per glyph, or through Make, which also takes the metrics and yields lines with their
// sizes. The wrapping test goes through the Lines helper and compares strings; the others look at
// glyphs, code points or image sizes directly.
class FixedMetrics : public engine::TextMetrics {
 public:
  bool Advance(char32_t cp, float size, bool, float& advance) override {
    advance = TextLayout::IsWide(cp) ? size : size / 2;
    return true;
  }
  bool RunWidth(std::string_view, float, bool, float&) override { return false; }  // the advances' sum
  bool LineMetrics(float size, bool, float& ascent, float& height, float& skip) override {
    ascent = 0.8f * size;
    height = skip = size;
    return true;
  }
};

// The lines of `text` as UTF-8, each from its first to its last glyph.
std::vector<std::string> Lines(const std::string& text, float maxWidth, float size = 10) {
  TextStyle style;
  style.fontSize = size;
  style.maxWidth = maxWidth;
  FixedMetrics metrics;
  TextLayout L = TextLayout::Make(text, style, metrics);
  std::vector<std::string> lines;
  // A line is a range of glyphs, not of bytes, so RunText has to turn it back into UTF-8 before it
  // can be compared.
  for (const auto& line : L.lines) lines.push_back(L.RunText(line.begin, line.end));
  return lines;
}

TEST(TextLayout, MarkupSetsSizeAndColourPerGlyphAndUnknownTagsAreText) {
  TextStyle style;
  style.fontSize = 20;
  style.markupScale = 2;
  auto glyphs = TextLayout::Parse("a<size=5>b</size><color=#ff0000>c</color><b>", style);
  ASSERT_EQ(glyphs.size(), 6u);  // a b c < b >
  EXPECT_EQ(glyphs[0].size, 20);
  EXPECT_EQ(glyphs[1].size, 10) << "five units at two pixels each";
  EXPECT_TRUE(glyphs[2].tagged);
  EXPECT_EQ(glyphs[2].color, engine::Color::FromRgb(0xff0000));
  EXPECT_FALSE(glyphs[3].tagged);
  EXPECT_EQ(glyphs[3].cp, U'<');
  style.richText = false;
  // The opening tag is 8 characters, the letter 1 and the closing tag 7, which makes 16.
  EXPECT_EQ(TextLayout::Parse("<size=5>b</size>", style).size(), 16u) << "without rich text every byte is a glyph";
  // Only tags that Parse understands are removed; the unknown one stays in the text, as in the
  // glyph test above.
  EXPECT_EQ(TextLayout::StripMarkup("<color=#00ff00>￥</color>0.05<i>"), "￥0.05<i>");
}

TEST(TextLayout, Utf8DecodesWholeCharactersAndEachBadByteIsOneReplacement) {
  struct Case {
    std::string text;
    std::u32string cps;
  };
  const Case cases[] = {
      {"a￥道", U"a￥道"},
      {"\xff" "a", U"\uFFFDa"},
      {"\xe9\x81", U"\uFFFD\uFFFD"},           // a cut three-byte character
      {"\xf0\x9f\x98\x80", U"\U0001F600"},     // four bytes
      {"x\r\ty", U"x y"},                      // "\r" dropped, a tab is a space
  };
  for (const Case& c : cases) {
    std::u32string got;
    for (const auto& g : TextLayout::Parse(c.text, TextStyle{})) got += g.cp;
    EXPECT_EQ(got, c.cps) << c.text;
    std::string back;
    // The expected code points are encoded and the first one decoded again, so encoder and decoder
    // are checked against each other, the replacement character included.
    for (char32_t cp : c.cps) TextLayout::AppendUtf8(back, cp);
    size_t i = 0;
    char32_t first = 0;
    TextLayout::DecodeUtf8(back, i, first);
    EXPECT_EQ(first, c.cps[0]);
  }
}

TEST(TextLayout, LinesBreakBetweenCjkAtSpacesAndNeverBeforeClosingPunctuation) {
  struct Case {
    const char* name;
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
  };
  // At size 10 a CJK glyph takes 10 and a Latin one 5. In a width of 25 two CJK glyphs fit (20)
  // and a third does not (30). A width of 0 turns wrapping off.
  const Case cases[] = {
      {"no wrapping", "道具使用中", 0, {"道具使用中"}},
      {"CJK anywhere", "道具使用中", 25, {"道具", "使用", "中"}},
      {"the comma stays with its word", "道具，使用", 25, {"道", "具，", "使用"}},
      {"the yuan sign stays with its number", "奖励￥5", 25, {"奖励", "￥5"}},
      {"Latin at spaces, the space dropped", "ab cd ef", 30, {"ab cd", "ef"}},
      {"a word longer than the line breaks inside", "abcdefgh", 20, {"abcd", "efgh"}},
      {"new lines", "ab\ncd", 0, {"ab", "cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.maxWidth), c.lines) << c.name;
}

TEST(TextLayout, TheImageHoldsItsLinesAndTheOutline) {
  TextStyle style;
  style.fontSize = 10;
  style.outline = 2;
  FixedMetrics metrics;
  TextLayout L = TextLayout::Make("道具\n中", style, metrics);
  ASSERT_EQ(L.lines.size(), 2u);
  EXPECT_EQ(L.lines[0].width, 20);
  // The outline is added on both sides: 20 for the two glyphs and 2 left and right give 24.
  EXPECT_EQ(L.width, 20 + 2 * 2);
  EXPECT_EQ(L.height, 10 + 10 + 2 * 2) << "one skip, then the last line's height";
  // Empty text gets no outline margin either, so the width is 0 and not 4.
  EXPECT_EQ(TextLayout::Make("", style, metrics).width, 0);
}

}  // namespace
