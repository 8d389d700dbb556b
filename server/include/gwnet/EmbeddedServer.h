#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gwnet {

// The whole backend inside another process: the store, the settings and the HTTP front on
// background threads, serving until Stop. `gwnet-server` runs on it too.
//
//   gwnet::EmbeddedServer::Options options;
//   options.dbUrl = "sqlite:" + dataDir + "/backend.db";
//   options.settingsPath = "server/config/server-settings.json";
//   std::string error;
//   auto server = gwnet::EmbeddedServer::Start(options, &error);   // null on failure
//   int port = server->Port();                                      // 127.0.0.1:port
//   server->Stop();                                                 // or let it go out of scope
class EmbeddedServer {
public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;                     // 0 takes a free port
    std::string dbUrl = "sqlite:gwnet.db";  // sqlite:PATH or postgresql://...
    std::string settingsPath;         // the server settings file (JSON)
    size_t threads = 2;               // event loops: they serve the connections and answer reads
    size_t workers = 4;               // threads for the requests that write (they wait for a commit)
    size_t dbPool = 0;                // store connections; 0: one per thread on SQLite, 16 on PostgreSQL
    int64_t clockShiftSeconds = 0;    // moves the server's clock, to try day and week changes
    std::string consoleListen;        // HOST:PORT of the operator console; empty: the settings' own
    std::string webDir;               // a folder served beside the backend (the browser build); "" for none
    std::vector<std::string> allowedOrigins;  // page origins that may call the backend from elsewhere
  };

  // Loads the settings, opens the store, binds and starts serving. Takes a few milliseconds
  // (the store is opened and its tables created); call it away from a frame that must be quick.
  // Returns null and sets `error` (when given) if any of it fails.
  static std::unique_ptr<EmbeddedServer> Start(const Options& options, std::string* error = nullptr);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  int Port() const;
  const std::string& Host() const;
  // The operator console's listener; -1 when the settings serve no console.
  int ConsolePort() const;
  const std::string& ConsoleHost() const;
  // Stops serving: open connections are closed, answers under way finish; returns within a
  // few seconds whatever the clients do. Safe to call twice.
  void Stop();

  struct Parts;

private:
  explicit EmbeddedServer(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> _parts;
};

}  // namespace gwnet
