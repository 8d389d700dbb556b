#pragma once
// The engine's JSON value type, declared only: include this where a Json is passed by reference.
// The full type is in engine/json/Json.h.
#include <nlohmann/json_fwd.hpp>

namespace engine {

// nlohmann's ordered_json: objects keep their member order (the backend protocol relies on it).
using Json = nlohmann::ordered_json;

}  // namespace engine
