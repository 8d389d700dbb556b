/*
 * Resolves relative paths against one root folder and reads whole files into strings. The root is
 * searched for on first use and then kept, so a later change to the environment has no effect,
 * while SetRoot replaces it at once.
 */
#include "engine/core/Assets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& RootRef() {
  static std::string root;
  return root;
}
std::string& SettingsRef() {
  static std::string dir;
  return dir;
}

std::string FindRoot() {
  // An empty variable counts as unset; any other value is taken without checking that the folder
  // exists.
  if (const char* env = std::getenv("NIMBO_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // A failed link lookup sets `ec` instead of throwing and skips the search. For /opt/x/bin/app
  // the candidates are /opt/x/bin/assets, /opt/x/assets and /opt/x/share/nimbo-blocks/assets, each
  // accepted only if it contains a settings folder.
  if (!ec) {
    // Beside the program, one folder up (a build folder), or where an install put them
    // (PREFIX/bin/nimbo-blocks and PREFIX/share/nimbo-blocks/assets).
    for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                       exe.parent_path().parent_path() / "share" / "nimbo-blocks" / "assets"})
      if (fs::is_directory(p / "settings", ec)) return p.string();
  }
#ifdef NIMBO_SOURCE_ASSETS
  return NIMBO_SOURCE_ASSETS;
#else
  return "assets";
#endif
}

std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // Only a file that cannot be opened gives nullopt; an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void Assets::SetRoot(std::string root) { RootRef() = std::move(root); }

const std::string& Assets::Root() {
  // An empty root means not yet chosen, so SetRoot("") brings the search back.
  if (RootRef().empty()) RootRef() = FindRoot();
  return RootRef();
}

std::string Assets::Path(const std::string& relative) { return Root() + "/" + relative; }

std::optional<std::string> Assets::ReadText(const std::string& relative) { return ReadFile(Path(relative)); }

void Assets::SetSettingsDir(std::string dir) { SettingsRef() = std::move(dir); }

std::optional<std::string> Assets::ReadSettings(const std::string& name) {
  // The override works file by file: a name missing there is still read from the root's settings
  // folder.
  if (!SettingsRef().empty())
    if (auto t = ReadFile(fs::path(SettingsRef()) / (name + ".json"))) return t;
  return ReadText("settings/" + name + ".json");
}

}  // namespace engine
