#pragma once
// ShareConfig: one share entry: its id, the text and an image in Base64.
#include <cstdint>
#include <string>

namespace NimboFramework {

struct ShareConfig {
  int32_t id = 0;
  std::string text;
  std::string base64Img;

  template <class V>
  void VisitFields(V& v) {
    v("id", id);
    v("text", text);
    v("base64Img", base64Img);
  }
  bool operator==(const ShareConfig&) const = default;
};

}  // namespace NimboFramework
