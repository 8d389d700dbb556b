/*
 * Lets the headless driver play the game by command and read its state. Install registers the
 * commands and the "game" dump section. The tap commands look up their target, check that a press
 * there would really reach it, and only then press; a refusal returns false with a reason in the
 * error text and, when something lies on top, its description under "onTop". Board commands go
 * through FindCell, while props, colours and named handlers share PressButton.
 */
#include "game/screens/GameDriver.h"

#include <optional>
#include <string>

#include "engine/driver/DriverArgs.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/popup/PopupManager.h"
#include "framework/ui/GameTips.h"
#include "game/board/Block.h"
#include "game/board/GameField.h"
#include "backend/GwDataManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/GroupPreview.h"
#include "game/play/KeyboardPlay.h"
#include "game/play/PlayHeadless.h"
#include "game/rewards/RedManager.h"
#include "game/screens/GameHud.h"

namespace NimboBlocks {

using engine::Json;

bool GameDriver::PressAt(engine::SceneObject* object) { return engine::HeadlessDriver::Instance().PressObject(object); }

namespace {

// What a press would reach instead of the element meant: its path and, for a button, its press
// handler.
Json Describe(engine::SceneObject* o) {
  // The "handler" key is left out for anything but a button with a named handler, and NameOf
  // relies on its absence to fall back to the path alone.
  Json j = {{"path", o->Path()}};
  if (auto* button = o->GetComponent<engine::Button>(); button != nullptr && !button->handlerName.empty())
    j["handler"] = button->handlerName;
  return j;
}

// Gives "OnStartGameClick (path)" for a button with that handler and just the path for other
// objects.
std::string NameOf(const Json& onTop) {
  return onTop.contains("handler") ? onTop["handler"].get<std::string>() + " (" + onTop["path"].get<std::string>() + ")"
                                   : onTop["path"].get<std::string>();
}

// Refuses a press that another element on top would take: `onTop` says which, and nothing is
// pressed.
bool Covered(engine::SceneObject* onTop, const std::string& what, Json& result, std::string& error) {
  // Always returns false, so a caller can record the obstacle and refuse in a single return
  // statement.
  result["onTop"] = Describe(onTop);
  error = what + " is covered by " + NameOf(result["onTop"]) + ": not pressed";
  return false;
}

// Checks in order that the button exists and is active, that it has a screen point, and that the
// interface element taking a press at that point is the button itself. Callers may pass a null
// button, which is reported as "no ... on screen", so the result of a lookup needs no check of its
// own. "at" is written only after a press.
bool PressButton(engine::Button* button, const std::string& what, Json& result, std::string& error) {
  if (button == nullptr || !button->Object()->ActiveInHierarchy()) {
    error = "no " + what + " on screen";
    return false;
  }
  auto p = engine::HeadlessDriver::Instance().ScreenPointOf(button->Object());
  if (!p) {
    error = what + " is not on any camera";
    return false;
  }
  // Only a press that the button itself takes is made.
  engine::SceneObject* target = engine::EventSystem::Instance().UIPressTargetAt(*p);
  // The comparison is by identity, so even a child of the button that took the press would count
  // as covering it.
  if (target != button->Object()) {
    if (target == nullptr) {
      error = what + " takes no presses where it is drawn: not pressed";
      return false;
    }
    return Covered(target, what, result, error);
  }
  GameDriver::PressAt(button->Object());
  result["at"] = Json::array({p->x, p->y});
  return true;
}

// The block in the cell the line names ("x", "y") and where it is on the screen, or none with the
// reason.
struct CellOnScreen {
  GameField* field = nullptr;
  Block* block = nullptr;
  engine::Vec2 point;
  int x = 0, y = 0;
  std::string cell;  // "cell (x, y)", for messages
};

// Either every field of the result is set or nothing is returned and error holds the reason. The
// board is needed first because its size gives the limits: on a board 10 cells wide, x may be 0 to
// 9. Only coordinates within those limits go on to BlockAt.
std::optional<CellOnScreen> FindCell(const Json& a, std::string& error) {
  CellOnScreen c;
  c.field = GameField::TryInstance();
  if (c.field == nullptr) {
    error = "there is no board (the game scene is not loaded)";
    return std::nullopt;
  }
  if (!engine::DriverArgs::Int(a, "x", 0, c.field->fieldSize.x - 1, c.x, error) ||
      !engine::DriverArgs::Int(a, "y", 0, c.field->fieldSize.y - 1, c.y, error))
    return std::nullopt;
  c.cell = "cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
  c.block = c.field->BlockAt({c.x, c.y});
  if (c.block == nullptr) {
    error = c.cell + " holds no block";
    return std::nullopt;
  }
  auto p = engine::EventSystem::Instance().ScreenPointOf(c.block->Object());
  if (!p) {
    error = c.cell + " is not on any camera";
    return std::nullopt;
  }
  c.point = *p;
  return c;
}

// Tests the obstacles from the top down: interface first, then colliders in the world, then the
// block's own touch switch. With a popup over cell (2, 3), the reply says that the block in cell
// (2, 3) is covered, names what covers it, and no press is sent.
bool TapCell(const Json& a, Json& r, std::string& error) {
  std::optional<CellOnScreen> c = FindCell(a, error);
  if (!c) return false;
  const std::string what = "the block in " + c->cell;
  // The block takes the press only when no interface element is over it (the tutorial's guided
  // tap goes through its mask) and it is the topmost collider there.
  auto& events = engine::EventSystem::Instance();
  if (engine::SceneObject* ui = events.UIPressTargetAt(c->point); ui != nullptr && !c->field->guidingBlockTap)
    return Covered(ui, what, r, error);
  // Comparing with the block's own object also catches another collider lying over it, not just an
  // empty spot.
  if (engine::SceneObject* world = events.RaycastWorld(c->point); world != c->block->Object()) {
    if (world == nullptr) {
      error = what + " takes no presses: not pressed";
      return false;
    }
    return Covered(world, what, r, error);
  }
  // A block whose touch is off (the tutorial's other blocks) lets the press fall on nothing.
  if (!c->block->TouchEnable()) {
    error = what + " takes no taps now (its touch is off): not pressed";
    return false;
  }
  engine::HeadlessDriver::Instance().Press(c->point);
  r["cell"] = Json::array({c->x, c->y});
  return true;
}

// Unlike TapCell, this does not ask what covers the cell: the pointer is moved there whatever lies
// on top.
bool HoverCell(const Json& a, Json& r, std::string& error) {
  std::optional<CellOnScreen> c = FindCell(a, error);
  if (!c) return false;
  engine::Input::Instance().PushPointer(engine::PointerPhase::Move, c->point);
  // The move is only queued as input, so one frame is run to let the game react before the command
  // answers.
  engine::HeadlessDriver::Instance().Frames(1);
  r["at"] = Json::array({c->point.x, c->point.y});
  return true;
}

bool TapProp(const Json& a, Json& r, std::string& error) {
  // A missing or non-text "prop" becomes an empty name and ends in the same error as an unknown
  // one.
  const std::string name = a.contains("prop") && a["prop"].is_string() ? a["prop"].get<std::string>() : "";
  for (PropType t : {PropType::REFRESH, PropType::BOMB, PropType::BRUSH}) {
    if (name == PropTypeName(t)) return PressButton(GameHud::PropButtonOf(t), name + " prop button", r, error);
  }
  error = "\"prop\" needs REFRESH, BOMB or BRUSH";
  return false;
}

bool PickColor(const Json& a, Json& r, std::string& error) {
  int color = 0;
  // The range check comes before the cast, so only 0 to 4 can become a BlockColor.
  if (!engine::DriverArgs::Int(a, "color", 0, 4, color, error)) return false;
  return PressButton(GameHud::ColorButtonOf(static_cast<BlockColor>(color)),
                     "colour button " + std::to_string(color) + " in an open colour selector", r, error);
}

bool CloseColorSelector(const Json&, Json& r, std::string& error) {
  return PressButton(GameHud::ColorSelectorClose(), "open colour selector", r, error);
}

bool TapButton(const Json& a, Json& r, std::string& error) {
  const std::string handler = a.contains("handler") && a["handler"].is_string() ? a["handler"].get<std::string>() : "";
  if (handler.empty()) {
    error = "\"handler\" needs the name of a press handler, e.g. OnStartGameClick";
    return false;
  }
  // When no visible button has this handler, the lookup's null result turns into the "no ... on
  // screen" error of PressButton.
  return PressButton(engine::Button::FindVisible(handler), "visible button with the handler " + handler, r, error);
}

}  // namespace

// Collects a snapshot without changing the game. The board, its manager, the preview and the
// keyboard helper may each be missing, for example before the game scene is loaded; their keys are
// still written with false, zero or empty values, so a reader finds the same keys in every state.
Json GameDriver::Dump() {
  Json j = Json::object();
  j["status"] = GameStatusName(PlayHeadless::status());
  j["propStatus"] = PropStatusName(PlayHeadless::propStatus());
  j["level"] = PlayHeadless::level();
  j["nextLevel"] = PlayHeadless::nextLevel();
  j["score"] = PlayHeadless::score();
  j["target"] = PlayHeadless::target();
  j["newBest"] = PlayHeadless::newBest();
  j["bestScore"] = PlayHeadless::bestScore();
  j["bestLevel"] = PlayHeadless::bestLevel();
  GameField* field = GameField::TryInstance();
  j["isAllBlockReady"] = field != nullptr && field->IsAllBlockReady();
  GameManager* gm = GameManager::TryInstance();
  j["isMatching"] = gm != nullptr && gm->IsMatching();
  j["board"] = field != nullptr ? Json(field->DumpBoard()) : Json::array();
  j["groups"] = field != nullptr ? Json(field->LastGroupSizes()) : Json::array();
  j["hint"] = field != nullptr ? Json(field->HintCells()) : Json::array();
  GroupPreview* preview = GroupPreview::Instance();
  j["preview"] = {{"cells", preview != nullptr ? Json(preview->Cells()) : Json::array()},
                  {"points", preview != nullptr ? preview->Points() : 0}};
  KeyboardPlay* keyboard = KeyboardPlay::Instance();
  // Without a cursor the value is an empty Json, not an array, which keeps "no cursor" apart from
  // a cursor at (0, 0).
  j["cursor"] = keyboard != nullptr && keyboard->HasCursor() ? Json::array({keyboard->Cursor().x, keyboard->Cursor().y}) : Json();
  j["popups"] = NimboFramework::PopupManager::Instance().OpenPopupNames();
  j["toasts"] = NimboFramework::GameTips::RecentTexts();
  const PlayHeadless::Stock stock = PlayHeadless::stock();
  j["stock"] = {{"refresh", stock.refresh}, {"bomb", stock.bomb}, {"brush", stock.brush}};
  const PlayHeadless::UseCounts uses = PlayHeadless::useCounts();
  j["useCounts"] = {{"refresh", uses.refresh}, {"bomb", uses.bomb}, {"brush", uses.brush}};
  j["videoPropNum"] = PlayHeadless::videoPropNum();
  j["gameDuration"] = PlayHeadless::gameDuration();
  const PlayHeadless::Tutorial t = PlayHeadless::tutorial();
  j["tutorial"] = {{"guiding", t.guiding}, {"step", t.step}, {"finished", t.finished}};
  j["colorSelector"] = {{"shown", PlayHeadless::colorSelectorShown()}, {"cell", PlayHeadless::colorSelectorCell()}};
  j["version"] = GameConfigManager::Instance().data.version;
  // The cash rewards: the balance in fen, the waits in seconds, today's online count.
  Gwnet::GwDataManager* gw = &Gwnet::GwDataManager::Instance();
  RedManager& red = RedManager::Instance();
  j["red"] = {{"totalCash", gw != nullptr ? gw->data.totalCash : 0},
              {"cashUnsent", gw != nullptr && gw->data.cashUnsent},
              {"startRedCd", red.StartRedCd() > 0 ? red.StartRedCd() : 0},
              {"onlineRedCd", red.GetOnlineRedCd()},
              {"onlineRedCount", UserDataManager::Instance().OnlineRedCount()}};
  return j;
}

// The static flag makes further calls do nothing, so the commands and the dump section are
// registered once per process.
void GameDriver::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto& driver = engine::HeadlessDriver::Instance();
  driver.RegisterCommand("tapCell", TapCell);
  driver.RegisterCommand("hoverCell", HoverCell);
  driver.RegisterCommand("tapProp", TapProp);
  driver.RegisterCommand("pickColor", PickColor);
  driver.RegisterCommand("closeColorSelector", CloseColorSelector);
  driver.RegisterCommand("tapButton", TapButton);
  // The section calls Dump when a dump is taken, so it reports the state of that moment and not
  // that of the installation.
  driver.AddDumpSection("game", [] { return Dump(); });
}

}  // namespace NimboBlocks
