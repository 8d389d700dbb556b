/*
 * Turns members of the platform data into texts and switches, putting a default where nothing
 * usable is found. The named getters only choose a key, a reload flag and a default; GetText and
 * GetSwitch do the conversion, both fetching through Member.
 */
#include "framework/platform/PlatformDataHelper.h"

#include <set>

#include "engine/json/Json.h"
#include "engine/util/Log.h"
#include "framework/platform/PlatformManager.h"

namespace NimboFramework {

namespace {

// Null stands for every kind of absence: no manager, no adapter, no data, no such key, or a member
// that is itself JSON null.
engine::Json Member(const std::string& key, bool reload) {
  PlatformManager* manager = PlatformManager::Existing();
  return manager ? manager->GetData(key, reload) : engine::Json();
}

// Texts must match exactly: "1" is on and "0" off, but "TRUE" or " true" gives no answer. For
// numbers, whatever differs from 0 is on, so 0.5 and -1 are too.
std::optional<bool> ReadSwitch(const engine::Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "true" || text == "True" || text == "1") return true;
    if (text == "false" || text == "False" || text == "0") return false;
  }
  return std::nullopt;
}

// Once per key and value: the switch is read on every debug log line.
void WarnUnreadableSwitch(const std::string& key, const engine::Json& value) {
  static std::set<std::string> warned;
  // The cut text is also part of the memory key, so two long values that agree in their first 40
  // characters are warned about once between them.
  const std::string shown = engine::DumpJson(value).substr(0, 40);
  if (!warned.insert(key + "=" + shown).second) return;
  engine::LogWarn("platform data " + key + " holds " + shown +
                  ", which is not a switch (true or false); its default is used");
}

}  // namespace

std::string PlatformDataHelper::GetText(const std::string& key, bool reload, const std::string& missing) {
  const engine::Json value = Member(key, reload);
  if (value.is_null()) return missing;
  return value.is_string() ? value.get<std::string>() : engine::DumpJson(value);
}

// A missing member gives the default silently; an unreadable one gives the same default with a
// warning. With default true, "maybe" therefore reads as true.
bool PlatformDataHelper::GetSwitch(const std::string& key, bool reload, bool missing) {
  const engine::Json value = Member(key, reload);
  if (value.is_null()) return missing;
  const std::optional<bool> on = ReadSwitch(value);
  if (!on) {
    WarnUnreadableSwitch(key, value);
    return missing;
  }
  return *on;
}

std::string PlatformDataHelper::GetChannel() { return GetText(kChannel, false, "default"); }
std::string PlatformDataHelper::GetPid() { return GetText(kPid, false, "000"); }
// The reload also replaces the shared cache when the plugin's answer is a JSON object; after an
// empty or refused answer the value comes from the copy held before.
std::string PlatformDataHelper::GetNickname() { return GetText(kNickname, true, ""); }
std::string PlatformDataHelper::GetAvatarUrl() { return GetText(kAvatarUrl, true, ""); }
bool PlatformDataHelper::IsRedVersion() { return GetSwitch(kIsRedVersion, false, true); }
// The debug log asks this to learn whether it may write, so a reload here would mean a plugin call
// for each such question.
bool PlatformDataHelper::IsDebug() { return GetSwitch(kIsDebug, false, true); }
bool PlatformDataHelper::IsDeviceRooted() { return GetSwitch(kIsDeviceRooted, false, false); }

}  // namespace NimboFramework
