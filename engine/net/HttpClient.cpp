#include "engine/net/HttpClient.h"

// Sections
//   1. helpers (header lines, error mapping)
//   2. one transfer
//   3. the client: start, poll, cancel, idle information
//
// http:// requests to an IP literal or localhost (the built-in backend) go over a plain socket of
// our own (PlainHttpExchange), so that a session that talks only to this machine never loads
// libcurl and its TLS libraries; everything else goes through curl, loaded with its first request.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include <poll.h>

#include "engine/net/CurlLibrary.h"
#include "engine/net/PlainHttpExchange.h"
#include "engine/util/Log.h"

#ifndef NIMBO_VERSION
#define NIMBO_VERSION "0"
#endif

namespace engine {

namespace {

// ---- 1. helpers -------------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// libcurl's functions; reached only once the client has loaded it (Impl::Start).
const CurlLibrary& Curl() { return *CurlLibrary::Load(); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                        s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

HttpError ErrorKindOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT: return HttpError::Connect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpError::Resolve;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::BadRequest;
    default: return HttpError::Other;
  }
}

// "ftp" of "ftp://host/file"; empty when the address names no scheme (curl takes it as http).
std::string SchemeOf(const std::string& url) {
  size_t end = url.find("://");
  if (end == std::string::npos || url.find_first_of("/?#") < end) return "";
  std::string scheme = url.substr(0, end);
  for (char& c : scheme) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return scheme;
}

long Milliseconds(double seconds) {
  return static_cast<long>(std::clamp(seconds, 0.0, 86400.0) * 1000.0 + 0.5);
}

// ---- 2. one transfer --------------------------------------------------------------------------

struct Transfer {
  HttpRequest request;  // owns the body bytes curl reads until the transfer ends
  HttpCallback callback;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string statusLine;  // "HTTP/1.1 404 Not Found" of the last answer
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;  // the body went past request.maxBodyBytes
  Clock::time_point started = Clock::now();

  ~Transfer() {
    if (easy) Curl().easy_cleanup(easy);
    if (headerList) Curl().slist_free_all(headerList);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t limit = t->request.maxBodyBytes;
  if (limit > 0 && t->response.body.size() + size * count > limit) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->response.body.append(data, size * count);
  return size * count;
}

// One header line per call. A status line starts a new answer (a redirect, or "100 Continue"),
// so the headers kept are those of the last answer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line = Trim(std::string_view(data, size * count));
  if (line.substr(0, 5) == "HTTP/") {
    t->statusLine = std::string(line);
    t->response.headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                     std::string(Trim(line.substr(colon + 1))));
  }
  return size * count;
}

