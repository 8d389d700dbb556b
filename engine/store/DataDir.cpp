/*
 * Picks the data folder from the argument or the environment, creates it and keeps the result in
 * one function-local string, which Resolve overwrites and Current reads.
 */
#include "engine/store/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/util/Log.h"

namespace engine {

namespace {
std::string& CurrentSlot() {
  static std::string current;
  return current;
}
bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }
}  // namespace

std::string DataDir::Choose(std::string_view explicitPath, const char* xdgDataHome, const char* home) {
  if (!explicitPath.empty()) return std::string(explicitPath);
  // A relative value such as "data" fails the slash test and falls through to HOME; "/data" gives
  // "/data/nimbo-blocks".
  if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/nimbo-blocks";
  if (IsSet(home)) return std::string(home) + "/.local/share/nimbo-blocks";
  return "./nimbo-blocks-data";
}

std::string DataDir::Resolve(std::string_view explicitPath) {
  // 1. Choose the folder.
  std::string dir = Choose(explicitPath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  // 2. Create it with its parents.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) LogError("data folder '" + dir + "' cannot be created: " + ec.message());
  // 3. Remember it.
  CurrentSlot() = dir;
  return dir;
}

const std::string& DataDir::Current() {
  // An empty slot can stand for "not resolved yet" because Choose never returns an empty path.
  if (CurrentSlot().empty()) Resolve();
  return CurrentSlot();
}

}  // namespace engine
