#pragma once
// StandInUi: the few building blocks the stand-in's overlays are made of. Sizes and positions
// are canvas units of the 720 x 1280 reference screen; positions are offsets of the element's
// centre from its parent's centre unless a function says otherwise.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace standin {

class StandInUi {
 public:
  // An empty element.
  static engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                      engine::Vec2 size);
  // An element filling its parent.
  static engine::SceneObject* Fill(const std::string& name, engine::SceneObject* parent);
  // A picture from the stand-in's art ("video_card" is assets/art/standin/video_card.svg), or a
  // plain rectangle of `color` when `art` is empty. Pictures and rectangles catch presses.
  static engine::Image* Picture(const std::string& name, engine::SceneObject* parent, const std::string& art,
                                engine::Vec2 pos, engine::Vec2 size, engine::Color color = engine::Color::White());
  // A full-screen rectangle that takes every press below the overlay's own controls.
  static engine::Image* Backdrop(engine::SceneObject* parent, engine::Color color);
  // A line or paragraph of text that lets presses through.
  static engine::Text* Label(const std::string& name, engine::SceneObject* parent, const std::string& text,
                             float fontSize, engine::Color color, engine::Vec2 pos, engine::Vec2 size,
                             bool bold = false);
  // A button: its picture, a centred label (may be empty), the handler name scripts find it by,
  // and what a press does.
  static engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent, const std::string& art,
                                    const std::string& label, engine::Color labelColor, engine::Vec2 pos,
                                    engine::Vec2 size, const std::string& handler, std::function<void()> onClick);
  // Pins an element to a corner or edge of its parent: `anchor` (0..1 per axis) is the point of
  // the parent and of the element that meet, `offset` moves it from there.
  static void Pin(engine::SceneObject* element, engine::Vec2 anchor, engine::Vec2 offset);

  static std::string ArtPath(const std::string& art) { return "art/standin/" + art + ".svg"; }
};

}  // namespace standin
