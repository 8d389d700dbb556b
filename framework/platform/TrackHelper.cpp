/*
 * Hands each analytics text unchanged to a static method of the plugin class; the class name comes
 * from the virtual AndroidClass(), so a subclass can redirect the calls by overriding it.
 */
#include "framework/platform/TrackHelper.h"

#include "framework/platform/AndroidHelper.h"

namespace NimboFramework {

std::string TrackHelper::AndroidClass() const { return kAndroidClass; }

void TrackHelper::Track(const std::string& json) { AndroidHelper::CallAndroidStatic(AndroidClass(), "track", {json}); }

void TrackHelper::UserSet(const std::string& json) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "userSet", {json});
}

void TrackHelper::UserAdd(const std::string& json) {
  AndroidHelper::CallAndroidStatic(AndroidClass(), "userAdd", {json});
}

}  // namespace NimboFramework
