#pragma once
// Short class names: the name of a class without its namespaces or template arguments
// ("NimboFramework::TimeManager" -> "TimeManager"). Singletons name their scene objects after
// their class, data managers their store keys after their record class, settings assets are
// looked up by it.
#include <string>
#include <typeinfo>

namespace NimboFramework {

std::string ShortTypeNameOf(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
  static const std::string name = ShortTypeNameOf(typeid(T));
  return name;
}

}  // namespace NimboFramework
