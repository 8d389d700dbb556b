#pragma once
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace gwnet {

class GameBackend;
class SqlDatabase;

// The HTTP face: POST / with a JSON body runs one action; GET /healthz checks the store.
// Bodies above the limit are refused before they are read.
class HttpServer {
public:
  HttpServer(GameBackend& backend, SqlDatabase& db, size_t maxBodyBytes, size_t threads);
  ~HttpServer();

  // Binds; port 0 takes a free port. Returns the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop (from another thread).
  bool Run();
  bool Running() const;
  void Stop();

private:
  std::unique_ptr<httplib::Server> _server;
  int _listenSocket = -1;
};

}  // namespace gwnet
