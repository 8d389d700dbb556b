/*
 * Builds the sorts of catalogue asset and converts assets to and from JSON. Only name and kind are
 * written, so whatever is read back is a settings asset, without template or object.
 */
#include "framework/res/ResAsset.h"

#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "framework/res/ResTemplate.h"

namespace NimboFramework {

ResAsset ResAsset::MakeTemplate(std::shared_ptr<const ResTemplate> sceneTemplate) {
  ResAsset asset;
  asset.name = sceneTemplate ? sceneTemplate->Name() : std::string();
  // Moved only after the name was read from it, since the move leaves the pointer null.
  asset.sceneTemplate = std::move(sceneTemplate);
  return asset;
}

ResAsset ResAsset::MakeSettings(std::string name, std::string kind) {
  ResAsset asset;
  asset.name = std::move(name);
  asset.kind = std::move(kind);
  return asset;
}

ResAsset ResAsset::MakeObject(std::string name, std::any object) {
  ResAsset asset;
  asset.name = std::move(name);
  asset.object = std::move(object);
  return asset;
}

void WriteJsonValue(engine::Json& out, const ResAsset& asset) {
  // Reading "TutorialConfig" back gives an empty kind, and SettingsKind then falls back on the
  // name.
  if (asset.kind.empty()) {
    out = asset.name;
    return;
  }
  out = engine::Json::object();
  out["name"] = asset.name;
  out["kind"] = asset.kind;
}

bool ReadJsonValue(const engine::Json& in, ResAsset& asset, engine::JsonReadError& error) {
  // 1. A plain name.
  if (in.is_string()) {
    asset = ResAsset::MakeSettings(in.get<std::string>());
    return true;
  }
  // 2. {"name": "...", "kind": "..."}; the name is required.
  if (!in.is_object()) return engine::json_detail::Refuse(in, "an asset name or an object", error);
  auto name = in.find("name");
  if (name == in.end() || !name->is_string()) {
    error.message = "an asset needs a \"name\" string";
    return false;
  }
  std::string kind;
  // A missing or null kind counts as empty; other non-strings are refused.
  if (auto k = in.find("kind"); k != in.end() && !k->is_null()) {
    if (!k->is_string()) {
      error.InMember("kind");
      return engine::json_detail::Refuse(*k, "a string", error);
    }
    kind = k->get<std::string>();
  }
  // Assigned only after the checks have passed, so a refused value leaves `asset` unchanged.
  asset = ResAsset::MakeSettings(name->get<std::string>(), std::move(kind));
  return true;
}

}  // namespace NimboFramework
