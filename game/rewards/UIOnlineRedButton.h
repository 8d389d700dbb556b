#pragma once
// UIOnlineRedButton: the online reward's button on the head-up display. It glows while a reward
// is ready, turns grey otherwise, and counts the wait down in whole seconds under itself.
//   effect   the glow behind the button, shown exactly while IsOnlineRedValid
//   btnImage the button's picture; grey while no reward is ready
//   cdLabel  the seconds left ("95"), shown exactly while the wait is above 0
// Refreshed on every once-per-second tick while enabled, at once when enabled, and when the
// online popup it opened closes.
//
// A tap, checked in this order:
//   1. the tutorial is not finished: "请先完成引导！";
//   2. the wait is not over: "红包准备中，稍等一会！";
//   3. fewer than onlineRedMax taken today: the online popup opens (not for an empty table);
//   4. otherwise: "今日已达领取上限！".
#include "framework/core/UpdatableComponent.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class UIOnlineRedButton : public NimboFramework::UpdatableComponent {
 public:
  engine::SceneObject* effect = nullptr;
  engine::Image* btnImage = nullptr;
  engine::Text* cdLabel = nullptr;

  void OnUpdate() override;
  void OnClick();

  // Builds the button under `parent` at (x, y) canvas units.
  static UIOnlineRedButton* Build(engine::SceneObject* parent, float x, float y);
};

}  // namespace NimboBlocks
