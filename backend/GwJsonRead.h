#pragma once
// GwJsonRead: reading members of the backend's answers without trusting their types.
//
// The answers are outside input: a member may be missing, null, or of another type than the
// protocol says. These readers never throw. The lenient ones (IntOr0, TextOrEmpty) give 0 or an
// empty text for a member that is missing or of the wrong type, which is what the run-only lists
// take; the strict one (ToInt) says whether the value really is an integer, for members that
// overwrite the saved player record.
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/JsonFwd.h"

namespace Gwnet {

class GwJsonRead {
 public:
  // An integer from a JSON integer, a number with an integral value, or a text holding a decimal
  // integer ("-5"), inside the 32-bit range; none otherwise.
  static std::optional<int> ToInt(const engine::Json& value);
  // The member `key` of `object` read with ToInt; 0 when missing or not an integer.
  static int IntOr0(const engine::Json& object, std::string_view key);
  // The member's text: a string as it is, null or missing as empty, anything else as its JSON text.
  static std::string TextOrEmpty(const engine::Json& object, std::string_view key);
  // A value as text: a string as it is, anything else as compact JSON text (a number: 12, -3).
  static std::string Text(const engine::Json& value);
  // The member `key` of `object`, nullptr when `object` is no object or has no such member.
  static const engine::Json* Member(const engine::Json& object, std::string_view key);
};

}  // namespace Gwnet
