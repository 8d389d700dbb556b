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
//   3. this game's uses of all props used up: "本局道具使用已达上限!";
//   4. this game's uses of this prop used up: "该道具本局已达使用上限";
//   5. no stock: a rewarded video "GET_<TYPE>" when this game's video grants are not used up,
//      else "本局道具获取已达上限!"; a video closed before its end grants nothing and says so
//      ("视频未看完，未获得道具");
//   6. UseProp: the prop is selected (bomb, brush) or applied (refresh).
// The use limits come before the video, so that no video is offered for a prop this game can no
// longer use; the badges say the same: the video badge shows only while a video would be offered,
// and the icon greys when the prop's uses in this game are over.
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
  // The stock badge, or the video badge at 0 while a video is offered; the icon grey when the
  // prop can no longer be used in this game.
  void UpdateNum();
  // Every enabled button's badges (a new game resets the use counts without a data event).
  static void UpdateAll();
  // This game's use limits (of all props, of this one) leave a use of `type`.
  static bool UsableThisGame(PropType type);
  // A press of `type`'s button with no stock would offer a video.
  static bool VideoOffered(PropType type);
  static constexpr const char* kVideoClosedEarly = "视频未看完，未获得道具";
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
