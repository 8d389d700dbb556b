/*
 * Builds a modal question over the game and acts on its two buttons. Open creates the object under
 * the overlay, builds the content and then has the overlay place it. Both answers close the panel,
 * and only Quit goes on to ask the engine to end.
 */
#include "app/standin/QuitPanel.h"

#include "app/standin/StandInOverlay.h"
#include "engine/app/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace standin {

using namespace engine;

QuitPanel* QuitPanel::Open(StandInOverlay& overlay) {
  auto* o = UiKit::Fill(UiKit::Element("Quit", overlay.Object(), {0, 0}, {0, 0}));
  auto* p = o->AddComponent<QuitPanel>();
  // Build comes before Place, because Place silences the buttons it finds under the panel at that
  // moment.
  p->Build();
  overlay.Place(p);
  return p;
}

void QuitPanel::Build() {
  SceneObject* o = Object();
  UiKit::Backdrop(o, Color(0, 0, 0, 0.6f));
  auto* card = UiKit::Picture("Card", o, {0, 0}, {560, 360}, "art/standin/dialog_small.svg")->Object();
  UiKit::Label("Question", card, {0, 76}, {500, 80}, "确定退出游戏吗？", 40, Color::FromRgb(0x1a1a1a));
  UiKit::MakeButton("Cancel", card, {-128, -90}, {224, 88}, "art/standin/button_grey.svg", Color::White(), "OnStandInQuitCancel", {"取消", 37, Color::FromRgb(0x444444), true}, [this] { Cancel(); });
  UiKit::MakeButton("Quit", card, {128, -90}, {224, 88}, "art/standin/button_orange.svg", Color::White(), "OnStandInQuitConfirm", {"退出", 37, Color::White(), true}, [this] { Quit(); });
}

void QuitPanel::Quit() {
  // A second answer to a closed panel is ignored, so one panel requests the quit at most once.
  if (!IsOpen()) return;
  Close();
  Engine::Instance().RequestQuit();
}

void QuitPanel::Cancel() {
  if (IsOpen()) Close();
}

}  // namespace standin
