/*
 * Each constructor only forwards to ResManager's static registration, so defining a static object
 * of this class files the entry during start-up.
 */
#include "framework/res/TemplateRegistration.h"

#include "framework/res/ResManager.h"

namespace NimboFramework {

TemplateRegistration::TemplateRegistration(std::string name, TemplateBuilder builder) {
  ResManager::RegisterTemplate(std::move(name), std::move(builder));
}

TemplateRegistration::TemplateRegistration(Settings, std::string name, std::string kind) {
  ResManager::RegisterSettings(std::move(name), std::move(kind));
}

}  // namespace NimboFramework
