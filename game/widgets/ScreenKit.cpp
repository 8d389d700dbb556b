#include "game/widgets/ScreenKit.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/play/Palette.h"

namespace NimboBlocks {

using engine::SceneObject;
using engine::UiKit;

engine::Image* ScreenKit::NewRecordTag(const std::string& name, SceneObject* parent, engine::Vec2 pos, engine::Vec2 size) {
  engine::Image* tag = UiKit::Picture(name, parent, pos, size, "art/game/new_record_tag.svg", engine::Color::FromRgb(0xe8412c));
  tag->SetRaycastTarget(false);
  // The ribbon's face is the upper 5/7 of the picture.
  engine::Text* text = UiKit::Label("Text", tag->Object(), {0, size.y * 0.07f}, {size.x * 0.78f, size.y * 0.7f}, "新纪录",
                             size.y * 0.46f, engine::Color::White());
  text->SetWrap(false);
  engine::TextStyle s = text->Style();
  s.bold = true;
  text->SetStyle(s);
  return tag;
}

SceneObject* ScreenKit::DialogBody(SceneObject& root, bool tall, const std::string& title, engine::Text** titleLabel) {
  engine::RectTransform::Of(&root);
  // The popup's opening and closing fade acts on this group (the first colour target of the
  // popup), so that the backdrop keeps its own transparency.
  root.AddComponent<engine::CanvasGroup>();
  const float h = tall ? kTallHeight : kSmallHeight;
  // 1. The backdrop: dims the game and takes its presses. It is made far larger than any screen,
  //    so that it still covers the whole screen while the opening animation scales the popup.
  UiKit::Panel("Shade", &root, {0, 0}, {1400, 2400}, engine::Color(0.04f, 0.03f, 0.16f, 0.58f));
  // 2. The panel (its picture carries the ribbon).
  engine::Image* body = UiKit::Picture("Body", &root, {0, 0}, {kPanelWidth, h},
                                tall ? "art/popups/panel.svg" : "art/popups/panel_small.svg", Palette::kCream);
  const float ribbonY = h / 2 - kRibbonDrop;
  if (body->Sprite().empty()) UiKit::Panel("Ribbon", body->Object(), {0, ribbonY}, {400, 84}, Palette::kOrange);
  // 3. The title in the ribbon.
  engine::Text* t = UiKit::Label("Title", body->Object(), {0, ribbonY + 2}, {380, 80}, title, 44, engine::Color::White());
  t->SetWrap(false);
  engine::TextStyle style = t->Style();
  style.bold = true;
  style.outline = 2;
  style.outlineColor = engine::Color::FromRgb(0x8e1a4a);
  t->SetStyle(style);
  if (titleLabel != nullptr) *titleLabel = t;
  return body->Object();
}

std::string ScreenKit::LevelText(int level) { return "第" + std::to_string(level) + "关"; }

}  // namespace NimboBlocks
