/*
 * Validates analytics calls, turns the accepted ones into compact JSON text and passes them on
 * before returning. Track, UserSet and UserAdd check their own input and then share Deliver, which
 * alone picks between debug log and adapter. A call made before Init has installed an adapter is
 * not replayed later.
 */
#include "framework/platform/TrackManager.h"

#include "engine/json/Json.h"
#include "engine/util/Log.h"
#include "framework/core/Debugger.h"
#include "framework/platform/PlatformManager.h"
#include "framework/platform/TrackHelper.h"

namespace NimboFramework {

TrackManager::TrackManager() = default;
TrackManager::~TrackManager() = default;

void TrackManager::Init() { Init(std::make_unique<TrackHelper>()); }

// Replacing an adapter destroys the previous one, so a pointer got earlier from GetTrackHelper()
// must not be kept across this call.
void TrackManager::Init(std::unique_ptr<TrackHelperBase> helper) { _trackHelper = std::move(helper); }

template <class Send>
void TrackManager::Deliver(const char* logTag, const std::string& text, Send send) {
  // Tested before the adapter, so the editor log is written even when no adapter is installed.
  if (PlatformManager::IsEditor() && editorWritesLog_) {
    Debugger::Log(std::string(logTag) + text);
    return;
  }
  if (_trackHelper) send(*_trackHelper, text);
}

// The null value stands for "no properties" and leaves the event array with the name alone.
void TrackManager::Track(const std::string& eventName) { Track(eventName, engine::Json()); }

void TrackManager::Track(const std::string& eventName, const engine::Json& properties) {
  // 1. The event name, then the properties object when there is one.
  if (eventName.empty()) {
    engine::LogError("analytics event refused: it has no name");
    return;
  }
  if (!properties.is_null() && !properties.is_object()) {
    engine::LogError("analytics event " + eventName + " refused: its properties are " +
                     engine::JsonTypeName(properties) + ", not an object");
    return;
  }
  engine::Json event = engine::Json::array({eventName});
  // Null is left out, but an empty object is not null and still goes along as the second element.
  if (!properties.is_null()) event.push_back(properties);
  // 2. Handed over as compact text.
  Deliver("Track:", engine::DumpJson(event), [](TrackHelperBase& helper, const std::string& text) { helper.Track(text); });
}

void TrackManager::UserSet(const engine::Json& properties) {
  if (!properties.is_object()) {
    engine::LogError(std::string("analytics user properties refused: they are ") + engine::JsonTypeName(properties) +
                     ", not an object");
    return;
  }
  Deliver("UserSet:", engine::DumpJson(properties),
          [](TrackHelperBase& helper, const std::string& text) { helper.UserSet(text); });
}

void TrackManager::UserAdd(const engine::Json& properties) {
  if (!properties.is_object()) {
    engine::LogError(std::string("analytics user increments refused: they are ") + engine::JsonTypeName(properties) +
                     ", not an object");
    return;
  }
  // All members are checked before anything is delivered, so {"a":1,"b":"x"} sends nothing, not
  // even "a"; an empty object passes.
  for (const auto& [name, value] : properties.items()) {
    if (value.is_number()) continue;
    engine::LogError("analytics user increments refused: " + name + " is " + engine::JsonTypeName(value) +
                     ", not a number");
    return;
  }
  Deliver("UserAdd:", engine::DumpJson(properties),
          [](TrackHelperBase& helper, const std::string& text) { helper.UserAdd(text); });
}

}  // namespace NimboFramework
