#pragma once
// GwServer: one backend profile of the server settings: the application it serves, the address
// every request is posted to, and the two keys of the payload scrambling stage.
#include <cstdint>
#include <string>

namespace Gwnet {

struct GwServer {
  std::string package;     // application identifier this profile serves ("com.nimbo.blocks")
  std::string url;         // absolute address of the backend's one POST endpoint
  int32_t encryptKey = 0;  // key of the request scrambler
  int32_t decryptKey = 0;  // key of the answer unscrambler

  template <class V>
  void VisitFields(V& v) {
    v("package", package);
    v("url", url);
    v("encryptKey", encryptKey);
    v("decryptKey", decryptKey);
  }
};

}  // namespace Gwnet
