// The game's screens: number formats, the head-up display's numbers and score bar, the popups'
// texts, count-ups and buttons, the login menu, and the start-up order.
//
// Sections
//   1. formats
#include <gtest/gtest.h>

#include <string>

#include "game/screens/ScreenKit.h"

namespace {

using NimboBlocks::ScreenKit;

// ---- 1. formats -------------------------------------------------------------------------------

TEST(ScreensFormat, ThousandsSeparatorsAndLevelText) {
  struct Case {
    long long value;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{13750, "13,750"},
                        Case{1234567, "1,234,567"}, Case{-1234, "-1,234"}, Case{100000, "100,000"}}) {
    EXPECT_EQ(ScreenKit::FormatN0(c.value), c.text) << c.value;
  }
  EXPECT_EQ(ScreenKit::LevelText(4), "第4关");
}

}  // namespace
