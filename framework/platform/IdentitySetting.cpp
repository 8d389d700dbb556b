/*
 * Reads a settings asset into a record on first request and hands out the same record from then
 * on. Loading goes from asset text to JSON to typed members, and a failure at any step leaves the
 * holder empty. Callers get a bare pointer into that holder, which a registered reset can empty.
 */
#include "framework/platform/IdentitySetting.h"

#include <memory>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "engine/util/Log.h"
#include "framework/core/SingletonRegistry.h"

namespace NimboFramework {

namespace {

// The holder is a local static, built on first use, so it does not depend on the order in which
// source files set up their globals.
std::unique_ptr<IdentitySetting>& Loaded() {
  static std::unique_ptr<IdentitySetting> inst;
  return inst;
}

// The asset, or none. A refusal is logged by member name only: a wrong-typed member's value
// could be the secret key itself.
std::unique_ptr<IdentitySetting> Load() {
  const std::optional<std::string> text = engine::Assets::ReadSettings(IdentitySetting::kAssetName);
  if (!text) return nullptr;
  const std::optional<engine::Json> json = engine::ParseJson(*text);
  const std::string fix = std::string("; fix settings/") + IdentitySetting::kAssetName + ".json";
  if (!json) {
    engine::LogError(std::string("settings asset '") + IdentitySetting::kAssetName + "' is not JSON" + fix);
    return nullptr;
  }
  // The record starts with the defaults of its members, and reading then fills it in place. On a
  // failure the half-filled record is dropped, never returned.
  auto record = std::make_unique<IdentitySetting>();
  engine::JsonReadError error;
  if (!engine::ReadJsonValue(*json, *record, error)) {
    const std::string where = error.path.empty() ? "the file is not an object" : "member " + error.path + " has the wrong type";
    engine::LogError(std::string("settings asset '") + IdentitySetting::kAssetName + "' could not be read (" + where + ")" + fix);
    return nullptr;
  }
  return record;
}

}  // namespace

// The pointer is owned here and is good only until the reset runs, so fetch it anew rather than
// store it.
const IdentitySetting* IdentitySetting::Instance() {
  if (Loaded()) return Loaded().get();
  Loaded() = Load();
  // Registered only after a successful load: the early return above keeps later calls from adding
  // it again, and a failed load leaves nothing to clear.
  if (Loaded()) SingletonRegistry::AddReset([] { Loaded().reset(); });
  return Loaded().get();
}

}  // namespace NimboFramework
