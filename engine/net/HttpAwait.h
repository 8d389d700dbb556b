#pragma once
// Awaiting an HTTP exchange inside a routine.
//
//   Routine Ask() {
//     HttpResponse r = co_await HttpPostAsync(url, body, {{"Content-Type", "application/json"}}, 10);
//     if (!r.ok) { ...r.error... }
//     HttpResponse t = co_await HttpGetAsync(timeUrl, 0);
//   }
//
// The request starts when the routine suspends; the routine goes on in the first frame after the
// answer was delivered by HttpClient::Poll(). A routine stopped while it waits cancels its request:
// the awaiter lives in the routine's frame and cancels on destruction, and the state the callback
// writes to is shared, so nothing touches freed memory.
#include "engine/routine/Coroutine.h"
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

class HttpAwaiter {
 public:
  explicit HttpAwaiter(HttpRequest request);
  HttpAwaiter(HttpAwaiter&&) noexcept = default;
  HttpAwaiter(const HttpAwaiter&) = delete;
  HttpAwaiter& operator=(const HttpAwaiter&) = delete;
  HttpAwaiter& operator=(HttpAwaiter&&) = delete;
  ~HttpAwaiter();  // cancels the request when it has not ended

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  HttpResponse await_resume();

  struct State;

 private:
  HttpRequest request_;
  std::shared_ptr<State> state_;
};

// POST of a raw body; follows no redirects. `timeoutSeconds` 0 means none.
HttpAwaiter HttpPostAsync(std::string url, std::string body, HttpHeaders headers,
                          double timeoutSeconds);
// GET; the response carries the answer's headers. Follows up to 5 redirects.
HttpAwaiter HttpGetAsync(std::string url, double timeoutSeconds);
// Any request (an image download: add "Accept: image/*").
HttpAwaiter HttpSendAsync(HttpRequest request);

}  // namespace engine
