#include "BackendRoutes.h"

#include <chrono>
#include <memory>
#include <optional>

#include "GameBackend.h"
#include "HttpRoutes.h"
#include "PageOrigins.h"
#include "RequestLog.h"
#include "SqlDatabase.h"

namespace gwnet {

namespace {

// A request whose answer comes once its write is stored.
struct PendingWrite {
  std::chrono::steady_clock::time_point start;
  RequestLog::Entry entry;
  std::shared_ptr<const GameBackend::Call> call;
  std::string answer;
};

HttpAnswer Logged(RequestLog::Entry& entry, std::chrono::steady_clock::time_point start, std::string answer) {
  entry.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RequestLog::Write(entry);
  return HttpAnswer::Json(200, std::move(answer));
}

// One action: parsed once; a read answers on the event loop; a write runs on the store's
// writer, which answers it after its batch commits, or on a worker where the store takes
// writers side by side.
HttpAnswer Act(const GameBackend& backend, SqlDatabase& db, const HttpRequest& request) {
  const auto start = std::chrono::steady_clock::now();
  RequestLog::Entry entry;
  // 1. parse; refused before the action runs: answered here
  GameBackend::Parsed parsed = backend.Parse(request.Body(), entry);
  if (parsed.refusal) {
    return Logged(entry, start, std::move(*parsed.refusal));
  }
  // 2. an action that may only read tries here, and changes nothing when it would have to write
  if (!parsed.writes) {
    if (auto answer = backend.Run(*parsed.call, entry, false)) {
      return Logged(entry, start, std::move(*answer));
    }
  }
  auto pending = std::make_shared<PendingWrite>(PendingWrite{start, std::move(entry), std::move(parsed.call), {}});
  // 3. a write: straight to the writer, which also wakes the connection
  HttpAnswer later;
  if (db.HasWriter()) {
    later.handOver = [&backend, &db, pending](HttpReply reply) {
      db.HandToWriter(
          [&backend, pending](SqlConnection&) { pending->answer = *backend.Run(*pending->call, pending->entry, true); },
          [&backend, pending, reply](std::exception_ptr failure) {
            if (failure) {
              pending->answer = backend.StoreFailed(failure, pending->entry);
            }
            reply.Send(Logged(pending->entry, pending->start, std::move(pending->answer)));
          });
    };
    return later;
  }
  later.later = [&backend, pending] {
    return Logged(pending->entry, pending->start, *backend.Run(*pending->call, pending->entry, true));
  };
  return later;
}

}  // namespace

void AddBackendRoutes(HttpRoutes& routes, GameBackend& backend, SqlDatabase& db, const PageOrigins& origins) {
  // 1. the one action address, and the browsers' preflight for pages of other origins
  routes.Add("POST", "/", [&backend, &db, origins](const HttpRequest& request) {
    HttpAnswer answer = Act(backend, db, request);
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
