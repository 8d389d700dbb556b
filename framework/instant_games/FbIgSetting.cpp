/*
 * Loads the settings asset on first use and hands out that same object until a registry reset
 * drops it.
 */
#include "framework/instant_games/FbIgSetting.h"

#include <memory>

#include "framework/core/SettingsAsset.h"
#include "framework/core/SingletonRegistry.h"

namespace NimboFramework {

const FbIgSetting& FbIgSetting::Instance() {
  static std::unique_ptr<FbIgSetting> loaded;
  if (!loaded) {
    auto setting = std::make_unique<FbIgSetting>();
    // Replaces whatever a failed load may have filled in, so callers see a complete setting or an
    // empty one.
    if (SettingsAsset::Load(kAssetName, *setting) != SettingsAsset::Result::Loaded) *setting = FbIgSetting{};
    loaded = std::move(setting);
    // The reset destroys the object, so a reference from Instance() must not be kept across it;
    // the next call loads afresh.
    SingletonRegistry::AddReset([] { loaded.reset(); });
  }
  return *loaded;
}

}  // namespace NimboFramework
