#pragma once
// ResManager: the resource catalogue, by which every template and settings asset of the program
// is found by name.
//
// Index: categories · the record · look-ups · creating entities · registering
//
// Categories (keys of `resDic`):
//   "SceneObject"    the scene-object templates: popups, pooled objects, singletons made from
//                    templates. Each is a builder registered in code beside the class it
//                    carries (NIMBO_TEMPLATE in TemplateRegistration.h), in registration order.
//   "SettingsAsset"  the settings assets looked up through the catalogue (TutorialConfig,
//                    AudioClipSetting): listed in the "ResManager" settings asset and/or
//                    registered in code (NIMBO_SETTINGS); read from settings/<name>.json.
//   any other key    assets of another kind, keyed by the short type name of that kind
//                    (RegisterObject).
//
// The record: loaded once from the settings asset "ResManager" (settings/ResManager.json:
// {"resFolders": [...], "resDic": {"dic": [{"key": "SettingsAsset", "values": ["TutorialConfig"]}]}}),
// then the assets registered in code are merged in. Without that file the catalogue holds what
// the code registered, so Instance() never gives null.
//
// Look-ups, by the kind of T:
//   a component kind   LoadAll<T>() gives, for every template that carries a T on its root, that
//                      component of the template's stored copy (inert, never woken: read it,
//                      never activate it). Load<T>(n) gives the one named n, or null.
//   a record kind      (a type with VisitFields) every settings asset of that kind, read afresh
//                      (a std::shared_ptr<T>); unreadable ones are left out (logged).
//   any other kind     every asset of the category keyed by T's short name; one that is not a T
//                      is given as null.
//
// Creating: CreateEntity<T>(n, parent) clones the template named n (the short class name of T
// when n is empty) as a child of `parent` (at the root when null), keeping its local placement,
// names the clone n and returns its T; the clone's wake and enable handling run before it
// returns. A missing template, or one without a T, gives null and logs what to do.
#include <any>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/Record.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/SettingsAsset.h"
#include "framework/core/TypeName.h"
#include "framework/res/AssetDictionary.h"
#include "framework/res/ResTemplate.h"

namespace NimboFramework {

class ResManager {
 public:
  static constexpr const char* kResourceName = "ResManager";
  static constexpr const char* kTemplateCategory = "SceneObject";
  static constexpr const char* kSettingsCategory = "SettingsAsset";

  // ---- the record ----
  std::vector<std::string> resFolders;  // where the catalogue's files came from; not read at run time
  AssetDictionary resDic;

  template <class V>
  void VisitFields(V& v) {
    v("resFolders", resFolders);
    v("resDic", resDic);
  }

  // The catalogue, loaded on the first call; never null.
  static ResManager* Instance();

  // ---- look-ups ----
  template <class T>
  using Loaded = std::conditional_t<std::derived_from<T, engine::Component>, T*, std::shared_ptr<T>>;

  template <class T>
  std::vector<Loaded<T>> LoadAll() const {
    std::vector<Loaded<T>> out;
    if constexpr (std::derived_from<T, engine::Component>) {
      // 1. Components: from the templates that carry one.
      if (const AssetKeyValue* category = resDic[kTemplateCategory])
        for (const ResAsset& asset : category->values)
          if (T* component = TemplateComponent<T>(asset)) out.push_back(component);
    } else if constexpr (engine::JsonRecord<T>) {
      // 2. Records: the settings assets of that kind.
      if (const AssetKeyValue* category = resDic[kSettingsCategory])
        for (const ResAsset& asset : category->values)
          if (auto record = ReadSettings<T>(asset)) out.push_back(std::move(record));
    } else {
      // 3. Anything else: the category named after the kind; a stranger is given as null.
      if (const AssetKeyValue* category = resDic[ShortTypeName<T>()])
        for (const ResAsset& asset : category->values) out.push_back(ObjectAs<T>(asset));
    }
    return out;
  }

