/*
 * Builds interface elements from a few layers of helpers. Element and Fill create the bare object,
 * Picture, Backdrop and Label add one component to it, and MakeButton combines a Picture with a
 * Label. Each helper attaches its result to the given parent and returns it for further changes.
 */
#include "app/standin/StandInUi.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace standin {

using namespace engine;

SceneObject* StandInUi::Element(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
  auto* o = SceneObject::Create(name, parent);
  auto* rt = RectTransform::Of(o);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return o;
}

SceneObject* StandInUi::Fill(const std::string& name, SceneObject* parent) {
  auto* o = SceneObject::Create(name, parent);
  RectTransform::Of(o)->Stretch();
  return o;
}

Image* StandInUi::Picture(const std::string& name, SceneObject* parent, const std::string& art, Vec2 pos, Vec2 size,
                          Color color) {
  auto* img = Element(name, parent, pos, size)->AddComponent<Image>();
  // Without art no sprite is set, and the image shows as a plain rectangle in the colour.
  if (!art.empty()) img->SetSprite(ArtPath(art));
  img->SetColor(color);
  return img;
}

Image* StandInUi::Backdrop(SceneObject* parent, Color color) {
  auto* img = Fill("Backdrop", parent)->AddComponent<Image>();
  img->SetColor(color);
  return img;
}

Text* StandInUi::Label(const std::string& name, SceneObject* parent, const std::string& text, float fontSize,
                       Color color, Vec2 pos, Vec2 size, bool bold) {
  auto* t = Element(name, parent, pos, size)->AddComponent<Text>();
  t->SetFontSize(fontSize);
  t->SetColor(color);
  if (bold) {
    // The style is copied, changed and set back, so its other values stay as they were.
    TextStyle s = t->Style();
    s.bold = true;
    t->SetStyle(s);
  }
  t->SetText(text);
  // Text must not catch presses, or a label would block the button picture beneath it.
  t->SetRaycastTarget(false);
  return t;
}

Button* StandInUi::MakeButton(const std::string& name, SceneObject* parent, const std::string& art,
                              const std::string& label, Color labelColor, Vec2 pos, Vec2 size,
                              const std::string& handler, std::function<void()> onClick) {
  auto* img = Picture(name, parent, art, pos, size);
  auto* b = img->Object()->AddComponent<Button>();
  b->handlerName = handler;
  b->onClick.Add(std::move(onClick));
  // The font size follows the button height: a height of 100 gives 42. The label is as large as
  // the button and sits 2 units above its centre.
  if (!label.empty()) Label("Label", img->Object(), label, size.y * 0.42f, labelColor, {0, 2}, size, true);
  return b;
}

void StandInUi::Pin(SceneObject* element, Vec2 anchor, Vec2 offset) {
  auto* rt = RectTransform::Of(element);
  rt->SetAnchors(anchor, anchor);
  // With the pivot equal to the anchor, the offset is measured between matching points. Anchor {1,
  // 1} with offset {-28, -36} puts the element's top-right corner 28 left of and 36 below the
  // parent's.
  rt->SetPivot(anchor);
  rt->SetAnchoredPosition(offset);
}

}  // namespace standin
