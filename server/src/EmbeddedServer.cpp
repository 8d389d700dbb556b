#include "gwnet/EmbeddedServer.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <thread>

#include "GameBackend.h"
#include "HttpServer.h"
#include "InfoActions.h"
#include "ServerSettings.h"
#include "SqlDatabase.h"

namespace gwnet {

struct EmbeddedServer::Parts {
  Options options;
  ServerSettings settings;
  std::unique_ptr<SqlDatabase> db;
  std::unique_ptr<GameBackend> backend;
  std::unique_ptr<HttpServer> http;
  std::thread serving;
  int port = -1;
};

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const Options& options, std::string* error) {
  auto parts = std::make_unique<Parts>();
  parts->options = options;
  try {
    // 1. settings and the game configuration must both be sound before anything starts
    parts->settings = ServerSettings::Load(options.settingsPath);
    InfoActions::LoadGameConfig(parts->settings.gameConfigPath);
    // 2. the store
    SqlDatabase::Options dbOptions;
    bool sqlite = options.dbUrl.rfind("sqlite:", 0) == 0;
    dbOptions.poolSize = options.dbPool > 0 ? options.dbPool : (sqlite ? options.threads : 16);
    dbOptions.sqliteSynchronous = parts->settings.sqliteSynchronous;
    parts->db = SqlDatabase::Open(options.dbUrl, dbOptions);
    // 3. the front, bound before this returns so the port is known
    parts->backend = std::make_unique<GameBackend>(*parts->db, parts->settings, options.clockShiftSeconds);
    parts->http = std::make_unique<HttpServer>(*parts->backend, *parts->db, parts->settings.maxBodyBytes,
                                               options.threads);
    parts->port = parts->http->Bind(options.host, options.port);
    if (parts->port <= 0) {
      if (error) *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
      return nullptr;
    }
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    return nullptr;
  }
  // 4. serve on a thread of its own
  HttpServer* http = parts->http.get();
  parts->serving = std::thread([http] { http->Run(); });
  for (int i = 0; i < 1000 && !http->Running(); ++i) {  // Stop must find it running
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::unique_ptr<EmbeddedServer>(new EmbeddedServer(std::move(parts)));
}

EmbeddedServer::EmbeddedServer(std::unique_ptr<Parts> parts) : _parts(std::move(parts)) {}

EmbeddedServer::~EmbeddedServer() { Stop(); }

int EmbeddedServer::Port() const { return _parts->port; }

const std::string& EmbeddedServer::Host() const { return _parts->options.host; }

void EmbeddedServer::Stop() {
  if (!_parts->serving.joinable()) {
    return;
  }
  _parts->http->Stop();
  _parts->serving.join();
}

}  // namespace gwnet
