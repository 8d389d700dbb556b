#pragma once
// MD5 digest of a byte string, as 32 lowercase hex digits.
#include <string>
#include <string_view>

namespace engine {

std::string Md5Hex(std::string_view bytes);

}  // namespace engine
