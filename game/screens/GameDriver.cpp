#include "game/screens/GameDriver.h"

#include <string>

#include "engine/driver/DriverArgs.h"
#include "engine/driver/HeadlessDriver.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/popup/PopupManager.h"
#include "framework/ui/GameTips.h"
#include "game/board/GameField.h"
#include "backend/GwDataManager.h"
#include "game/data/GameConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/play/GameManager.h"
#include "game/play/PlayHeadless.h"
#include "game/rewards/RedManager.h"
#include "game/screens/GameHud.h"

namespace NimboBlocks {

using engine::Json;

bool GameDriver::PressAt(engine::SceneObject* object) { return engine::HeadlessDriver::Instance().PressObject(object); }

namespace {

bool PressButton(engine::Button* button, const std::string& what, Json& result, std::string& error) {
  if (button == nullptr || !button->Object()->ActiveInHierarchy()) {
    error = "no " + what + " on screen";
    return false;
  }
  auto p = engine::HeadlessDriver::Instance().ScreenPointOf(button->Object());
  if (!p || !GameDriver::PressAt(button->Object())) {
    error = what + " is not on any camera";
    return false;
  }
  result["at"] = Json::array({p->x, p->y});
  return true;
}

bool TapCell(const Json& a, Json& r, std::string& error) {
  GameField* field = GameField::Instance();
  if (field == nullptr) {
    error = "there is no board (the game scene is not loaded)";
    return false;
  }
  int x = 0, y = 0;
  if (!engine::DriverArgs::Int(a, "x", 0, field->fieldSize.x - 1, x, error) ||
      !engine::DriverArgs::Int(a, "y", 0, field->fieldSize.y - 1, y, error))
    return false;
  if (!field->TapCell(x, y)) {
    error = "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") holds no block";
    return false;
  }
  engine::HeadlessDriver::Instance().Frames(2);  // the press, then the release
  r["cell"] = Json::array({x, y});
  return true;
}

bool TapProp(const Json& a, Json& r, std::string& error) {
  const std::string name = a.contains("prop") && a["prop"].is_string() ? a["prop"].get<std::string>() : "";
  for (PropType t : {PropType::REFRESH, PropType::BOMB, PropType::BRUSH}) {
    if (name == PropTypeName(t)) return PressButton(GameHud::PropButtonOf(t), name + " prop button", r, error);
  }
  error = "\"prop\" needs REFRESH, BOMB or BRUSH";
  return false;
}

bool PickColor(const Json& a, Json& r, std::string& error) {
  int color = 0;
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
  return PressButton(engine::Button::FindVisible(handler), "visible button with the handler " + handler, r, error);
}

}  // namespace

Json GameDriver::Dump() {
  Json j = Json::object();
  j["status"] = GameStatusName(PlayHeadless::status());
  j["propStatus"] = PropStatusName(PlayHeadless::propStatus());
  j["level"] = PlayHeadless::level();
  j["score"] = PlayHeadless::score();
  j["target"] = PlayHeadless::target();
  j["newBest"] = PlayHeadless::newBest();
  j["bestScore"] = PlayHeadless::bestScore();
  j["bestLevel"] = PlayHeadless::bestLevel();
  GameField* field = GameField::Instance();
  j["isAllBlockReady"] = field != nullptr && field->IsAllBlockReady();
  GameManager* gm = GameManager::Instance();
  j["isMatching"] = gm != nullptr && gm->IsMatching();
  j["board"] = field != nullptr ? Json(field->DumpBoard()) : Json::array();
  j["groups"] = field != nullptr ? Json(field->LastGroupSizes()) : Json::array();
  j["hint"] = field != nullptr ? Json(field->HintCells()) : Json::array();
  j["popups"] = NimboFramework::PopupManager::Instance()->OpenPopupNames();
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
  j["version"] = GameConfigManager::Instance()->data.version;
  // The cash rewards: the balance in fen, the waits in seconds, today's online count.
  Gwnet::GwDataManager* gw = Gwnet::GwDataManager::Instance();
  RedManager& red = RedManager::Instance();
  j["red"] = {{"totalCash", gw != nullptr ? gw->data.totalCash : 0},
              {"cashUnsent", gw != nullptr && gw->data.cashUnsent},
              {"startRedCd", red.StartRedCd() > 0 ? red.StartRedCd() : 0},
              {"onlineRedCd", red.GetOnlineRedCd()},
              {"onlineRedCount", UserDataManager::Instance()->OnlineRedCount()}};
  return j;
}

void GameDriver::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto& driver = engine::HeadlessDriver::Instance();
  driver.RegisterCommand("tapCell", TapCell);
  driver.RegisterCommand("tapProp", TapProp);
  driver.RegisterCommand("pickColor", PickColor);
  driver.RegisterCommand("closeColorSelector", CloseColorSelector);
  driver.RegisterCommand("tapButton", TapButton);
  driver.AddDumpSection("game", [] { return Dump(); });
}

}  // namespace NimboBlocks
