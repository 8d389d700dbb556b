#pragma once
// LoginScene: the start scene (build index 0): the camera, the menu's background, and the
// login menu on its canvas (title, start, WeChat login, settings, version).
namespace NimboBlocks {

class LoginScene {
 public:
  static constexpr int kBuildIndex = 0;
  static constexpr const char* kName = "Login";
  static constexpr const char* kMusic = "kBgmLogin";

  // Registers the scene under its build index.
  static void Register();
  // Builds the scene's objects (the scene loader runs it).
  static void Build();
};

}  // namespace NimboBlocks
