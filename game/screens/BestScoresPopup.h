#pragma once
// BestScoresPopup: the best-scores table, opened from the login menu: the ten best finished
// games, best first, each with its rank, the level it reached, its score ("N0") and its date;
// "还没有成绩" before the first finished game.
#include <vector>

#include "framework/popup/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class BestScoresPopup : public NimboFramework::PopupBase {
 public:
  // One line of the table: rank, level, score, date.
  struct Row {
    engine::SceneObject* root = nullptr;
    engine::Text* rank = nullptr;
    engine::Text* level = nullptr;
    engine::Text* score = nullptr;
    engine::Text* date = nullptr;
  };
  std::vector<Row> rows;
  engine::SceneObject* emptyLabel = nullptr;

  // Fills the rows from the stored table.
  void Refresh();

 protected:
  void OnEnableProc() override;
};

}  // namespace NimboBlocks
