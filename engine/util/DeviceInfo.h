#pragma once
// DeviceInfo: facts about the application and the machine it runs on.
//
// The device identifier is 32 lowercase hex digits made once from random bytes and kept in the
// file "device-id" of the data folder; later runs read it back. The screen size and safe area are
// set by the engine when the window is made (until then 720 x 1280 and the whole screen); the safe
// area is in screen pixels, y up from the bottom-left corner.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class DeviceInfo {
 public:
  static std::string AppIdentifier();  // "com.nimbo.blocks"
  static std::string Version();        // the build's version, e.g. "1.0.0"

  // The identifier kept in DataDir::Current().
  static std::string DeviceUniqueId();
  // The identifier kept in `dataDir`: read from its "device-id" file, or made and written there.
  // When the file cannot be written the identifier is logged as not kept and lasts for this run.
  static std::string DeviceUniqueIdIn(const std::string& dataDir);

  // The system language from LC_ALL, LC_MESSAGES or LANG (first one set), e.g. "zh-CN", "en-US",
  // "en"; "en" when none is set or the locale is "C"/"POSIX".
  static std::string SystemLanguage();
  // "zh_CN.UTF-8" -> "zh-CN", "en" -> "en", "C" -> "en".
  static std::string LanguageFromLocale(std::string_view locale);
  // Whether a language from SystemLanguage() is Chinese (generic, simplified or traditional).
  static bool IsChinese(std::string_view language);

  static Vec2i ScreenSize();
  static void SetScreenSize(Vec2i size);  // also resets the safe area to the whole screen
  static Rect SafeArea();
  static void SetSafeArea(Rect area);

  static constexpr Vec2i kDefaultScreenSize{720, 1280};
};

}  // namespace engine
