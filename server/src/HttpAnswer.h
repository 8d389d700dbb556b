#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct MHD_Connection;

namespace gwnet {

class HttpServer;
struct HttpAnswer;

// The way to answer a request whose route handed it over (`HttpAnswer::handOver`): once,
// from any thread. The connection sleeps until then; the answer is sent by its event loop.
class HttpReply {
public:
  void Send(HttpAnswer answer) const;

private:
  friend class HttpServer;
  HttpReply(HttpServer* server, MHD_Connection* connection, void* exchange)
      : _server(server), _connection(connection), _exchange(exchange) {}
  HttpServer* _server;
  MHD_Connection* _connection;
  void* _exchange;
};

// What a route answers: status, body, its type, and any further headers (Date and
// Content-Length are added by the front). A route that would have to wait (for a commit, a
// lock, a file) answers `later` instead: the front runs it on a worker thread, away from the
// event loop, and sends what it returns. Or it answers `handOver`, called on the event loop
// while the connection sleeps, which passes the reply on to a thread that answers it when
// done. The headers of an answer that does either are added to what is sent in the end.
struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json;charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  std::function<HttpAnswer()> later;
  std::function<void(HttpReply)> handOver;

  static HttpAnswer Json(int status, std::string body) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
  }
};

}  // namespace gwnet
