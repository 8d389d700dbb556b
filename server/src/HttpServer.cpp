#include "HttpServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <ctime>

#include "GameBackend.h"
#include "HttpDate.h"
#include "RequestLog.h"
#include "SqlDatabase.h"

namespace gwnet {

namespace {
constexpr const char* kJson = "application/json;charset=utf-8";
}

HttpServer::HttpServer(GameBackend& backend, SqlDatabase& db, size_t maxBodyBytes, size_t threads)
    : _server(std::make_unique<httplib::Server>()) {
  httplib::Server& server = *_server;
  // 1. transport: no Nagle delay, long keep-alive, a worker per connection up to `threads`
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(100000);
  server.set_payload_max_length(maxBodyBytes);
  server.set_read_timeout(10, 0);
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // SO_REUSEADDR only: a second server on a port in use fails instead of sharing it
  server.set_socket_options([this](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    _listenSocket = socket;
  });

  // 2. the one action address
  server.Post("/", [&backend](const httplib::Request& request, httplib::Response& response) {
    auto start = std::chrono::steady_clock::now();
    RequestLog::Entry entry;
    response.set_content(backend.Handle(request.body, entry), kJson);
    entry.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RequestLog::Write(entry);
  });

  // 3. health: the store answers
  server.Get("/healthz", [&db](const httplib::Request&, httplib::Response& response) {
    bool ok = false;
    try {
      ok = db.Ping();
    } catch (const std::exception&) {
      ok = false;
    }
    response.status = ok ? 200 : 503;
    response.set_content(ok ? "{\"ok\":true}" : "{\"ok\":false}", kJson);
  });

  // 4. every answer carries the server's clock, which the game's time service reads
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
    response.set_header("Date", HttpDate(std::time(nullptr)));
  });

  // 5. errors of the transport itself still answer JSON
  server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    std::string status;
    if (response.status == 413) {
      status = "the request body is too large";
    } else if (response.status == 404) {
      status = "no such address; post actions to /";
    } else {
      status = "HTTP error " + std::to_string(response.status);
    }
    RequestLog::Write("http status=" + std::to_string(response.status) + " path=" + RequestLog::Sanitize(request.path));
    response.set_content("{\"ec\":1,\"status\":\"" + status + "\"}", kJson);
  });
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) {
  int bound = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
  // the library listens with a backlog of 5, too short for a burst of new connections
  if (bound > 0 && _listenSocket >= 0) {
    ::listen(_listenSocket, SOMAXCONN);
  }
  return bound;
}

bool HttpServer::Run() { return _server->listen_after_bind(); }

bool HttpServer::Running() const { return _server->is_running(); }

void HttpServer::Stop() { _server->stop(); }

}  // namespace gwnet
