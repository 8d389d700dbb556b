#include "engine/util/DeviceInfo.h"

#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "engine/store/DataDir.h"
#include "engine/util/Log.h"

#ifndef NIMBO_VERSION
#define NIMBO_VERSION "0.0.0"
#endif

namespace engine {

namespace {

struct Screen {
  Vec2i size = DeviceInfo::kDefaultScreenSize;
  Rect safeArea{0, 0, static_cast<float>(DeviceInfo::kDefaultScreenSize.x),
                static_cast<float>(DeviceInfo::kDefaultScreenSize.y)};
};
Screen& TheScreen() {
  static Screen screen;
  return screen;
}

// Identifiers already read or made this run, by data folder.
std::map<std::string, std::string>& KnownIds() {
  static std::map<std::string, std::string> ids;
  return ids;
}

bool IsValidId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

std::string RandomHexId() {
  unsigned char bytes[16];
#ifdef __EMSCRIPTEN__
  {  // the browser's random source stands behind std::random_device there
#else
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
#endif
    std::random_device device;  // the kernel's generator is unavailable; this still varies
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id.push_back(kHex[b >> 4]);
    id.push_back(kHex[b & 0x0f]);
  }
  return id;
}

std::string ReadIdFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string id;
  std::getline(in, id);
  return id;
}

bool WriteIdFile(const std::filesystem::path& file, const std::string& id) {
  // Written beside and renamed over, so a crash never leaves half an identifier.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace

std::string DeviceInfo::AppIdentifier() { return "com.nimbo.blocks"; }

std::string DeviceInfo::Version() { return NIMBO_VERSION; }

std::string DeviceInfo::DeviceUniqueId() { return DeviceUniqueIdIn(DataDir::Current()); }

std::string DeviceInfo::DeviceUniqueIdIn(const std::string& dataDir) {
  // 1. Known this run: the same answer.
  auto known = KnownIds().find(dataDir);
  if (known != KnownIds().end()) return known->second;
  // 2. Kept in the folder: read it back.
  const std::filesystem::path file = std::filesystem::path(dataDir) / "device-id";
  std::string id = ReadIdFile(file);
  if (!IsValidId(id)) {
    if (!id.empty()) LogWarn("device id file '" + file.string() + "' is unreadable; making a new one");
    // 3. Otherwise make one and keep it.
    id = RandomHexId();
    if (!WriteIdFile(file, id)) {
      LogError("device id cannot be written to '" + file.string() + "'; it lasts for this run only");
    }
  }
  KnownIds()[dataDir] = id;
  return id;
}

std::string DeviceInfo::LanguageFromLocale(std::string_view locale) {
  // "language[_TERRITORY][.codeset][@modifier]"
  const size_t end = locale.find_first_of(".@");
  std::string_view name = locale.substr(0, end);
  if (name.empty() || name == "C" || name == "POSIX") return "en";
  std::string language;
  for (char c : name) {
    if (c == '_' || c == '-') {
      language.push_back('-');
    } else {
      language.push_back(c);
    }
  }
  // Language in lower case, territory in upper case.
  const size_t dash = language.find('-');
  for (size_t i = 0; i < language.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(language[i]);
    language[i] = static_cast<char>(dash == std::string::npos || i < dash ? std::tolower(c) : std::toupper(c));
  }
  return language;
}

std::string DeviceInfo::SystemLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
  }
  return "en";
}

bool DeviceInfo::IsChinese(std::string_view language) {
  return language == "zh" || language.starts_with("zh-");
}

Vec2i DeviceInfo::ScreenSize() { return TheScreen().size; }

void DeviceInfo::SetScreenSize(Vec2i size) {
  TheScreen().size = size;
  TheScreen().safeArea = Rect{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
}

Rect DeviceInfo::SafeArea() { return TheScreen().safeArea; }

void DeviceInfo::SetSafeArea(Rect area) { TheScreen().safeArea = area; }

}  // namespace engine
