/*
 * Reads the "console" part of the server's settings file into a ConsoleSettings, starting from
 * defaults and replacing what the file gives. A value of the wrong kind or range throws with the
 * file and the key in its message, so a caller never receives half-read settings. Without a
 * readable "console" part the defaults are returned.
 */
#include "admin/ConsoleSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#ifndef GWNET_CONSOLE_DIR
// Used when the build defines no folder; being relative, it depends on the directory the server is
// started in.
#define GWNET_CONSOLE_DIR "console"
#endif

namespace gwnet {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
  throw std::runtime_error("settings " + file + ": console." + what);
}

// A missing key gives an empty string and only a wrong type throws, so the caller decides whether
// the value is required. `where` puts the place in front of the key in the message.
std::string Text(const std::string& file, const Json& object, const char* key, const std::string& where) {
  auto found = object.find(key);
  if (found == object.end()) return "";
  if (!found->is_string()) Fail(file, where + key + " must be a string");
  return found->get<std::string>();
}

}  // namespace

// Names must match exactly, case included, and the first of two equal names wins. The pointer
// leads into `operators`, so it lasts only while that list is unchanged.
const ConsoleSettings::Operator* ConsoleSettings::Find(const std::string& name) const {
  for (const auto& op : operators) {
    if (op.name == name) return &op;
  }
  return nullptr;
}

ConsoleSettings ConsoleSettings::Load(const std::string& settingsPath) {
  ConsoleSettings settings;
  settings.staticDir = GWNET_CONSOLE_DIR;
  settings.chartDir = "/usr/share/javascript/chart.js";
  settings.settingsPath = settingsPath;
  std::ifstream in(settingsPath);
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns parse exceptions off. A file that cannot be opened leaves empty text,
  // which is discarded just like broken JSON.
  Json root = Json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("console")) {
    return settings;  // the server settings reader reports a broken file
  }
  const Json& console = root["console"];
  if (!console.is_object()) Fail(settingsPath, " must be an object");
  settings.listen = Text(settingsPath, console, "listen", "");
  if (console.contains("sessionMinutes")) {
    const Json& minutes = console["sessionMinutes"];
    // The type is tested first, because get would throw its own error on a string. The upper bound
    // is seven days: 7 * 24 * 60 = 10080 minutes.
    if (!minutes.is_number_integer() || minutes.get<int64_t>() < 1 || minutes.get<int64_t>() > 7 * 24 * 60) {
      Fail(settingsPath, "sessionMinutes must be a whole number, 1 to 10080");
    }
    settings.sessionMinutes = minutes.get<int64_t>();
  }
  std::filesystem::path folder = std::filesystem::path(settingsPath).parent_path();
  std::string simulator = Text(settingsPath, console, "simulator", "");
  if (!simulator.empty()) {
    // A relative path counts from the settings file's folder, not the working directory: "bin/sim"
    // beside /srv/game/settings.json becomes /srv/game/bin/sim.
    settings.simulatorPath =
        std::filesystem::path(simulator).is_absolute() ? simulator : (folder / simulator).string();
  }
  if (console.contains("operators")) {
    if (!console["operators"].is_array()) Fail(settingsPath, "operators must be an array");
    for (const Json& item : console["operators"]) {
      // The number of operators read so far is also this entry's index, since a bad entry throws
      // and none is skipped. A second entry without a name reports "operators[1].name is missing".
      std::string where = "operators[" + std::to_string(settings.operators.size()) + "].";
      if (!item.is_object()) Fail(settingsPath, where + " must be an object");
      Operator op{Text(settingsPath, item, "name", where), Text(settingsPath, item, "passwordHash", where)};
      if (op.name.empty()) Fail(settingsPath, where + "name is missing");
      // Searching from position 0 tests the beginning only, which catches a plain password typed
      // in place of a hash; the rest of the hash is not examined here.
      if (op.passwordHash.rfind("$argon2", 0) != 0) {
        Fail(settingsPath, where + "passwordHash must be a hash made by `gwnet-server hash-password`");
      }
      settings.operators.push_back(std::move(op));
    }
  }
  return settings;
}

}  // namespace gwnet
