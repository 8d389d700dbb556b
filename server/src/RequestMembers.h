#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace gwnet {

// Typed access to the members of a request object; a missing or mistyped member is refused
// with ActionError(kBadRequest, "...") naming it.
class RequestMembers {
public:
  explicit RequestMembers(const nlohmann::ordered_json& object) : _object(object) {}

  int64_t Int(const char* key) const;
  std::optional<int64_t> OptionalInt(const char* key) const;
  std::string Text(const char* key, size_t maxBytes) const;
  bool Has(const char* key) const;

  // A member holding JSON text (the `info` of the player-data actions), parsed.
  nlohmann::ordered_json JsonText(const char* key) const;

private:
  const nlohmann::ordered_json& _object;
};

}  // namespace gwnet
