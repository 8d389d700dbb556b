/*
 * Turns HttpClient's callback into something a routine can co_await. The free functions wrap a
 * request in an awaiter; await_suspend() sends it and parks the routine until the callback has set
 * the done flag, and await_resume() hands out the response. Callback, wake-up condition and
 * awaiter share one State.
 */
#include "engine/net/HttpAwait.h"

#include "engine/routine/Routine.h"

namespace engine {

struct HttpAwaiter::State {
  HttpRequestId id = 0;
  bool done = false;
  HttpResponse response;
};

HttpAwaiter::HttpAwaiter(HttpRequest request)
    : request_(std::move(request)), state_(std::make_shared<State>()) {}

HttpAwaiter::~HttpAwaiter() {
  // A moved-from awaiter has no state, and id 0 means never sent, since HttpClient counts from 1.
  if (state_ && state_->id != 0 && !state_->done) HttpClient::Instance().Cancel(state_->id);
}

void HttpAwaiter::await_suspend(std::coroutine_handle<> h) {
  // 1. Start the request; the callback only writes to the shared state.
  std::shared_ptr<State> state = state_;
  // Send() leaves delivery to Poll(), even for a refused request, so the id is stored before the
  // callback can run.
  state->id = HttpClient::Instance().Send(std::move(request_), [state](const HttpResponse& r) {
    state->response = r;
    state->done = true;
  });
  // 2. Wait until the answer (or the failure) was delivered.
  RoutineScheduler::SuspendUntil(h, [state] { return state->done; });
}

HttpResponse HttpAwaiter::await_resume() { return std::move(state_->response); }

HttpAwaiter HttpPostAsync(std::string url, std::string body, HttpHeaders headers,
                          double timeoutSeconds) {
  HttpRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return HttpAwaiter(std::move(r));
}

HttpAwaiter HttpGetAsync(std::string url, double timeoutSeconds) {
  HttpRequest r;
  r.url = std::move(url);
  r.timeoutSeconds = timeoutSeconds;
  r.maxRedirects = HttpClient::kGetRedirects;
  return HttpAwaiter(std::move(r));
}

HttpAwaiter HttpSendAsync(HttpRequest request) { return HttpAwaiter(std::move(request)); }

}  // namespace engine
