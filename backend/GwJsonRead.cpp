/*
 * Reads JSON values whose type is not known beforehand: the type is tested first, then the range,
 * and only then is the value converted. Member does the lookup for IntOr0 and TextOrEmpty, which
 * hand what it finds to ToInt and Text. Nothing is stored between calls.
 */
#include "backend/GwJsonRead.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/json/Json.h"

namespace Gwnet {

std::optional<int> GwJsonRead::ToInt(const engine::Json& value) {
  constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      auto u = value.get<unsigned long long>();
      // Compared as unsigned, since a value above the signed 64-bit range would turn negative in a
      // long long.
      if (u > static_cast<unsigned long long>(kMax)) return std::nullopt;
      return static_cast<int>(u);
    }
    auto n = value.get<long long>();
    if (n < kMin || n > kMax) return std::nullopt;
    return static_cast<int>(n);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // The range test must precede the cast, which is undefined for a double outside int. 12.0
    // gives 12; 12.5 gives none.
    if (!std::isfinite(d) || d != std::floor(d) || d < kMin || d > kMax) return std::nullopt;
    return static_cast<int>(d);
  }
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be used up: "12a", " 12", "+5", an empty text and "2147483648" all give
    // none.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return n;
  }
  return std::nullopt;
}

const engine::Json* GwJsonRead::Member(const engine::Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(key));
  // Points into `object`, so it is valid only while that object lives unchanged.
  return it == object.end() ? nullptr : &*it;
}

int GwJsonRead::IntOr0(const engine::Json& object, std::string_view key) {
  const engine::Json* member = Member(object, key);
  return member ? ToInt(*member).value_or(0) : 0;
}

std::string GwJsonRead::Text(const engine::Json& value) {
  return value.is_string() ? value.get<std::string>() : engine::DumpJson(value);
}

std::string GwJsonRead::TextOrEmpty(const engine::Json& object, std::string_view key) {
  const engine::Json* member = Member(object, key);
  // Null is caught here because Text would turn it into the word "null".
  if (!member || member->is_null()) return {};
  return Text(*member);
}

}  // namespace Gwnet
