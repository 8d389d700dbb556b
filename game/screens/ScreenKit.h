#pragma once
// ScreenKit: the few building steps every screen of the game is laid out with, so that each
// template reads as a list of its elements.
//
// Index: elements · pictures · formats
//
// Positions and sizes are canvas units of the 720 x 1280 reference canvas; an element is pinned
// to the centre of its parent unless its anchors are set afterwards.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class ScreenKit {
 public:
  // ---- elements ----
  // An empty interface element.
  static engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                      engine::Vec2 size);
  // A picture from the art folder; a plain rectangle of `color` when the picture is missing.
  static engine::Image* Picture(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                engine::Vec2 size, const std::string& art, engine::Color color);
  // A plain rectangle of `color`.
  static engine::Image* Panel(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                              engine::Vec2 size, engine::Color color);
  // A line of text that lets presses through.
  static engine::Text* Label(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                             engine::Vec2 size, const std::string& text, float fontSize, engine::Color color);
  // A button with a picture (or a plain rectangle of `color`) and the name of its press handler;
  // `caption` (may be empty) is written on it.
  static engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                    engine::Vec2 size, const std::string& art, engine::Color color,
                                    const std::string& handlerName, const std::string& caption = {},
                                    float captionSize = 36, engine::Color captionColor = engine::Color::White());
  // The new-record ribbon with "新纪录" written on it (the picture is the ribbon alone).
  static engine::Image* NewRecordTag(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                     engine::Vec2 size);
  // Makes the element fill its parent.
  static void Fill(engine::SceneObject* element);
  // The look every popup shares, built on a popup template's root: a dim backdrop over the whole
  // screen (it takes the presses meant for the game behind) and the dialog panel, 600 x 720
  // (`tall`) or 600 x 480, with its title in the ribbon over its top edge; returns the panel.
  // The panel's body (below the ribbon) spans y from kBodyTop down to -height / 2 + 24.
  static engine::SceneObject* DialogBody(engine::SceneObject& root, bool tall, const std::string& title,
                                         engine::Text** titleLabel = nullptr);
  static constexpr float kPanelWidth = 600, kTallHeight = 720, kSmallHeight = 480;
  // The ribbon's centre lies this far below the panel's top edge.
  static constexpr float kRibbonDrop = 52;

  // ---- pictures ----
  // `art` when the file is in the art folder, else "" (the caller's plain colour then shows).
  static std::string ArtIfPresent(const std::string& art);
  // Whether a picture the screens use was missing at least once in this run (for the report of
  // the screenshot runs).
  static bool AnyArtMissing();

  // ---- colours of the screens ----
  static constexpr engine::Color kCream = engine::Color::FromRgb(0xfff4df);
  static constexpr engine::Color kBrown = engine::Color::FromRgb(0x7a3b12);
  static constexpr engine::Color kOrange = engine::Color::FromRgb(0xff8a3d);
  static constexpr engine::Color kGreen = engine::Color::FromRgb(0x43b95a);
  static constexpr engine::Color kGold = engine::Color::FromRgb(0xffcc00);
  static constexpr engine::Color kNavy = engine::Color::FromRgb(0x23306b);

  // ---- formats ----
  // A whole number with thousands separators ("N0"): 1234567 -> "1,234,567".
  static std::string FormatN0(long long value);
  // "第{0}关".
  static std::string LevelText(int level);
};

}  // namespace NimboBlocks
