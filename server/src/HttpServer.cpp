#include "HttpServer.h"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "RequestLog.h"

namespace gwnet {

namespace {

using Phase = ConnectionWatch::Phase;
constexpr auto kHousekeepingPeriod = std::chrono::milliseconds(250);

std::string TransportError(const std::string& status) { return "{\"ec\":1,\"status\":\"" + status + "\"}"; }

}  // namespace

// The state of a connection's current request, from its request line to its answer. One per
// connection (a connection carries one request at a time), made when the connection opens.
struct HttpServer::Exchange {
  explicit Exchange(ConnectionWatch::Connection* watched) : watched(watched) {}
  ConnectionWatch::Connection* watched;
  bool headersSeen = false;
  bool answered = false;  // answered, or refused before its body was read (too large)
  bool handedOver = false;  // sleeping until its reply comes, or its reply is not sent yet
  std::string body;
  std::optional<HttpAnswer> reply;  // from the thread that took it over, to be sent on the loop
  std::vector<std::pair<std::string, std::string>> replyHeaders;  // added to the reply
};

class HttpServer::Callbacks {
public:
  static void Connection(void* cls, MHD_Connection* connection, void** socketContext,
                         MHD_ConnectionNotificationCode code) {
    auto* server = static_cast<HttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      *socketContext = new Exchange(server->_watch.Open(info->connect_fd));
    } else if (auto* exchange = static_cast<Exchange*>(*socketContext)) {
      if (exchange->handedOver) {
        server->EndHandOver();  // closed by its client before its reply went out
      }
      server->_watch.Close(exchange->watched);  // before the library closes the socket
      delete exchange;
      *socketContext = nullptr;
    }
  }

  // The request line is in: the headers' clock starts. The exchange becomes the request's context.
  static void* RequestLine(void*, const char*, MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* exchange = info ? static_cast<Exchange*>(info->socket_context) : nullptr;
    if (exchange) {
      exchange->headersSeen = false;
      exchange->answered = false;
      exchange->body.clear();
      ConnectionWatch::Enter(exchange->watched, Phase::Headers);
    }
    return exchange;
  }

  static void Completed(void*, MHD_Connection*, void** requestContext, MHD_RequestTerminationCode) {
    if (auto* exchange = static_cast<Exchange*>(*requestContext)) {
      ConnectionWatch::Enter(exchange->watched, Phase::Idle);
    }
  }

  static MHD_Result Request(void* cls, MHD_Connection* connection, const char* path, const char* method,
                            const char*, const char* upload, size_t* uploadSize, void** requestContext) {
    auto* server = static_cast<HttpServer*>(cls);
    auto* exchange = static_cast<Exchange*>(*requestContext);
    if (!exchange) {
      return MHD_NO;
    }
    const size_t limit = server->_limits.maxBodyBytes;
    // 1. the headers are in: the body's clock starts; a declared body above the limit is refused unread
    if (!exchange->headersSeen) {
      exchange->headersSeen = true;
      ConnectionWatch::Enter(exchange->watched, Phase::Body);
      const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
      if (length && std::strtoull(length, nullptr, 10) > limit) {
        return TooLarge(connection, exchange, path);
      }
      return MHD_YES;
    }
    // 2. the body in pieces, whatever its transfer encoding; the limit holds for all of them
    if (*uploadSize > 0) {
      size_t size = *uploadSize;
      *uploadSize = 0;
      if (exchange->answered) {
        return MHD_YES;
      }
      if (exchange->body.size() + size > limit) {
        return TooLarge(connection, exchange, path);
      }
      exchange->body.append(upload, size);
      return MHD_YES;
    }
    if (exchange->answered) {
      // woken with the reply of the thread that took the request over
      if (!exchange->reply) {
        return MHD_YES;
      }
      HttpAnswer reply = std::move(*exchange->reply);
      exchange->reply.reset();
      exchange->handedOver = false;
      server->EndHandOver();
      return Send(connection, reply);
    }
    // 3. the whole request: its route answers on this event loop, or hands over the part that
    //    would wait to a worker while the connection sleeps
    const HttpHandler* handler = server->_routes.Find(method, path);
    if (!handler) {
      RequestLog::Write("http status=404 path=" + RequestLog::Sanitize(path));
      return Send(connection, HttpAnswer::Json(404, TransportError("no such address; post actions to /")));
    }
    ConnectionWatch::Enter(exchange->watched, Phase::Busy);
    exchange->answered = true;
    HttpAnswer answer = Answer([&] { return (*handler)(HttpRequest(method, path, exchange->body, connection)); }, path);
    if (!answer.later && !answer.handOver) {
      return Send(connection, answer);
    }
    // 4. handed over: the connection sleeps until its reply comes, from any thread
    MHD_suspend_connection(connection);
    exchange->handedOver = true;
    exchange->replyHeaders = std::move(answer.headers);
    ++server->_handedOver;
    HttpReply reply(server, connection, exchange);
    if (answer.handOver) {
      try {
        answer.handOver(reply);
      } catch (const std::exception& error) {
        RequestLog::Write("error: route " + RequestLog::Sanitize(path) + ": " + error.what());
        reply.Send(HttpAnswer::Json(500, TransportError("the server failed; try again")));
      }
      return MHD_YES;
    }
    auto run = [reply, later = std::move(answer.later), where = std::string(path)] {
      reply.Send(Answer(later, where));
    };
    if (!server->_workers.Submit(run)) {
      run();  // stopping: the loop runs it itself
    }
    return MHD_YES;
  }