// Sets every option of the transfer; false when curl refuses one.
bool Configure(Transfer& t) {
  CURL* e = t.easy;
  const HttpRequest& r = t.request;
  bool good = true;
  auto set = [&](CURLoption option, auto value) { good = good && Curl().easy_setopt(e, option, value) == CURLE_OK; };

  set(CURLOPT_URL, r.url.c_str());
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_PRIVATE, static_cast<void*>(&t));
  set(CURLOPT_ERRORBUFFER, t.errorBuffer);
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  set(CURLOPT_HEADERFUNCTION, &OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&t));
  set(CURLOPT_USERAGENT, "NimboBlocks/" NIMBO_VERSION);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode; the body arrives decoded
  if (r.timeoutSeconds > 0) set(CURLOPT_TIMEOUT_MS, Milliseconds(r.timeoutSeconds));
  if (r.connectTimeoutSeconds > 0) set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds));
  if (r.maxBodyBytes > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
  if (r.maxRedirects > 0) {
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  }

  if (r.method == "POST") {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, r.body.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else if (r.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (r.method != "GET") {
    set(CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (!r.body.empty()) {
      set(CURLOPT_POSTFIELDS, r.body.data());
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
  }

  // An empty "Expect:" stops curl from waiting for "100 Continue" before a large body.
  t.headerList = Curl().slist_append(t.headerList, "Expect:");
  for (const auto& [name, value] : r.headers) {
    // "Name;" is curl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    if (Curl().slist_append(t.headerList, line.c_str()) == nullptr) good = false;
  }
  set(CURLOPT_HTTPHEADER, t.headerList);
  return good;
}

// Fills in the outcome of a transfer that curl reports as done.
void Conclude(Transfer& t, CURLcode result) {
  HttpResponse& r = t.response;
  long status = 0;
  Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  char* type = nullptr;
  if (Curl().easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;
  r.seconds = std::chrono::duration<double>(Clock::now() - t.started).count();

  if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    r.ok = false;
    r.errorKind = HttpError::TooLarge;
    r.body.clear();
    r.error = "the answer is larger than " + std::to_string(t.request.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    r.ok = false;
    r.errorKind = ErrorKindOf(result);
    r.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(Curl().easy_strerror(result));
  } else if (status < 200 || status >= 300) {
    r.ok = false;
    r.errorKind = HttpError::HttpStatus;
    r.error = t.statusLine.empty() ? "HTTP status " + std::to_string(status) : t.statusLine;
  } else {
    r.ok = true;
    r.errorKind = HttpError::None;
    r.error.clear();
  }
}

}  // namespace


// ---- 3. the client ----------------------------------------------------------------------------

struct HttpClient::Impl {
  struct Ready {
    HttpResponse response;
    HttpCallback callback;
  };

  CURLM* multi = nullptr;  // made with the first request, when libcurl is loaded
  bool started = false;
  HttpRequestId nextId = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> running;  // on curl
  struct Plain {
    std::unique_ptr<PlainHttpExchange> exchange;
    HttpCallback callback;
  };
  std::map<HttpRequestId, Plain> plain;  // on our own sockets, in the order they were sent
  bool directLoopback = true;
  std::deque<Ready> ready;  // ended (or never started), waiting for the next Poll to deliver
  bool polling = false;

  // The first request loads libcurl and makes the multi handle; false when that failed.
  bool Start() {
    if (started) return multi != nullptr;
    started = true;
    if (!CurlLibrary::Load()) return false;
    multi = Curl().multi_init();
    if (!multi) {
      LogError("http: curl_multi_init failed; every request will fail");
      return false;
    }
    // At most this many connections to one host; further requests wait for one to be free. A
    // server that spends a thread per open connection (the game's own backend does) is never
    // asked for more than this by one game.
    Curl().multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(kMaxHostConnections));
    return true;
  }

  void FailAtOnce(HttpRequestId id, HttpCallback callback, std::string error) {
    Ready r;
    r.response.id = id;
    r.response.errorKind = HttpError::BadRequest;
    r.response.error = std::move(error);
    r.callback = std::move(callback);
    ready.push_back(std::move(r));
  }

  // Hands a request to curl; a refusal is reported through the callback.
  void StartCurl(HttpRequestId id, HttpRequest request, HttpCallback callback) {
    if (!Start()) {
      FailAtOnce(id, std::move(callback), "the HTTP client could not start curl");
      return;
    }
    // The transfer owns the request (and so its body) until it ends.
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->callback = std::move(callback);
    t->response.id = id;
    t->easy = Curl().easy_init();
    if (!t->easy || !Configure(*t)) {
      FailAtOnce(id, std::move(t->callback), "could not set up the request to " + t->request.url);
      return;
    }
    if (Curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
      FailAtOnce(id, std::move(t->callback), "curl refused the request to " + t->request.url);
      return;
    }
    running.emplace(id, std::move(t));
  }

  // Starts the waiting plain exchanges while their host has a free connection, moves every
  // started one along, and collects those that ended (or hand over to curl at a redirect).
  void PumpPlain() {
    std::map<std::string, int> open;
    for (auto& [id, p] : plain) {
      if (p.exchange->Started() && !p.exchange->Done()) ++open[p.exchange->HostKey()];
    }
    for (auto it = plain.begin(); it != plain.end();) {
      PlainHttpExchange& x = *it->second.exchange;
      if (!x.Started() && open[x.HostKey()] < kMaxHostConnections) {
        ++open[x.HostKey()];
        x.Start();
      }
      if (!x.Done()) x.Step();
      if (!x.Done()) {
        ++it;
        continue;
      }
      HttpRequestId id = it->first;
      Plain ended = std::move(it->second);
      it = plain.erase(it);
      if (!ended.exchange->HandOverUrl().empty()) {
        StartCurl(id, ended.exchange->RemainingRequest(), std::move(ended.callback));
        continue;
      }
      ended.exchange->Response().id = id;
      ready.push_back(Ready{std::move(ended.exchange->Response()), std::move(ended.callback)});
    }
  }

  void Finish(CURL* easy, CURLcode result) {
    void* priv = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
    auto* t = static_cast<Transfer*>(priv);
    Curl().multi_remove_handle(multi, easy);
    if (!t) return;
    auto it = running.find(t->response.id);
    if (it == running.end()) return;
    Conclude(*t, result);
    ready.push_back(Ready{std::move(t->response), std::move(t->callback)});
    running.erase(it);
  }
};

HttpClient& HttpClient::Instance() {
  // Never destroyed: routines and callbacks may still cancel requests while the program exits.
  static HttpClient* instance = new HttpClient();
  return *instance;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
  CancelAll();
  if (impl_->multi) Curl().multi_cleanup(impl_->multi);
}

void HttpClient::SetDirectLoopback(bool enabled) { impl_->directLoopback = enabled;
}

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback callback) {
  Impl& m = *impl_;
  // 1. Give the request its id.
  HttpRequestId id = m.nextId++;
  // 2. Refuse a scheme neither transport speaks.
  std::string scheme = SchemeOf(request.url);
  if (!scheme.empty() && scheme != "http" && scheme != "https") {
    m.FailAtOnce(id, std::move(callback), "Protocol \"" + scheme + "\" not supported: use an http:// or https:// address");
    return id;
  }
  // 3. An address on this machine over plain http goes on our own socket; the rest to curl.
  PlainHttpUrl url;
  PlainRoute route = m.directLoopback ? PlainHttpExchange::Route(request.url, url) : PlainRoute::Other;
  if (route == PlainRoute::Malformed) {
    m.FailAtOnce(id, std::move(callback), "URL using bad/illegal format: " + request.url + "; check the address");
    return id;
  }
  if (route == PlainRoute::Other) {
    m.StartCurl(id, std::move(request), std::move(callback));
    return id;
  }
  auto exchange = std::make_unique<PlainHttpExchange>(std::move(request), std::move(url), Clock::now());
  m.plain.emplace(id, Impl::Plain{std::move(exchange), std::move(callback)});
  m.PumpPlain();  // connects at once when a connection is free; delivers nothing
  return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
  Impl& m = *impl_;
  if (m.plain.erase(id) > 0) return true;
  if (auto it = m.running.find(id); it != m.running.end()) {
    Curl().multi_remove_handle(m.multi, it->second->easy);
    m.running.erase(it);
    return true;
  }
  auto it = std::find_if(m.ready.begin(), m.ready.end(),
                         [id](const Impl::Ready& r) { return r.response.id == id; });
  if (it == m.ready.end()) return false;
  m.ready.erase(it);
  return true;
}

void HttpClient::CancelAll() {
  Impl& m = *impl_;
  for (auto& [id, t] : m.running) Curl().multi_remove_handle(m.multi, t->easy);
  m.running.clear();
  m.plain.clear();
  m.ready.clear();
}

void HttpClient::Poll() {
  Impl& m = *impl_;
  if (m.polling) return;
  m.polling = true;
  // 1. Move our own exchanges along, then let curl move its transfers, without blocking.
  m.PumpPlain();
  if (m.multi && !m.running.empty()) {
    int stillRunning = 0;
    Curl().multi_perform(m.multi, &stillRunning);
    // 2. Collect the transfers that ended.
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(m.multi, &left)) {
      if (msg->msg == CURLMSG_DONE) m.Finish(msg->easy_handle, msg->data.result);
    }
  }
  // 3. Deliver, one at a time: a callback may start or cancel requests, including queued ones.
  while (!m.ready.empty()) {
    Impl::Ready r = std::move(m.ready.front());
    m.ready.pop_front();
    if (r.callback) Deliver(r.callback, r.response);
  }
  m.polling = false;
}

bool HttpClient::HasActive() const {
  return !impl_->running.empty() || !impl_->plain.empty() || !impl_->ready.empty();
}

size_t HttpClient::ActiveCount() const { return impl_->running.size() + impl_->plain.size() + impl_->ready.size(); }

double HttpClient::SuggestedWaitSeconds() const {
  const Impl& m = *impl_;
  if (!m.ready.empty()) return 0;
  double wait = kNoWait;
  // Our own exchanges: until the nearest time-out, at most the usual while something runs.
  Clock::time_point now = Clock::now();
  for (const auto& [id, p] : m.plain) {
    double left = std::chrono::duration<double>(p.exchange->Deadline() - now).count();
    wait = std::min({wait, kMaxWaitWhileActive, std::max(left, 0.0)});
  }
  if (m.running.empty() || !m.multi) return wait;
  long ms = -1;
  if (Curl().multi_timeout(m.multi, &ms) != CURLM_OK || ms < 0) return std::min(wait, kMaxWaitWhileActive);
  return std::min({wait, static_cast<double>(ms) / 1000.0, kMaxWaitWhileActive});
}

void HttpClient::WaitForActivity(double maxSeconds) {
  Impl& m = *impl_;
  if (!m.ready.empty() || (m.running.empty() && m.plain.empty()) || maxSeconds <= 0) return;
  // 1. Not past the nearest time-out of our own exchanges; the sockets they wait on.
  double seconds = std::min(maxSeconds, 10.0);
  Clock::time_point now = Clock::now();
  std::vector<pollfd> fds;
  for (const auto& [id, p] : m.plain) {
    seconds = std::min(seconds, std::max(std::chrono::duration<double>(p.exchange->Deadline() - now).count(), 0.0));
    if (p.exchange->Fd() >= 0) fds.push_back(pollfd{p.exchange->Fd(), p.exchange->Events(), 0});
  }
  int ms = static_cast<int>(std::ceil(seconds * 1000.0));
  // 2. Curl waits on its sockets and ours together; without curl transfers, poll() does.
  if (m.multi && !m.running.empty()) {
    std::vector<curl_waitfd> extra;
    for (const pollfd& p : fds) extra.push_back(curl_waitfd{p.fd, static_cast<short>(p.events == POLLIN ? CURL_WAIT_POLLIN : CURL_WAIT_POLLOUT), 0});
    Curl().multi_poll(m.multi, extra.data(), static_cast<unsigned>(extra.size()), ms, nullptr);
  } else if (!fds.empty()) {
    poll(fds.data(), fds.size(), ms);
  }
}

}  // namespace engine
