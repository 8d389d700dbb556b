#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace gwnet {

// The ranges of the protocol's values. Anything outside them is refused with ec 1.
namespace Range {
constexpr int64_t kMaxId = 9007199254740991;   // player and order ids: 2^53 - 1, exact in every JSON reader
constexpr int64_t kMaxCash = 1000000000;       // a balance or an amount, in fen (10 million yuan)
constexpr int64_t kMaxScore = 2147483647;      // a best score: the game counts in 32 bits
constexpr int64_t kMaxSmall = 2147483647;      // versions, tier ids, indexes
}  // namespace Range

// Typed access to the members of a request object; a missing or mistyped member, a number out
// of its range or a text with control characters is refused with ActionError(kBadRequest,
// "...") naming it.
class RequestMembers {
public:
  explicit RequestMembers(const nlohmann::ordered_json& object) : _object(object) {}

  int64_t Int(const char* key, int64_t min, int64_t max) const;
  std::optional<int64_t> OptionalInt(const char* key, int64_t min, int64_t max) const;
  std::string Text(const char* key, size_t maxBytes) const;
  bool Has(const char* key) const;

  // A member holding JSON text (the `info` of the player-data actions), parsed.
  nlohmann::ordered_json JsonText(const char* key) const;

  // The same checks for a value found elsewhere (inside `info`), named `name` in the refusal.
  static int64_t IntValue(const nlohmann::ordered_json& value, const std::string& name, int64_t min, int64_t max);
  static std::string TextValue(const nlohmann::ordered_json& value, const std::string& name, size_t maxBytes);

private:
  const nlohmann::ordered_json& _object;
};

}  // namespace gwnet
