#pragma once
// Palette: the colours of the game's screens and of the play flow's interface (the colour
// selector, the props, the level-end panel, the crush score), so that every screen shares them.
#include "engine/core/Math.h"

namespace NimboBlocks {

struct Palette {
  static constexpr engine::Color kCream = engine::Color::FromRgb(0xfff4df);
  static constexpr engine::Color kBrown = engine::Color::FromRgb(0x7a3b12);
  static constexpr engine::Color kOrange = engine::Color::FromRgb(0xff8a3d);
  static constexpr engine::Color kGreen = engine::Color::FromRgb(0x43b95a);
  static constexpr engine::Color kGold = engine::Color::FromRgb(0xffcc00);
  static constexpr engine::Color kNavy = engine::Color::FromRgb(0x23306b);
  // The tint of a prop icon whose uses in this game are over.
  static constexpr engine::Color kSpent = engine::Color::FromRgb(0x8c8c8c);
};

}  // namespace NimboBlocks
