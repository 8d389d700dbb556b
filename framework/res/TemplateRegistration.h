#pragma once
// TemplateRegistration: files a template (or a settings asset) in the resource catalogue while
// the program starts, from the .cpp file of the class it carries, so that a screen's behaviour
// and its layout are read together.
//
//   // BeginPopup.cpp
//   static void BuildBeginPopup(engine::SceneObject& root) { ... root.AddComponent<BeginPopup>(); }
//   NIMBO_TEMPLATE(BeginPopup, BuildBeginPopup);
//
//   // TutorialConfig.cpp: settings/TutorialConfig.json holds a TutorialConfig
//   NIMBO_SETTINGS(TutorialConfig);
//
// Put the line in a .cpp file that the program links anyway (the class's own): a file of a
// static library that nothing else refers to is left out by the linker, registration included.
#include <string>

#include "framework/res/ResTemplate.h"

namespace NimboFramework {

class TemplateRegistration {
 public:
  TemplateRegistration(std::string name, TemplateBuilder builder);
  // A settings asset `name` holding a record of kind `kind` (empty: named after its kind).
  struct Settings {};
  TemplateRegistration(Settings, std::string name, std::string kind = {});
};

}  // namespace NimboFramework

#define NIMBO_REGISTRATION_CONCAT2(a, b) a##b
#define NIMBO_REGISTRATION_CONCAT(a, b) NIMBO_REGISTRATION_CONCAT2(a, b)

// Registers the template named after `Name` (an identifier, usually the class it carries).
#define NIMBO_TEMPLATE(Name, builder)                                                          \
  static const ::NimboFramework::TemplateRegistration NIMBO_REGISTRATION_CONCAT(              \
      nimboTemplate_##Name##_, __LINE__)(#Name, builder)

// Registers the settings asset named after the record kind `Name`.
#define NIMBO_SETTINGS(Name)                                                                   \
  static const ::NimboFramework::TemplateRegistration NIMBO_REGISTRATION_CONCAT(              \
      nimboSettings_##Name##_, __LINE__)(::NimboFramework::TemplateRegistration::Settings{}, #Name)
