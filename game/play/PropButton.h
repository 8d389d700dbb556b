#pragma once
// PropButton: one prop's button on the head-up display (PropButton::Create), with its stock.
//   type          the prop
//   numLabel      the stock; its parent is the number badge
//   videoTag      shown instead of the number when the stock is 0 (a video gives more)
//   sortingGroup  the drawing layer: order 12 while the tutorial highlights the button, else 0
//
// The press (OnClick, and Press for a press without a button, as the headless driver makes):
//   1. ignored unless PLAYING on a settled board;
//   2. during the tutorial: a prop step takes it (UseProp, order 0, the next step); any other
//      step refuses it with "请先完成引导";
//   3. no stock: a rewarded video "GET_<TYPE>" when this game's video grants are not used up,
//      else "本局道具获取已达上限!";
//   4. this game's uses of all props used up: "本局道具使用已达上限!";
//   5. this game's uses of this prop used up: "该道具本局已达使用上限";
//   6. UseProp: the prop is selected (bomb, brush) or applied (refresh).
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/data/PropType.h"

namespace engine {
class Canvas;
class SceneObject;
class Text;
}  // namespace engine
namespace NimboFramework {
class DataBase;
}

namespace NimboBlocks {

class PropButton : public engine::Component {
 public:
  static constexpr int kHighlightOrder = 12;

  PropType type = PropType::REFRESH;
  engine::Text* numLabel = nullptr;
  engine::SceneObject* videoTag = nullptr;
  engine::Canvas* sortingGroup = nullptr;

  // A button for `type` under `parent` at `pos` (canvas units), with its icon and badges.
  static PropButton* Create(engine::SceneObject* parent, PropType type, engine::Vec2 pos);
  // The enabled button of `type`, or null.
  static PropButton* Find(PropType type);
  // The press of `type`'s button; `button` (may be null) is the button pressed.
  static void Press(PropType type, PropButton* button);

  void OnEnable() override;
  void OnDisable() override;
  void OnDataUpdate(NimboFramework::DataBase* data);
  // The stock badge, or the video badge at 0.
  void UpdateNum();
  int GetPropNum() const;
  void SetHighlight(bool isHighlight);
  bool IsHighlighted() const { return _highlighted; }
  void UseProp();
  void OnClick() { Press(type, this); }
  // A watched video: the configured grant added to the stock, one more video grant counted.
  void OnVideo() { GrantVideo(type); }
  static void GrantVideo(PropType type);

 private:
  bool _highlighted = false;
  static inline std::vector<PropButton*> live_;
};

}  // namespace NimboBlocks
