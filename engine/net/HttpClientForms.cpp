/*
 * Builds an HttpRequest for each short form and passes it to Send, which each transport supplies
 * for itself. On the way back, Deliver runs a callback with its response and stops whatever the
 * callback throws. Header looks a name up in the headers the transport stored.
 */
#include "engine/net/HttpClient.h"

#include "engine/util/Log.h"

// The request forms built on Send, the response's header look-up and the delivery of a completion: the same for the desktop
// transport (HttpClient.cpp, curl) and the browser's (HttpClientWeb.cpp, fetch).

namespace engine {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A to Z are folded, so the locale plays no part and other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

// An exception leaving here would end the caller's Poll early; the browser's Poll would then keep
// its polling flag set and return at once from then on.
void HttpClient::Deliver(const HttpCallback& callback, const HttpResponse& response) {
  try {
    callback(response);
  } catch (const std::exception& e) {
    LogError(std::string("http: a completion callback threw: ") + e.what() + "; catch it in the callback");
  } catch (...) {
    LogError("http: a completion callback threw; catch it in the callback");
  }
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  // The first match in arrival order wins: of two Set-Cookie headers only the first is returned,
  // so walk headers for the rest.
  for (const auto& [n, v] : headers) {
    if (EqualsIgnoreCase(n, name)) return v;
  }
  return std::nullopt;
}

HttpRequestId HttpClient::Post(const std::string& url, std::string body, HttpHeaders headers,
                               double timeoutSeconds, HttpCallback callback) {
  // maxRedirects keeps its default of 0, so a 3xx answer comes back as it is.
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  r.body = std::move(body);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(callback));
}

HttpRequestId HttpClient::Get(const std::string& url, double timeoutSeconds, HttpCallback callback) {
  HttpRequest r;
  r.url = url;
  r.timeoutSeconds = timeoutSeconds;
  r.maxRedirects = kGetRedirects;
  return Send(std::move(r), std::move(callback));
}

HttpRequestId HttpClient::GetBytes(const std::string& url, double timeoutSeconds,
                                   HttpCallback callback) {
  return Get(url, timeoutSeconds, std::move(callback));
}

HttpRequestId HttpClient::DownloadImage(const std::string& url, double timeoutSeconds,
                                        HttpCallback callback) {
  HttpRequest r;
  r.url = url;
  r.timeoutSeconds = timeoutSeconds;
  r.maxRedirects = kGetRedirects;
  r.headers = {{"Accept", "image/*"}};
  return Send(std::move(r), std::move(callback));
}

}  // namespace engine
