#pragma once
// PlatformDataHelper: the platform data object read by key, with the defaults that apply when a
// key is missing (off the device every key is missing).
//
//   key                re-read   missing
//   GetChannel      "kChannel"        no    "default"
//   GetPid          "kPid"            no    "000"
//   GetNickname     "kNickname"       yes   ""
//   GetAvatarUrl    "kAvatarUrl"      yes   ""
//   IsRedVersion    "kIsRedVersion"   no    true
//   IsDebug         "kIsDebug"        no    true
//   IsDeviceRooted  "kIsDeviceRooted" no    false
//
// "re-read" asks the plugin for the whole object on every call; the others use the cached object
// while there is one. Texts are the member's text (a number or switch gives its JSON text); the
// switches accept true/false, a number (0 is false) or the texts "true"/"false"/"1"/"0"; a value
// that is none of these counts as missing and is logged once.
// The helper never makes the PlatformManager: before it exists, every key reads as missing.
#include <string>

namespace NimboFramework {

class PlatformDataHelper {
 public:
  static constexpr const char* kChannel = "kChannel";
  static constexpr const char* kPid = "kPid";
  static constexpr const char* kNickname = "kNickname";
  static constexpr const char* kAvatarUrl = "kAvatarUrl";
  static constexpr const char* kIsRedVersion = "kIsRedVersion";
  static constexpr const char* kIsDebug = "kIsDebug";
  static constexpr const char* kIsDeviceRooted = "kIsDeviceRooted";
  // Written by the game through PlatformManager::SetData.
  static constexpr const char* kNativePress = "kNativePress";
  static constexpr const char* kRealName = "kRealName";
  static constexpr const char* kAdConfig = "kAdConfig";

  static std::string GetChannel();
  static std::string GetPid();
  static std::string GetNickname();
  static std::string GetAvatarUrl();
  static bool IsRedVersion();
  static bool IsDebug();
  static bool IsDeviceRooted();

  // Any key, read the same way.
  static std::string GetText(const std::string& key, bool reload, const std::string& missing);
  static bool GetSwitch(const std::string& key, bool reload, bool missing);
};

}  // namespace NimboFramework
