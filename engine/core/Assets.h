#pragma once
// Assets: where the application's authored files live (assets/settings/*.json, art as SVG).
// Looked for, in order: the folder set by SetRoot (the --assets option), $NIMBO_ASSETS,
// "assets" beside the executable or one level up, and the source tree's assets folder.
#include <optional>
#include <string>

namespace engine {

class Assets {
 public:
  static void SetRoot(std::string root);
  static const std::string& Root();
  static std::string Path(const std::string& relative);  // Root() + "/" + relative
  static std::optional<std::string> ReadText(const std::string& relative);
  // A settings asset by name: assets/settings/<name>.json, or the settings folder override.
  static void SetSettingsDir(std::string dir);
  static std::optional<std::string> ReadSettings(const std::string& name);
};

}  // namespace engine
