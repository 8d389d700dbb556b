#pragma once
// WebRequestManager: downloads images (the player's avatar).
//
// LoadTexture(url, successCall) starts a routine on the manager's object: an empty url does
// nothing; otherwise the image is fetched (a GET asking for an image), and on success decoded and
// handed to successCall. A failed download (a transport error, an HTTP error status, a body that
// is not an image) logs its error text through Debugger::Log and calls nothing. Every call makes
// its own download; nothing is cached.
//
// Decoding belongs to the renderer: it installs an ImageDecoder that turns the bytes into a
// texture (WebImage::textureId, owned by the caller from then on). Without one, the image is
// handed over as its bytes, once they are known to be a PNG or JPEG image.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "framework/core/AutoSingleton.h"

namespace NimboFramework {

struct WebImage {
  std::string bytes;        // the downloaded body
  std::string contentType;  // as the server said, e.g. "image/png"; may be empty
  uint32_t textureId = 0;   // set by the decoder; 0 without one
  int width = 0, height = 0;
};

class WebRequestManager : public AutoSingleton<WebRequestManager> {
 public:
  // Fills `image` (texture, size) from its bytes; false with a reason when they are not an image.
  using ImageDecoder = std::function<bool(WebImage& image, std::string& error)>;
  static void SetImageDecoder(ImageDecoder decoder);

  using SuccessCall = std::function<void(const WebImage& image)>;
  void LoadTexture(const std::string& url, SuccessCall successCall);

  static constexpr double kDownloadTimeoutSeconds = 30;

 private:
  engine::Routine Download(std::string url, SuccessCall successCall);
  static bool Decode(WebImage& image, std::string& error);
};

}  // namespace NimboFramework
