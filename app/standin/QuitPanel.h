#pragma once
// QuitPanel: what the back key asks on a phone: "确定退出游戏吗？" with "退出" and "取消".
// "退出" ends the program (the game gets its pause and quit notifications first).
#include "app/standin/StandInPanel.h"

namespace standin {

class StandInOverlay;

class QuitPanel : public StandInPanel {
 public:
  QuitPanel() : StandInPanel("quit") {}

  static QuitPanel* Open(StandInOverlay& overlay);

  void Quit();
  void Cancel();

  std::string TypeName() const override { return "QuitPanel"; }

 private:
  void Build();
};

}  // namespace standin