  // The first asset of LoadAll<T>() named `n`, or null.
  template <class T>
  Loaded<T> Load(std::string_view n) const {
    if constexpr (std::derived_from<T, engine::Component>) {
      if (const AssetKeyValue* category = resDic[kTemplateCategory])
        for (const ResAsset& asset : category->values)
          if (asset.name == n)
            if (T* component = TemplateComponent<T>(asset)) return component;
    } else if constexpr (engine::JsonRecord<T>) {
      if (const AssetKeyValue* category = resDic[kSettingsCategory])
        for (const ResAsset& asset : category->values)
          if (asset.name == n)
            if (auto record = ReadSettings<T>(asset)) return record;
    } else {
      if (const AssetKeyValue* category = resDic[ShortTypeName<T>()])
        for (const ResAsset& asset : category->values)
          if (asset.name == n) return ObjectAs<T>(asset);
    }
    return nullptr;
  }
  template <class T>
  Loaded<T> Load() const {
    return Load<T>(ShortTypeName<T>());
  }

  // ---- creating entities ----
  template <class T>
    requires std::derived_from<T, engine::Component>
  T* CreateEntity(const std::string& n = {}, engine::SceneObject* parent = nullptr) const {
    const std::string& name = n.empty() ? ShortTypeName<T>() : n;
    const ResTemplate* found = FindTemplateOrLog(name);
    if (found == nullptr) return nullptr;
    engine::SceneObject* copy = found->BuildHeld(parent != nullptr ? parent->Layer() : 0);
    if (copy == nullptr) return nullptr;
    T* component = copy->GetComponent<T>();
    if (component == nullptr) {
      LogMissingComponent(name, ShortTypeName<T>());
      engine::SceneObject::DestroyImmediate(copy);
      return nullptr;
    }
    Place(copy, name, parent);
    return component;
  }
  // The same for any template named `n`; the clone itself is returned.
  engine::SceneObject* CreateEntity(const std::string& n, engine::SceneObject* parent) const;

  // The template named `name` in the catalogue, or null.
  const ResTemplate* FindTemplate(std::string_view name) const;
  // The template whose stored copy is `object`, or null (the pools clone from stored copies).
  const ResTemplate* TemplateOfPrototype(const engine::SceneObject* object) const;

  // ---- registering (at static initialisation, or at any time in tests) ----
  // Adds the template `name`, or replaces the builder of the template of that name.
  static void RegisterTemplate(std::string name, TemplateBuilder builder);
  static void UnregisterTemplate(const std::string& name);
  // Files the settings asset `name` (settings/<name>.json) holding a record of kind `kind`
  // (empty: the asset is named after its kind).
  static void RegisterSettings(std::string name, std::string kind = {});
  template <class T>
  static void RegisterSettings(std::string name = {}) {
    RegisterSettings(name.empty() ? ShortTypeName<T>() : std::move(name), ShortTypeName<T>());
  }
  // Files an asset of another kind under the category keyed by its kind's short name.
  template <class T>
  static void RegisterObject(std::string name, std::shared_ptr<T> object) {
    RegisterObject(ShortTypeName<T>(), std::move(name), std::any(std::move(object)));
  }
  static void RegisterObject(std::string category, std::string name, std::any object);

 private:
  static void Register(std::string_view category, ResAsset asset);
  static void MergeRegistered(ResManager& into);
  static void InstallEntitySingletonCloner();
  const ResTemplate* FindTemplateOrLog(const std::string& name) const;
  static void LogMissingComponent(const std::string& name, const std::string& component);
  static void Place(engine::SceneObject* copy, const std::string& name, engine::SceneObject* parent);

  template <class T>
  static T* TemplateComponent(const ResAsset& asset) {
    if (!asset.IsTemplate()) return nullptr;  // not a scene object
    engine::SceneObject* stored = asset.sceneTemplate->Prototype();
    return stored != nullptr ? stored->GetComponent<T>() : nullptr;
  }
  template <class T>
  static std::shared_ptr<T> ReadSettings(const ResAsset& asset) {
    if (asset.IsTemplate() || asset.SettingsKind() != ShortTypeName<T>()) return nullptr;
    auto record = std::make_shared<T>();
    if (SettingsAsset::Load(asset.name, *record) != SettingsAsset::Result::Loaded) return nullptr;
    return record;
  }
  template <class T>
  static std::shared_ptr<T> ObjectAs(const ResAsset& asset) {
    const auto* held = std::any_cast<std::shared_ptr<T>>(&asset.object);
    return held != nullptr ? *held : nullptr;
  }
};

}  // namespace NimboFramework
