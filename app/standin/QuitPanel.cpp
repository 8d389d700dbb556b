#include "app/standin/QuitPanel.h"

#include "app/standin/StandInOverlay.h"
#include "app/standin/StandInUi.h"
#include "engine/app/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace standin {

using namespace engine;

QuitPanel* QuitPanel::Open(StandInOverlay& overlay) {
  auto* o = StandInUi::Fill("Quit", overlay.Object());
  auto* p = o->AddComponent<QuitPanel>();
  p->Build();
  overlay.Place(p);
  return p;
}

void QuitPanel::Build() {
  SceneObject* o = Object();
  StandInUi::Backdrop(o, Color(0, 0, 0, 0.6f));
  auto* card = StandInUi::Picture("Card", o, "dialog_small", {0, 0}, {560, 360})->Object();
  StandInUi::Label("Question", card, "确定退出游戏吗？", 40, Color::FromRgb(0x1a1a1a), {0, 76}, {500, 80});
  StandInUi::MakeButton("Cancel", card, "button_grey", "取消", Color::FromRgb(0x444444), {-128, -90}, {224, 88},
                        "OnStandInQuitCancel", [this] { Cancel(); });
  StandInUi::MakeButton("Quit", card, "button_orange", "退出", Color::White(), {128, -90}, {224, 88},
                        "OnStandInQuitConfirm", [this] { Quit(); });
}

void QuitPanel::Quit() {
  if (!IsOpen()) return;
  Close();
  Engine::Instance().RequestQuit();
}

void QuitPanel::Cancel() {
  if (IsOpen()) Close();
}

}  // namespace standin
