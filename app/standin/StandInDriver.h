#pragma once
// StandInDriver: the headless driver's commands that answer the stand-in's dialogs, and its dump
// section "standin" (its members are listed at DesktopPlugin::DumpSection; "toasts" and
// "notices" list what was shown since the section was last read).
//
//   {"cmd":"watchVideo"}     the video's countdown jumps to its end, as if watched
//   {"cmd":"closeVideo"}     the video is closed early
//   {"cmd":"confirmLogin"}   "允许" on the WeChat card      {"cmd":"refuseLogin"}   "拒绝"
//   {"cmd":"closeOverlay"}   closes the topmost ad, splash or page
//   {"cmd":"confirmQuit"}    "退出" on the quit question    {"cmd":"cancelQuit"}    "取消"
//   {"cmd":"updatePlatformData","data":{"kNickname":"小明"}}   the phone side changes its data
//   {"cmd":"callPlugin","class":"com.nimbo.plugin.mgr.AdManager","method":"showVideo","args":["LevelRed"]}
//                            calls the plugin as the game would (scripts without the game); the
//                            reply holds "text", the call's text result
//
// Each command fails with an error naming what is missing when its dialog is not showing; after
// an answer it runs one frame, so that the messages it sent have been delivered.

namespace standin {

class StandInDriver {
 public:
  static void Register();
};

}  // namespace standin
