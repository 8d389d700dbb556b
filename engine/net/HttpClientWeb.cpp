// The browser build's HttpClient: each exchange is one call of the browser's fetch(), with an
// AbortController for the time-out and for Cancel. The page answers back through
// nimbo_http_done, which queues the response; Poll() delivers it on the frame loop, as the desktop
// client does. The browser sends cross-origin requests only to a backend that allows the page's
// origin (gwnet-server's allowed page origin); a refusal arrives as a failed fetch (Connect).
//
// Sections
//   1. the page's side (fetch, abort)
//   2. the client: start, deliver, cancel, idle information
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Log.h"

// ---- 1. the page's side -----------------------------------------------------------------------

// Starts fetch(); the answer goes to _nimbo_http_done(id, status, body, bodyLength, headersJson,
// contentType, errorKind, error). errorKind: 0 none, 2 time-out, 3 connection (network or CORS).
EM_JS(void, nimbo_http_start, (double id, const char* method, const char* url, const char* headersJson,
                               const char* body, int bodyLength, double timeoutMs, int redirects), {
  const requests = Module.nimboHttp || (Module.nimboHttp = new Map());
  const controller = new AbortController();
  let timedOut = false;
  const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs) : 0;
  requests.set(id, controller);
  const init = {
    method: UTF8ToString(method),
    headers: JSON.parse(UTF8ToString(headersJson)),
    signal: controller.signal,
    redirect: redirects > 0 ? "follow" : "manual",
    cache: "no-store",
  };
  if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
  const done = (status, bytes, headers, type, kind, error) => {
    clearTimeout(timer);
    if (!requests.delete(id)) return;  // cancelled
    const bodyPtr = _malloc(Math.max(1, bytes.length));
    HEAPU8.set(bytes, bodyPtr);
    const texts = [JSON.stringify(headers), type, error];
    const ptrs = texts.map(t => { const n = lengthBytesUTF8(t) + 1; const p = _malloc(n); stringToUTF8(t, p, n); return p; });
    _nimbo_http_done(id, status, bodyPtr, bytes.length, ptrs[0], ptrs[1], kind, ptrs[2]);
    _free(bodyPtr);
    ptrs.forEach(p => _free(p));
  };
  fetch(UTF8ToString(url), init)
    .then(async response => {
      const bytes = new Uint8Array(await response.arrayBuffer());
      const headers = [];
      response.headers.forEach((value, name) => headers.push([name, value]));
      done(response.status, bytes, headers, response.headers.get("content-type") || "", 0,
           response.ok ? "" : "HTTP " + response.status + " " + response.statusText);
    })
    .catch(e => done(0, new Uint8Array(0), [], "", timedOut ? 2 : 3,
                     timedOut ? "the time-out ran out" : "the browser could not reach the address (" + e + ")"));
});

EM_JS(void, nimbo_http_abort, (double id), {
  const requests = Module.nimboHttp;
  const controller = requests && requests.get(id);
  if (!controller) return;
  requests.delete(id);
  controller.abort();
});

namespace engine {

// ---- 2. the client ----------------------------------------------------------------------------

struct HttpClient::Impl {
  struct Ready {
    HttpResponse response;
    HttpCallback callback;
  };
  struct Running {
    HttpCallback callback;
    double started = 0;
  };
  HttpRequestId nextId = 1;
  std::unordered_map<HttpRequestId, Running> running;
  std::deque<Ready> ready;
  bool polling = false;
};

HttpClient& HttpClient::Instance() {
  static HttpClient* instance = new HttpClient();
  return *instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback callback) {
  Impl& m = *impl_;
  // 1. Give the request its id; the browser takes only http and https addresses.
  const HttpRequestId id = m.nextId++;
  if (!request.url.starts_with("http://") && !request.url.starts_with("https://") && !request.url.starts_with("/")) {
    Impl::Ready r;
    r.response.id = id;
    r.response.errorKind = HttpError::BadRequest;
    r.response.error = "could not set up the request to " + request.url;
    r.callback = std::move(callback);
    m.ready.push_back(std::move(r));
    return id;
  }
  // 2. The headers as one JSON object for fetch.
  Json headers = Json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  // 3. Hand it to the page.
  m.running.emplace(id, Impl::Running{std::move(callback), emscripten_get_now()});
  nimbo_http_start(static_cast<double>(id), request.method.c_str(), request.url.c_str(), DumpJson(headers).c_str(),
                   request.body.data(), static_cast<int>(request.body.size()), request.timeoutSeconds * 1000.0,
                   request.maxRedirects);
  return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  Impl& m = *impl_;
  if (m.running.erase(id) > 0) {
    nimbo_http_abort(static_cast<double>(id));
    return true;
  }
  auto it = std::find_if(m.ready.begin(), m.ready.end(), [id](const Impl::Ready& r) { return r.response.id == id; });
  if (it == m.ready.end()) return false;
  m.ready.erase(it);
  return true;
}

void HttpClient::CancelAll() {
  Impl& m = *impl_;
  for (auto& [id, r] : m.running) nimbo_http_abort(static_cast<double>(id));
  m.running.clear();
  m.ready.clear();
}

void HttpClient::Poll() {
  Impl& m = *impl_;
  if (m.polling) return;
  m.polling = true;
  while (!m.ready.empty()) {
    Impl::Ready r = std::move(m.ready.front());
    m.ready.pop_front();
    if (r.callback) Deliver(r.callback, r.response);
  }
  m.polling = false;
}

bool HttpClient::HasActive() const { return !impl_->running.empty() || !impl_->ready.empty(); }
size_t HttpClient::ActiveCount() const { return impl_->running.size() + impl_->ready.size(); }

double HttpClient::SuggestedWaitSeconds() const {
  if (!impl_->ready.empty()) return 0;
  return impl_->running.empty() ? kNoWait : kMaxWaitWhileActive;
}

void HttpClient::Deliver(HttpRequestId id, int status, std::string body, const char* headersJson,
                         const char* contentType, int errorKind, const char* error) {
  Impl& m = *impl_;
  auto it = m.running.find(id);
  if (it == m.running.end()) return;  // cancelled
  Impl::Ready r;
  r.callback = std::move(it->second.callback);
  HttpResponse& response = r.response;
  response.id = id;
  response.status = status;
  response.body = std::move(body);
  response.contentType = contentType;
  response.seconds = (emscripten_get_now() - it->second.started) / 1000.0;
  if (std::optional<Json> list = ParseJson(headersJson); list && list->is_array())
    for (const Json& pair : *list)
      if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
        response.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
  response.errorKind = errorKind == 2 ? HttpError::Timeout : errorKind == 3 ? HttpError::Connect : HttpError::None;
  if (response.errorKind == HttpError::None && (status < 200 || status >= 300)) response.errorKind = HttpError::HttpStatus;
  response.ok = response.errorKind == HttpError::None;
  response.error = response.ok ? "" : error;
  m.running.erase(it);
  m.ready.push_back(std::move(r));
}

void HttpClient::WaitForActivity(double) {}  // the page cannot block; answers arrive between frames

}  // namespace engine

// The page's answer to one fetch: queued for the next Poll.
extern "C" EMSCRIPTEN_KEEPALIVE void nimbo_http_done(double id, int status, const char* body, int bodyLength,
                                                     const char* headersJson, const char* contentType, int errorKind,
                                                     const char* error) {
  engine::HttpClient::Instance().Deliver(static_cast<engine::HttpRequestId>(id), status, std::string(body, bodyLength),
                                         headersJson, contentType, errorKind, error);
}
