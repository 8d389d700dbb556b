/*
 * Builds the one error line for a settings file that was found but refused, with the reason
 * RecordText gave.
 */
#include "framework/core/SettingsAsset.h"

#include "engine/util/Log.h"

namespace NimboFramework {

void SettingsAsset::LogRefused(const std::string& name, const std::string& error) {
  engine::LogError("settings asset '" + name + "' could not be read (" + error +
                   "); fix settings/" + name + ".json, default values are used meanwhile");
}

}  // namespace NimboFramework
