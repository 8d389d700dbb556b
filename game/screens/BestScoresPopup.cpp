/*
 * Shows the stored best games as a fixed table. The builder makes all the rows once with their
 * ranks already written, and each time the popup is enabled Refresh fills in the level, score and
 * date from BestScoresManager and hides the rows that have no game. The order of the stored list
 * is taken as it is, so the rank is simply the position in it.
 */
#include "game/screens/BestScoresPopup.h"

#include <string>

#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "framework/res/TemplateRegistration.h"
#include "game/data/BestScoresManager.h"
#include "game/data/NumberFormat.h"
#include "game/play/Palette.h"
#include "game/widgets/ScreenKit.h"

namespace NimboBlocks {

using engine::UiKit;

void BestScoresPopup::OnEnableProc() { Refresh(); }

// Walks the rows rather than the games, so games beyond the last row are ignored. With 3 stored
// games, rows 0 to 2 are filled and shown and the others are hidden; with none, every row is
// hidden and the empty label appears.
void BestScoresPopup::Refresh() {
  const std::vector<BestGame>& games = BestScoresManager::Instance().data.games;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool shown = i < games.size();
    rows[i].root->SetActive(shown);
    // A hidden row keeps its old texts, and games[i] does not exist for it, so the loop must move
    // on before reading it.
    if (!shown) continue;
    rows[i].level->SetText(ScreenKit::LevelText(games[i].level));
    rows[i].score->SetText(NumberFormat::FormatN0(games[i].score));
    rows[i].date->SetText(games[i].date);
  }
  emptyLabel->SetActive(games.empty());
}

namespace {

constexpr float kRowHeight = 50;
constexpr float kFirstRowY = 180;

// The columns: rank, level, score, date (x of each centre, width).
constexpr float kRankX = -225, kLevelX = -120, kScoreX = 40, kDateX = 195;

// Positions are relative to the centre of the parent row, so the head and the rows line up by
// using the same x and width. The date, centred at 195 and 150 wide, ends at 270, the very edge of
// a row 540 wide.
engine::Text* Cell(const std::string& name, engine::SceneObject* parent, float x, float width, const std::string& text,
                   float size, engine::Color color, bool bold = false) {
  engine::Text* t = UiKit::Label(name, parent, {x, 0}, {width, kRowHeight}, text, size, color, bold);
  t->SetWrap(false);
  return t;
}

void BuildBestScoresPopup(engine::SceneObject& root) {
  engine::SceneObject* body = ScreenKit::DialogBody(root, true, "最佳成绩");
  auto* popup = root.AddComponent<BestScoresPopup>();
  const engine::Color muted = engine::Color::FromRgb(0x9a6a45);
  // 1. The column heads.
  engine::SceneObject* head = UiKit::Element("Head", body, {0, kFirstRowY + kRowHeight}, {540, kRowHeight});
  Cell("Rank", head, kRankX, 60, "名次", 24, muted);
  Cell("Level", head, kLevelX, 130, "关卡", 24, muted);
  Cell("Score", head, kScoreX, 180, "分数", 24, muted);
  Cell("Date", head, kDateX, 150, "日期", 24, muted);
  // 2. Ten rows, the first three on a gold band.
  for (size_t i = 0; i < BestScores::kKept; ++i) {
    // Rows go downwards from 180 in steps of 50: the first is at 180, the second at 130, the third
    // at 80. The column heads sit one step higher, at 230.
    const float y = kFirstRowY - kRowHeight * static_cast<float>(i);
    BestScoresPopup::Row row;
    // Below the top three, two shades alternate by index: row 4 (i = 3) takes the odd shade and
    // row 5 the even one.
    const engine::Color band = i < 3 ? engine::Color::FromRgb(0xffe7a8) : (i % 2 ? engine::Color::FromRgb(0xfbeacb)
                                                                                  : engine::Color::FromRgb(0xf6e0b8));
    engine::Image* face = UiKit::Panel("Row" + std::to_string(i + 1), body, {0, y}, {540, kRowHeight - 6}, band);
    face->SetRaycastTarget(false);
    // The band is the parent of the row's cells, so Refresh shows or hides a whole line with one
    // SetActive.
    row.root = face->Object();
    row.rank = Cell("Rank", row.root, kRankX, 60, std::to_string(i + 1), 30, i < 3 ? Palette::kOrange : Palette::kBrown, true);
    row.level = Cell("Level", row.root, kLevelX, 130, "", 28, Palette::kBrown);
    row.score = Cell("Score", row.root, kScoreX, 180, "", 32, Palette::kBrown, true);
    row.date = Cell("Date", row.root, kDateX, 150, "", 24, muted);
    popup->rows.push_back(row);
  }
  // 3. Before the first finished game.
  popup->emptyLabel = UiKit::Label("Empty", body, {0, 60}, {500, 80}, "还没有成绩", 36, muted)->Object();
  // 4. Close.
  UiKit::MakeButton("CloseBtn", body, {262, 300}, {72, 72}, "art/ui/btn_close.svg", engine::Color::FromRgb(0xe8412c), "ClickClose")
      ->onClick.Add([popup] { popup->ClickClose(); });
  root.AddComponent<engine::Animator>(engine::MakePopupController());
}

}  // namespace

NIMBO_TEMPLATE(BestScoresPopup, BuildBestScoresPopup);

}  // namespace NimboBlocks
