/*
 * Builds the resource catalogue on first use, finds templates in it and clones entities from them.
 * Two stores work together: a registry of what code registered, and the live catalogue, read from
 * settings and then overlaid with that registry. Registration may come before or after the build,
 * because it goes into the registry and also into the catalogue once that exists.
 */
#include "framework/res/ResManager.h"

#include "engine/util/Log.h"
#include "framework/core/EntitySingleton.h"
#include "framework/core/SingletonRegistry.h"

namespace NimboFramework {

namespace {

ResManager* g_inst = nullptr;

// What the code registered, kept for the run: merged into the catalogue when it loads, and into
// the loaded catalogue when registered later.
AssetDictionary& Registered() {
  // Being built on first call, it is ready even for registrations that run during static
  // initialisation of other source files.
  static AssetDictionary registered;
  return registered;
}

}  // namespace

// ---- the record ---------------------------------------------------------------------------------

ResManager* ResManager::Instance() {
  if (g_inst != nullptr) return g_inst;
  // 1. The authored record, when there is one.
  auto* made = new ResManager();  // lives until the process ends
  // Loading into a separate object keeps a failed load from leaving partial data in `made`.
  ResManager loaded;
  if (SettingsAsset::Load(kResourceName, loaded) == SettingsAsset::Result::Loaded) *made = std::move(loaded);
  // 2. Templates come from code only: a name listed without a builder cannot be cloned.
  if (AssetKeyValue* templates = made->resDic[kTemplateCategory]) {
    for (const ResAsset& asset : templates->values)
      if (!asset.IsTemplate())
        engine::LogWarn("template '" + asset.name + "' is listed in settings/ResManager.json but has no "
                        "builder; register it beside its class with NIMBO_TEMPLATE");
    std::erase_if(templates->values, [](const ResAsset& asset) { return !asset.IsTemplate(); });
  }
  // 3. What the code registered.
  MergeRegistered(*made);
  // Published only once merged; a call to Instance() from the steps above would still find null
  // and start a second build.
  g_inst = made;
  // Clearing the pointer lets the next Instance() build anew, and the untouched registry is merged
  // in again.
  SingletonRegistry::AddReset([] {
    delete g_inst;
    g_inst = nullptr;
  });
  InstallEntitySingletonCloner();
  return g_inst;
}

// Code wins over settings: if the file lists "A" with kind "B" and code registered "A" without a
// kind, Put replaces the entry and SettingsKind becomes "A".
void ResManager::MergeRegistered(ResManager& into) {
  for (const AssetKeyValue& category : Registered().dic) {
    AssetKeyValue& target = into.resDic.Category(category.key);
    for (const ResAsset& asset : category.values) target.Put(asset);
  }
}

void ResManager::InstallEntitySingletonCloner() {
  // The cloner captures nothing and asks Instance() on each call, so it keeps working after a
  // reset. An unknown name gives null without an error in the log.
  EntitySingletonBase::SetTemplateCloner([](const std::string& name) -> engine::SceneObject* {
    const ResTemplate* found = Instance()->FindTemplate(name);
    return found != nullptr ? found->Clone(nullptr, name) : nullptr;
  });
}

// ---- look-ups -----------------------------------------------------------------------------------

const ResTemplate* ResManager::FindTemplate(std::string_view name) const {
  // The asset's shared_ptr owns the result; the pointer may dangle once the template is
  // unregistered or replaced.
  if (const AssetKeyValue* templates = resDic[kTemplateCategory])
    for (const ResAsset& asset : templates->values)
      if (asset.IsTemplate() && asset.name == name) return asset.sceneTemplate.get();
  return nullptr;
}

// Matches the object itself, not its name. On null, PoolManager copies the object by hand instead
// of using a builder.
const ResTemplate* ResManager::TemplateOfPrototype(const engine::SceneObject* object) const {
  if (object == nullptr) return nullptr;
  if (const AssetKeyValue* templates = resDic[kTemplateCategory])
    for (const ResAsset& asset : templates->values)
      if (asset.IsTemplate() && asset.sceneTemplate->IsPrototype(object)) return asset.sceneTemplate.get();
  return nullptr;
}

const ResTemplate* ResManager::FindTemplateOrLog(const std::string& name) const {
  const ResTemplate* found = FindTemplate(name);
  if (found == nullptr)
    engine::LogError("template '" + name + "' is not in the catalogue; register it beside its class with "
                     "NIMBO_TEMPLATE(" + name + ", builder)");
  return found;
}

void ResManager::LogMissingComponent(const std::string& name, const std::string& component) {
  engine::LogError("template '" + name + "' carries no " + component + " on its root; add the " + component +
                   " component in its builder");
}

// ---- creating entities --------------------------------------------------------------------------

void ResManager::Place(engine::SceneObject* copy, const std::string& name, engine::SceneObject* parent) {
  // Named before it is parented, because the copy wakes on landing and its components should
  // already see the final name.
  copy->SetName(name);
  copy->SetParent(parent, false);  // local placement kept; the copy wakes and enables here
}

engine::SceneObject* ResManager::CreateEntity(const std::string& n, engine::SceneObject* parent) const {
  const ResTemplate* found = FindTemplateOrLog(n);
  return found != nullptr ? found->Clone(parent, n) : nullptr;
}

// ---- registering --------------------------------------------------------------------------------

void ResManager::Register(std::string_view category, ResAsset asset) {
  // The registry takes a copy, so that the asset can still be moved into the live catalogue
  // afterwards. Testing `g_inst` rather than calling Instance() keeps a registration from
  // triggering the load.
  Registered().Category(category).Put(asset);
  if (g_inst != nullptr) g_inst->resDic.Category(category).Put(std::move(asset));
}

void ResManager::RegisterTemplate(std::string name, TemplateBuilder builder) {
  Register(kTemplateCategory, ResAsset::MakeTemplate(std::make_shared<ResTemplate>(std::move(name), std::move(builder))));
  // Installed here as well, so that entity singletons can be cloned from templates before anyone
  // has called Instance().
  InstallEntitySingletonCloner();
}

void ResManager::UnregisterTemplate(const std::string& name) {
  // Removed from both stores, since a template left in the registry would return with the next
  // build.
  if (AssetKeyValue* templates = Registered()[kTemplateCategory]) templates->Remove(name);
  if (g_inst != nullptr)
    if (AssetKeyValue* templates = g_inst->resDic[kTemplateCategory]) templates->Remove(name);
}

void ResManager::RegisterSettings(std::string name, std::string kind) {
  // A kind equal to the name is stored as empty, the form SettingsKind resolves back to the name.
  // The comparison has to come before both strings are moved away.
  if (kind == name) kind.clear();
  Register(kSettingsCategory, ResAsset::MakeSettings(std::move(name), std::move(kind)));
}

void ResManager::RegisterObject(std::string category, std::string name, std::any object) {
  Register(category, ResAsset::MakeObject(std::move(name), std::move(object)));
}

}  // namespace NimboFramework
