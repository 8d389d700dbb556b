#pragma once
// CommentPopup: the review prompt between levels. The review button sends the player to the
// store's review page; coming back while this popup is open closes it and opens the comment
// reward (whether or not a review was written). The close button releases the level manager.
//   refreshLabel, bombLabel, brushLabel  "x{0}" with the counts of commentReward
//   _isComment  the review button was pressed during this opening
// Opening it counts as today's prompt (IsPopComment).
#include "framework/popup/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace NimboBlocks {

class CommentPopup : public NimboFramework::PopupBase {
 public:
  engine::Text* refreshLabel = nullptr;
  engine::Text* bombLabel = nullptr;
  engine::Text* brushLabel = nullptr;

  void OnClickComment();
  void OnClickClose();
  bool IsComment() const { return _isComment; }

  // Fills the three "x{0}" labels of a comment popup from the configuration.
  static void FillRewardLabels(engine::Text* refresh, engine::Text* bomb, engine::Text* brush);
  // The panel both comment popups share: three prop pictures with their counts; fills the labels.
  static void BuildRewardRow(engine::SceneObject* body, float y, engine::Text** refresh, engine::Text** bomb,
                             engine::Text** brush);

  void OnApplicationPause(bool paused) override;

 protected:
  void OnEnableProc() override;

 private:
  bool _isComment = false;
};

}  // namespace NimboBlocks
