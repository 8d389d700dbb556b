#pragma once
// DataDir: the folder that holds the save database and the device identifier.
//
// Chosen in this order: an explicit path (the command line's --data-dir), else
// $XDG_DATA_HOME/nimbo-blocks (when that variable holds an absolute path), else
// $HOME/.local/share/nimbo-blocks, else ./nimbo-blocks-data. Resolve creates the folder.
#include <string>
#include <string_view>

namespace engine {

class DataDir {
 public:
  // The choice alone, from the given values (null or empty means unset); touches nothing.
  static std::string Choose(std::string_view explicitPath, const char* xdgDataHome, const char* home);

  // Chooses from the environment, creates the folder (logging an error when that fails: the save
  // store then reports the folder as unusable) and remembers it as Current().
  static std::string Resolve(std::string_view explicitPath = {});

  // The folder last resolved; resolves the default the first time.
  static const std::string& Current();
};

}  // namespace engine
