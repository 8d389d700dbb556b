/*
 * Builds ready-made interface objects in code: pictures, panels, labels, buttons and pills.
 * Element creates the object and its rectangle, and the other builders add components on top of
 * it. Art names pass through ArtIfPresent, so a missing picture becomes a plain coloured rectangle
 * and is remembered for AnyArtMissing.
 */
#include "engine/ui/UiKit.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Assets.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// Set at the first missing picture and not cleared again.
bool g_anyMissing = false;
}

// ---- elements -----------------------------------------------------------------------------------

SceneObject* UiKit::Element(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
  auto* o = SceneObject::Create(name, parent);
  auto* rt = RectTransform::Of(o);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return o;
}

SceneObject* UiKit::Fill(SceneObject* element) {
  RectTransform::Of(element)->Stretch();
  return element;
}

// ---- pictures -----------------------------------------------------------------------------------

Image* UiKit::Picture(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, const std::string& art,
                      Color color) {
  auto* image = Element(name, parent, pos, size)->AddComponent<Image>();
  const std::string found = ArtIfPresent(art);
  if (found.empty()) image->SetColor(color);
  else image->SetSprite(found);
  return image;
}

Image* UiKit::Panel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color) {
  // The empty art name selects the plain colour without being reported as missing.
  return Picture(name, parent, pos, size, "", color);
}

Image* UiKit::Backdrop(SceneObject* parent, Color color) {
  Image* backdrop = Panel("Backdrop", parent, {0, 0}, {0, 0}, color);
  Fill(backdrop->Object());
  return backdrop;
}

// ---- text ---------------------------------------------------------------------------------------

Text* UiKit::Label(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                   float fontSize, Color color, bool bold) {
  auto* t = Element(name, parent, pos, size)->AddComponent<Text>();
  t->SetFontSize(fontSize);
  t->SetColor(color);
  if (bold) {
    // Style() is read-only, so a copy is changed and set back, which keeps the other style fields.
    TextStyle s = t->Style();
    s.bold = true;
    t->SetStyle(s);
  }
  t->SetText(text);
  // Keeps the label out of pointer hits, so a press on a button's caption reaches the button's
  // face.
  t->SetRaycastTarget(false);
  return t;
}

// ---- buttons ------------------------------------------------------------------------------------

Button* UiKit::MakeButton(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, const std::string& art,
                          Color color, const std::string& handlerName, const Caption& caption,
                          std::function<void()> onClick) {
  Image* face = Picture(name, parent, pos, size, art, color);
  auto* button = face->Object()->AddComponent<Button>();
  button->handlerName = handlerName;
  // An empty function is not added as a listener.
  if (onClick) button->onClick.Add(std::move(onClick));
  if (!caption.text.empty()) {
    Text* label = Label("Label", face->Object(), {0, 2}, size, caption.text, caption.size, caption.color, caption.bold);
    label->SetWrap(false);
  }
  return button;
}

// ---- placing ------------------------------------------------------------------------------------

void UiKit::Pin(SceneObject* element, Vec2 anchor, Vec2 offset) {
  // The anchor also serves as the pivot, so the same point of both rectangles is matched: anchor
  // (1, 1) with offset (-10, -10) puts the element's top-right corner 10 units left of and below
  // the parent's.
  auto* rt = RectTransform::Of(element);
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot(anchor);
  rt->SetAnchoredPosition(offset);
}

// ---- the pill -----------------------------------------------------------------------------------

UiKit::Pill UiKit::MakePill(const std::string& name, SceneObject* parent, float fontSize, Color color) {
  Pill pill;
  pill.root = Element(name, parent, {0, 0}, {200, fontSize * 2.2f});
  pill.face = Picture("Face", pill.root, {0, 0}, {0, 0}, "art/ui/toast.svg", color);
  Fill(pill.face->Object());
  pill.face->SetRaycastTarget(false);
  // The label has no size yet; FitPill has to run to give the pill its text and final size.
  pill.label = Label("Text", pill.root, {0, 0}, {0, 0}, "", fontSize, Color::White());
  return pill;
}

void UiKit::FitPill(Pill& pill, const std::string& text, float padding, float maxTextWidth, float minHeight) {
  // 1. The text, wrapped at the widest a pill may be.
  pill.label->SetText(text);
  RectTransform* label = RectTransform::Of(pill.label->Object());
  // The width must be set before PreferredSize, which wraps at the current rectangle; the height
  // of 10 plays no part in the measuring.
  label->SetSizeDelta({maxTextWidth, 10});
  const Vec2 size = pill.label->PreferredSize();
  const float fontSize = pill.label->FontSize();
  // Example: text of 150 x 24 at font size 20, padding 16, maxTextWidth 400 and minHeight 40 gives
  // width 150 and height max(40, 24 + 22) = 46, so the root becomes 182 x 46. Very short text
  // still gets one font size of width, unless maxTextWidth is smaller.
  const float width = std::min(maxTextWidth, std::max(size.x, fontSize));
  const float height = std::max(minHeight, size.y + fontSize * 1.1f);
  // 2. The pill around it.
  label->SetSizeDelta({maxTextWidth, height});
  RectTransform::Of(pill.root)->SetSizeDelta({width + 2 * padding, height});
}

// ---- art ----------------------------------------------------------------------------------------

std::string UiKit::ArtIfPresent(const std::string& art) {
  if (art.empty()) return {};
  std::error_code ec;
  // The error_code overload reports a failed check through ec instead of throwing, and such a
  // picture counts as missing. The name is returned as given, not the resolved path.
  if (std::filesystem::exists(Assets::Path(art), ec)) return art;
  static std::set<std::string> reported;
  // insert() reports true only for a new name, so each missing picture is logged once.
  if (reported.insert(art).second) LogInfo("the picture " + art + " is missing; drawn as a plain rectangle");
  g_anyMissing = true;
  return {};
}

bool UiKit::AnyArtMissing() { return g_anyMissing; }

}  // namespace engine
