#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ConnectionWatch.h"
#include "HttpRoutes.h"
#include "WorkerPool.h"

struct MHD_Daemon;

namespace gwnet {

// The HTTP front: an event-driven server (libmicrohttpd, one epoll loop per thread, each
// serving many connections) that runs each complete request's route on its loop, and what a
// route must wait for on a worker thread while the connection sleeps. A thread is busy only
// while a route runs, never for a slow or idle client: those are bounded by the deadlines of ConnectionWatch, a cap on
// connections in all and per client address, and a body limit that holds for every transfer
// encoding.
class HttpServer {
public:
  struct Limits {
    size_t maxBodyBytes = 16 * 1024;
    ConnectionWatch::Deadlines deadlines;
    unsigned maxConnections = 4096;
    unsigned maxConnectionsPerAddress = 0;  // 0: no cap
  };

  // `eventLoops` threads serve the connections and run the routes; `workers` threads run what
  // routes leave for later (`HttpAnswer::later`).
  HttpServer(HttpRoutes routes, Limits limits, size_t eventLoops, size_t workers);
  ~HttpServer();

  // Binds and listens; port 0 takes a free port. Returns the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves on background threads until Stop.
  bool Start();
  // Closes every connection and returns once no thread of the front runs; answers under way
  // finish first. Safe to call twice.
  void Stop();

  // The request handling, called by the library's callbacks.
  struct Exchange;
  class Callbacks;

private:
  // A request handed over has had its reply sent, or its connection closed.
  void EndHandOver();

  HttpRoutes _routes;
  Limits _limits;
  size_t _eventLoops;
  ConnectionWatch _watch;
  WorkerPool _workers;
  int _listenSocket = -1;
  MHD_Daemon* _daemon = nullptr;
  std::thread _housekeeping;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;
  std::atomic<size_t> _handedOver = 0;  // requests handed over whose replies are not sent yet
};

}  // namespace gwnet
