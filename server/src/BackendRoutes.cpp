#include "BackendRoutes.h"

#include <chrono>
#include <optional>

#include "GameBackend.h"
#include "HttpRoutes.h"
#include "PageOrigins.h"
#include "RequestLog.h"
#include "SqlDatabase.h"

namespace gwnet {

namespace {

// One action: a read answers on the event loop, a write on a worker.
HttpAnswer Act(GameBackend& backend, const HttpRequest& request) {
  auto start = std::chrono::steady_clock::now();
  auto run = [&backend, start](const std::string& body, bool mayWait) -> std::optional<HttpAnswer> {
    RequestLog::Entry entry;
    auto answer = backend.Handle(body, entry, mayWait);
    if (!answer) {
      return std::nullopt;
    }
    entry.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RequestLog::Write(entry);
    return HttpAnswer::Json(200, std::move(*answer));
  };
  if (auto answer = run(request.Body(), false)) {
    return std::move(*answer);
  }
  HttpAnswer later;
  later.later = [run, body = request.Body()] { return *run(body, true); };
  return later;
}

}  // namespace

void AddBackendRoutes(HttpRoutes& routes, GameBackend& backend, SqlDatabase& db, const PageOrigins& origins) {
  // 1. the one action address, and the browsers' preflight for pages of other origins
  routes.Add("POST", "/", [&backend, origins](const HttpRequest& request) {
    HttpAnswer answer = Act(backend, request);
    origins.Stamp(request, answer);
    return answer;
  });
  routes.Add("OPTIONS", "/", [origins](const HttpRequest& request) { return origins.Preflight(request); });
  // 2. health: the store answers
  routes.Add("GET", "/healthz", [&db](const HttpRequest&) {
    bool ok = false;
    try {
      ok = db.Ping();
    } catch (const std::exception&) {
      ok = false;
    }
    return HttpAnswer::Json(ok ? 200 : 503, ok ? "{\"ok\":true}" : "{\"ok\":false}");
  });
}

}  // namespace gwnet
