#pragma once
// UiKit: the one builder every interface of the program is laid out with (the game's screens and
// popups, the desktop stand-in's overlays, the sample scene), so that a template reads as the
// list of its elements:
//
//   Image* card = UiKit::Picture("Card", root, {0, 0}, {600, 640}, "art/popups/panel.svg", kCream);
//   UiKit::Label("Title", card->Object(), {0, 280}, {500, 80}, "设置", 44, Color::White(), true);
//   UiKit::MakeButton("Close", card->Object(), {262, 282}, {64, 64}, "art/ui/btn_close.svg", kBrown,
//                     "OnCloseClick", {}, [] { ... });
//   UiKit::Pin(UiKit::Element("Corner", root, {}, {100, 100}), {1, 1}, {-20, -20});
//
// Index: elements · pictures · text · buttons · placing · the pill · art
//
// Units are canvas units (the 720 x 1280 reference canvas). An element is centred on its parent,
// `pos` the offset of its centre from the parent's centre, until Fill or Pin places it otherwise.
//
// Missing art, the one rule: art is named by its path under the assets folder. When the file is
// there the picture shows it, untinted (tint it afterwards with SetColor). When no art is named,
// or the file is not there, the picture is a plain rectangle of `color`; a missing file is logged
// once per path and remembered (AnyArtMissing), so that a screenshot run can say it drew stand-in
// rectangles.
//
// Pictures and buttons catch presses; labels let them through.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Button;
class Image;
class SceneObject;
class Text;

// What is written on a button (UiKit::MakeButton), centred on it on one line.
struct ButtonCaption {
  std::string text;
  float size = 36;
  Color color = Color::White();
  bool bold = false;
};

class UiKit {
 public:
  // ---- elements ----
  // An empty element.
  static SceneObject* Element(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size);
  // Makes `element` fill its parent; returns it.
  static SceneObject* Fill(SceneObject* element);

  // ---- pictures ----
  // The art, or a plain rectangle of `color` (see the rule above).
  static Image* Picture(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, const std::string& art,
                        Color color = Color::White());
  // A plain rectangle of `color`.
  static Image* Panel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color);
  // A rectangle of `color` named "Backdrop" over the whole parent: it takes every press that the
  // elements in front of it do not.
  static Image* Backdrop(SceneObject* parent, Color color);

  // ---- text ----
  // A line or paragraph of text that lets presses through.
  static Text* Label(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                     float fontSize, Color color, bool bold = false);

  // ---- buttons ----
  using Caption = ButtonCaption;
  // A button on a picture (Picture's rule), found by scripts by `handlerName`; `caption` may be
  // empty; `onClick` (may be empty) is what a press does.
  static Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, const std::string& art,
                            Color color, const std::string& handlerName, const Caption& caption = {},
                            std::function<void()> onClick = {});

  // ---- placing ----
  // Pins an element to a corner or edge of its parent: `anchor` (0..1 per axis) is the point of
  // the parent and of the element that meet, `offset` moves it from there.
  static void Pin(SceneObject* element, Vec2 anchor, Vec2 offset);

  // ---- the pill ----
  // A toast's look: a rounded dark pill (art/ui/toast.svg, or a rectangle of `color`) with a
  // label of `fontSize` filling it; neither takes presses. FitPill writes the text and sizes the
  // pill around it: the text's width (at most `maxTextWidth`, wider texts wrap) plus `padding`
  // on each side, and at least `minHeight` high.
  struct Pill {
    SceneObject* root = nullptr;
    Image* face = nullptr;
    Text* label = nullptr;
  };
  static Pill MakePill(const std::string& name, SceneObject* parent, float fontSize, Color color);
  static void FitPill(Pill& pill, const std::string& text, float padding, float maxTextWidth, float minHeight);

  // ---- art ----
  // `art` when the file is in the assets folder, else "" (logged once per missing path).
  static std::string ArtIfPresent(const std::string& art);
  // Whether some art was missing at least once in this run.
  static bool AnyArtMissing();
};

}  // namespace engine
