/*
 * Fetches an image in a routine per call and hands it to the caller's function only after the
 * download and the decoding have both succeeded. The decoder is one shared function, consulted
 * when a download ends, so installing one also affects downloads already under way.
 */
#include "framework/time/WebRequestManager.h"

#include "engine/net/HttpAwait.h"
#include "framework/core/Debugger.h"

namespace NimboFramework {

namespace {

WebRequestManager::ImageDecoder& Decoder() {
  static WebRequestManager::ImageDecoder decoder;
  return decoder;
}

bool LooksLikeImage(const std::string& bytes) {
  static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
  static const std::string kJpeg("\xFF\xD8\xFF", 3);
  return bytes.starts_with(kPng) || bytes.starts_with(kJpeg);
}

}  // namespace

void WebRequestManager::SetImageDecoder(ImageDecoder decoder) { Decoder() = std::move(decoder); }

void WebRequestManager::LoadTexture(const std::string& url, SuccessCall successCall) {
  // 1. Nothing to fetch.
  if (url.empty()) return;
  StartRoutine(Download(url, std::move(successCall)));
}

// The parameters are taken by value because the routine outlives the call to LoadTexture;
// references could dangle across the wait.
engine::Routine WebRequestManager::Download(std::string url, SuccessCall successCall) {
  // 2. A GET asking for an image; wait for its end.
  engine::HttpRequest request;
  request.url = url;
  request.headers = {{"Accept", "image/*"}};
  request.maxRedirects = engine::HttpClient::kGetRedirects;
  request.timeoutSeconds = kDownloadTimeoutSeconds;
  engine::HttpResponse response = co_await engine::HttpSendAsync(std::move(request));
  // 3. A failure only logs its text.
  if (!response.ok) {
    Debugger::Log(response.error);
    co_return;
  }
  // 4. Decode, then hand it over.
  WebImage image;
  image.bytes = std::move(response.body);
  image.contentType = std::move(response.contentType);
  std::string error;
  if (!Decode(image, error)) {
    Debugger::Log(error + " (" + url + ")");
    co_return;
  }
  // The image lives in this routine, so a callback that needs it later must copy it.
  if (successCall) successCall(image);
}

bool WebRequestManager::Decode(WebImage& image, std::string& error) {
  // An installed decoder has the final word and the signature check is skipped; setting an empty
  // decoder brings that check back.
  if (Decoder()) return Decoder()(image, error);
  if (LooksLikeImage(image.bytes)) return true;
  error = "the downloaded body is not a PNG or JPEG image";
  return false;
}

}  // namespace NimboFramework
