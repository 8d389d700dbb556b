#pragma once
// LoginPanel: the stand-in's WeChat authorisation card "微信登录" with "允许" and "拒绝".
//  - "允许" answers PlatformManager OnLogin with {"type":1,"id":"<open id>"}.
//  - "拒绝" answers nothing, as the WeChat login does when the player turns it down; the game's
//    login buttons stay where they are and can be pressed again. A notice says it was refused.
#include <string>

#include "app/standin/StandInPanel.h"

namespace standin {

class StandInOverlay;

class LoginPanel : public StandInPanel {
 public:
  LoginPanel() : StandInPanel("login") {}

  static LoginPanel* Open(StandInOverlay& overlay, const std::string& openId);

  void Allow();
  void Refuse();

  std::string TypeName() const override { return "LoginPanel"; }

 private:
  void Build();
  std::string openId_;
};

}  // namespace standin