  static void Reply(const HttpReply& reply, HttpAnswer answer) {
    auto* exchange = static_cast<Exchange*>(reply._exchange);
    for (auto& header : exchange->replyHeaders) {
      answer.headers.push_back(std::move(header));
    }
    exchange->replyHeaders.clear();
    exchange->reply = std::move(answer);
    MHD_resume_connection(reply._connection);  // its loop sends the reply
  }

private:
  // Declared too large (Content-Length): answered 413 unread, and the library closes the
  // connection after the answer. Grown too large while arriving (chunked): the library takes
  // no answer in the middle of a body, so the connection is closed at once.
  static MHD_Result TooLarge(MHD_Connection* connection, Exchange* exchange, const char* path) {
    exchange->answered = true;
    exchange->body.clear();
    exchange->body.shrink_to_fit();
    MHD_Result sent = Send(connection, HttpAnswer::Json(413, TransportError("the request body is too large")));
    RequestLog::Write(std::string(sent == MHD_YES ? "http status=413" : "http closed: body above the limit") +
                      " path=" + RequestLog::Sanitize(path));
    return sent;
  }

  template <typename Route>
  static HttpAnswer Answer(const Route& route, std::string_view path) {
    try {
      return route();
    } catch (const std::exception& error) {
      RequestLog::Write("error: route " + RequestLog::Sanitize(std::string(path)) + ": " + error.what());
      return HttpAnswer::Json(500, TransportError("the server failed; try again"));
    }
  }

  // On the event loop, or from a worker while the connection sleeps.
  static MHD_Result Send(MHD_Connection* connection, const HttpAnswer& answer) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) {
      return MHD_NO;
    }
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers) {
      MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
  }
};

void HttpReply::Send(HttpAnswer answer) const { HttpServer::Callbacks::Reply(*this, std::move(answer)); }

void HttpServer::EndHandOver() {
  if (_handedOver.fetch_sub(1) == 1) {
    std::lock_guard lock(_mutex);
    _wake.notify_all();
  }
}

std::string_view HttpRequest::Header(const char* name) const {
  const char* value = MHD_lookup_connection_value(_connection, MHD_HEADER_KIND, name);
  return value ? std::string_view(value) : std::string_view();
}

std::string_view HttpRequest::Query(const char* name) const {
  const char* value = MHD_lookup_connection_value(_connection, MHD_GET_ARGUMENT_KIND, name);
  return value ? std::string_view(value) : std::string_view();
}

std::string HttpRequest::PeerAddress() const {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(_connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  char text[INET6_ADDRSTRLEN] = "";
  if (!info || !info->client_addr) {
    return text;
  }
  if (info->client_addr->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(info->client_addr)->sin_addr, text, sizeof text);
  } else if (info->client_addr->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(info->client_addr)->sin6_addr, text, sizeof text);
  }
  return text;
}

HttpServer::HttpServer(HttpRoutes routes, Limits limits, size_t eventLoops, size_t workers)
    : _routes(std::move(routes)),
      _limits(limits),
      _eventLoops(eventLoops == 0 ? 1 : eventLoops),
      _watch(limits.deadlines),
      _workers(workers) {}

HttpServer::~HttpServer() {
  Stop();
  if (_listenSocket >= 0) {
    ::close(_listenSocket);
  }
}

int HttpServer::Bind(const std::string& host, int port) {
  // 1. the address, numeric or a name resolved once here
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    return -1;
  }
  // 2. SO_REUSEADDR only: a second server on a port in use fails instead of sharing it
  int bound = -1;
  for (addrinfo* address = found; address && bound < 0; address = address->ai_next) {
    int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) {
      continue;
    }
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::bind(fd, address->ai_addr, address->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
      _listenSocket = fd;
      bound = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&local)->sin6_port
                                                : reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    } else {
      ::close(fd);
    }
  }
  freeaddrinfo(found);
  return bound;
}

bool HttpServer::Start() {
  if (_listenSocket < 0 || _daemon) {
    return false;
  }
  // 1. the event loops, each an epoll thread serving its share of the connections
  unsigned idleSeconds = static_cast<unsigned>((_limits.deadlines.idleMs + 999) / 1000);
  _daemon = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO, 0, nullptr, nullptr, &Callbacks::Request, this,
      MHD_OPTION_LISTEN_SOCKET, static_cast<MHD_socket>(_listenSocket),
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(_eventLoops),
      MHD_OPTION_CONNECTION_LIMIT, _limits.maxConnections,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, _limits.maxConnectionsPerAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,
      MHD_OPTION_NOTIFY_CONNECTION, &Callbacks::Connection, this,
      MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::RequestLine, this,
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this,
      MHD_OPTION_END);
  if (!_daemon) {
    return false;
  }
  // 2. housekeeping: deadlines and the buffered request log
  _housekeeping = std::thread([this] {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, kHousekeepingPeriod, [this] { return _stopping; })) {
      lock.unlock();
      if (size_t closed = _watch.Sweep(ConnectionWatch::NowMs())) {
        RequestLog::Write("http closed " + std::to_string(closed) + " connections past their deadline");
      }
      RequestLog::Flush();
      lock.lock();
    }
  });
  return true;
}

void HttpServer::Stop() {
  if (!_daemon) {
    return;
  }
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _housekeeping.join();
  // 1. no new connections
  MHD_socket listening = MHD_quiesce_daemon(_daemon);
  if (listening != MHD_INVALID_SOCKET) {
    ::close(listening);
  }
  _listenSocket = -1;
  // 2. the work handed over finishes and its replies go out: no connection may sleep at the
  //    stop, and no reply may come to a stopped front
  _workers.Stop();
  {
    std::unique_lock lock(_mutex);
    _wake.wait(lock, [this] { return _handedOver == 0; });
  }
  // 3. every connection closed
  MHD_stop_daemon(_daemon);
  _daemon = nullptr;
  RequestLog::Flush();
}

}  // namespace gwnet
