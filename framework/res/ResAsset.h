#pragma once
// ResAsset: one asset of the resource catalogue, known by its name.
//
// Three sorts, one per sort of category:
//  - a scene-object template (`sceneTemplate` set; the template category);
//  - a settings asset (the settings category): the JSON file settings/<name>.json, holding a
//    record of kind `kind` (the record's short class name; empty means the asset is named after
//    its kind, as "TutorialConfig" is);
//  - any other object (a category keyed by the short type name of its kind): `object` holds a
//    std::shared_ptr to it.
// In the "ResManager" settings asset an asset is written as its name ("TutorialConfig") or as
// {"name": "...", "kind": "..."}.
#include <any>
#include <memory>
#include <string>

#include "engine/json/JsonFwd.h"

namespace engine {
struct JsonReadError;
}

namespace NimboFramework {

class ResTemplate;

class ResAsset {
 public:
  std::string name;
  std::string kind;
  std::shared_ptr<const ResTemplate> sceneTemplate;
  std::any object;

  static ResAsset MakeTemplate(std::shared_ptr<const ResTemplate> sceneTemplate);
  static ResAsset MakeSettings(std::string name, std::string kind = {});
  static ResAsset MakeObject(std::string name, std::any object);

  bool IsTemplate() const { return sceneTemplate != nullptr; }
  // The record kind of a settings asset: `kind`, or its name when no kind is written.
  const std::string& SettingsKind() const { return kind.empty() ? name : kind; }
};

void WriteJsonValue(engine::Json& out, const ResAsset& asset);
bool ReadJsonValue(const engine::Json& in, ResAsset& asset, engine::JsonReadError& error);

}  // namespace NimboFramework
