#pragma once
// HttpClient: HTTP exchanges driven by the frame loop. http:// to an IP literal or localhost (the
// built-in backend) goes over plain non-blocking sockets of our own (PlainHttpExchange); the rest
// (https, host names) over libcurl's multi interface, loaded with the first such request
// (CurlLibrary); without libcurl those requests fail at once.
//
//   auto& http = HttpClient::Instance();
//   http.Post(url, body, {{"Content-Type", "application/json;charset=utf-8"}}, 10,
//             [](const HttpResponse& r) { if (!r.ok) Log(r.error); });
//   http.Get(url, 0, [](const HttpResponse& r) { auto date = r.Header("date"); });
//   ... once per frame: http.Poll();
//
// Sections
//   1. response value
//   2. request value
//   3. the client
//
// No threads of our own: Poll() moves every transfer along without blocking and calls
// the completion callbacks of the finished ones, on the calling (frame-loop) thread. A callback
// is never called from inside Post/Get/Send, only from Poll(), exactly once per request unless
// the request was cancelled first. Nothing here throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;  // name, value; in order
using HttpRequestId = uint64_t;                                        // 0 is "none"

// ---- 1. response value ------------------------------------------------------------------------

enum class HttpError {
  None,        // completed with a 2xx status
  HttpStatus,  // completed, but the status is not 2xx (the body is kept)
  Timeout,     // the time-out (or the connect time-out) ran out
  Connect,     // the host refused or could not be reached
  Resolve,     // the host name did not resolve
  BadRequest,  // the request could not be started (malformed address, curl refused an option)
  TooLarge,    // the answer's body is longer than the request's maxBodyBytes
  Other,       // any other transport failure (TLS, a broken connection, ...)
};

struct HttpResponse {
  HttpRequestId id = 0;
  bool ok = false;                // transport succeeded and the status is 2xx
  long status = 0;                // HTTP status code; 0 when no answer arrived
  std::string body;               // the answer's bytes, as received
  HttpHeaders headers;            // of the last answer (after redirects), in arrival order
  std::string contentType;        // "image/png", ... ; empty when the server sent none
  HttpError errorKind = HttpError::None;
  std::string error;              // empty when ok; curl's message, or "HTTP/1.1 404 Not Found"
  double seconds = 0;             // wall time of the exchange

  // Value of the first header named `name` (ASCII case-insensitive); empty optional when the
  // answer has no such header (an empty value is an empty string).
  std::optional<std::string> Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// ---- 2. request value -------------------------------------------------------------------------

struct HttpRequest {
  std::string method = "GET";     // "GET", "POST", "HEAD", "PUT", "DELETE"
  std::string url;
  std::string body;               // raw bytes, sent as is (POST/PUT)
  HttpHeaders headers;
  double timeoutSeconds = 0;      // whole exchange; 0 means no time-out
  double connectTimeoutSeconds = 10;
  int maxRedirects = 0;           // 0 follows none (the 3xx answer itself is returned)
  size_t maxBodyBytes = 0;        // a longer answer body ends the exchange (TooLarge); 0: no limit
};

// ---- 3. the client ----------------------------------------------------------------------------

class HttpClient {
 public:
  static HttpClient& Instance();

  // Starts a request; the callback runs from a later Poll(). Returns the request's id.
  HttpRequestId Send(HttpRequest request, HttpCallback callback);

  // POST of a raw body; follows no redirects.
  HttpRequestId Post(const std::string& url, std::string body, HttpHeaders headers,
                     double timeoutSeconds, HttpCallback callback);
  // GET; the response carries the answer's headers. Follows up to 5 redirects.
  HttpRequestId Get(const std::string& url, double timeoutSeconds, HttpCallback callback);
  // GET of a binary body (the body is the bytes; `contentType` says what they are). Follows up to
  // 5 redirects.
  HttpRequestId GetBytes(const std::string& url, double timeoutSeconds, HttpCallback callback);
  // GetBytes asking for an image ("Accept: image/*"). Decoding is the caller's.
  HttpRequestId DownloadImage(const std::string& url, double timeoutSeconds,
                              HttpCallback callback);

  // Drops a running or finished-but-undelivered request: its callback is never called.
  // Returns false when the id is unknown (already delivered, cancelled, or never started).
  bool Cancel(HttpRequestId id);
  void CancelAll();

#ifndef __EMSCRIPTEN__
  // On (the default): http:// to an IP literal or localhost skips curl. Off: every request goes
  // through curl (tests compare the two transports).
  void SetDirectLoopback(bool enabled);
#endif

  // Called once per frame by the frame loop: moves the transfers along without blocking and
  // calls the callbacks of those that ended. A Poll() from inside a callback does nothing.
  void Poll();

  // Idle information for the frame loop.
  bool HasActive() const;            // a request is running or waits for delivery
  size_t ActiveCount() const;
  // Seconds until curl wants Poll() again: 0 when a callback waits for delivery, at most 0.05
  // while transfers run, kNoWait when nothing runs.
  double SuggestedWaitSeconds() const;
  // Blocks until curl sees activity on a transfer's socket or `maxSeconds` pass (headless runs
  // and tests may sleep here instead of a fixed sleep). Returns at once when nothing runs.
  void WaitForActivity(double maxSeconds);

  static constexpr double kNoWait = 1e9;
  static constexpr double kMaxWaitWhileActive = 0.05;
  static constexpr int kGetRedirects = 5;
  static constexpr int kMaxHostConnections = 4;

#ifdef __EMSCRIPTEN__
  // The browser build: the page's answer to one fetch, queued for the next Poll().
  void Deliver(HttpRequestId id, int status, std::string body, const char* headersJson, const char* contentType,
               int errorKind, const char* error);
#endif

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  HttpClient();
  ~HttpClient();
  // Runs one completion callback; what it throws is logged, never passed to the frame loop.
  static void Deliver(const HttpCallback& callback, const HttpResponse& response);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
