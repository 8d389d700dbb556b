/*
 * Builds the server in the order its pieces depend on each other: settings, store, backend, HTTP
 * front and last the operator console, all held in one Parts object. A step that fails fills
 * `error` when given, and Start returns null, which destroys what was built so far. The front and
 * the console have their own routes and listeners but share the store and the settings.
 */
#include "gwnet/EmbeddedServer.h"

#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>

#include "BackendRoutes.h"
#include "PageOrigins.h"
#include "WebPageRoutes.h"
#include "GameBackend.h"
#include "HttpServer.h"
#include "InfoActions.h"
#include "ServerSettings.h"
#include "SqlDatabase.h"
#include "admin/AdminApi.h"
#include "admin/ConsoleRoutes.h"

namespace gwnet {

namespace {

// The settings give time-outs in seconds and the deadlines are in milliseconds, so 10 becomes
// 10000. Both listeners start from these limits.
HttpServer::Limits LimitsOf(const ServerSettings& settings) {
  HttpServer::Limits limits;
  limits.maxBodyBytes = settings.maxBodyBytes;
  limits.deadlines.headersMs = settings.headerTimeoutSeconds * 1000;
  limits.deadlines.bodyMs = settings.bodyTimeoutSeconds * 1000;
  limits.deadlines.idleMs = settings.keepAliveTimeoutSeconds * 1000;
  limits.maxConnections = static_cast<unsigned>(settings.maxConnections);
  limits.maxConnectionsPerAddress = static_cast<unsigned>(settings.maxConnectionsPerAddress);
  return limits;
}

}  // namespace

// Members are destroyed from last to first, so each HTTP server goes before the backend or
// AdminApi that its routes refer to, and the store goes after both. Keep that order when adding
// members.
struct EmbeddedServer::Parts {
  Options options;
  ServerSettings settings;
  std::unique_ptr<SqlDatabase> db;
  std::unique_ptr<GameBackend> backend;
  std::unique_ptr<HttpServer> http;
  int port = -1;
  // the operator console, on a listener of its own; null when the settings set none
  std::unique_ptr<AdminApi> admin;
  std::unique_ptr<HttpServer> consoleHttp;
  std::string consoleHost;
  int consolePort = -1;
};

namespace {

// The console on its own address: the game's address never answers an admin call.
bool StartConsole(EmbeddedServer::Parts& parts, std::string* error) {
  ConsoleSettings console = ConsoleSettings::Load(parts.options.settingsPath);
  if (!parts.options.consoleListen.empty()) console.listen = parts.options.consoleListen;
  // A console that is not enabled counts as success; consolePort stays -1 and consoleHttp null,
  // which Stop checks for.
  if (!console.Enabled()) return true;
  auto colon = console.listen.rfind(':');
  // The last colon splits host from port. Without a colon the port becomes -1 and fails the range
  // check below.
  int port = colon == std::string::npos ? -1 : std::atoi(console.listen.c_str() + colon + 1);
  if (port < 0 || port > 65535) {
    if (error) *error = "console.listen needs HOST:PORT, such as 127.0.0.1:8081";
    return false;
  }
  parts.consoleHost = console.listen.substr(0, colon);
  // Copied out first, because the next statement moves `console` into the AdminApi.
  std::string staticDir = console.staticDir, chartDir = console.chartDir;
  parts.admin = std::make_unique<AdminApi>(*parts.db, parts.settings, std::move(console),
                                           parts.options.clockShiftSeconds);
  HttpRoutes routes;
  AddConsoleRoutes(routes, *parts.admin, staticDir, chartDir);
  HttpServer::Limits limits = LimitsOf(parts.settings);
  limits.maxBodyBytes = 1024 * 1024;  // a whole game configuration
  // One event loop and two workers, whatever the options ask for the game's front.
  parts.consoleHttp = std::make_unique<HttpServer>(std::move(routes), limits, 1, 2);
  parts.consolePort = parts.consoleHttp->Bind(parts.consoleHost, port);
  if (parts.consolePort <= 0 || !parts.consoleHttp->Start()) {
    if (error) *error = "cannot serve the console on " + parts.consoleHost + ":" + std::to_string(port);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(const Options& options, std::string* error) {
  // Parts lives on the heap from the start: the backend and the routes keep references to its
  // store and settings, and these stay valid when the pointer moves into the EmbeddedServer.
  auto parts = std::make_unique<Parts>();
  parts->options = options;
  try {
    // 1. settings and the game configuration must both be sound before anything starts
    parts->settings = ServerSettings::Load(options.settingsPath);
    // Loaded before the store is opened, so an exception here leaves no database touched.
    InfoActions::LoadGameConfig(parts->settings.gameConfigPath);
    // 2. the store
    SqlDatabase::Options dbOptions;
    bool sqlite = options.dbUrl.rfind("sqlite:", 0) == 0;
    // An explicit dbPool wins. Otherwise SQLite gets one connection per thread, 2 + 4 = 6 with the
    // default options, and other stores get 16.
    dbOptions.poolSize = options.dbPool > 0 ? options.dbPool : (sqlite ? options.threads + options.workers : 16);
    dbOptions.sqliteSynchronous = parts->settings.sqliteSynchronous;
    parts->db = SqlDatabase::Open(options.dbUrl, dbOptions);
    // 3. the front, bound before this returns so the port is known
    parts->backend = std::make_unique<GameBackend>(*parts->db, parts->settings, options.clockShiftSeconds);
    HttpRoutes routes;
    AddBackendRoutes(routes, *parts->backend, *parts->db, PageOrigins(options.allowedOrigins));
    std::string problem;
    if (!options.webDir.empty() && !AddWebPageRoutes(routes, options.webDir, problem)) {
      if (error) *error = problem;
      return nullptr;
    }
    parts->http = std::make_unique<HttpServer>(std::move(routes), LimitsOf(parts->settings), options.threads,
                                               options.workers);
    // With options.port 0 the result is the port actually taken, which is why the later error text
    // uses parts->port.
    parts->port = parts->http->Bind(options.host, options.port);
    if (parts->port <= 0) {
      if (error) *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
      return nullptr;
    }
    // 4. serve on the front's threads
    if (!parts->http->Start()) {
      if (error) *error = "cannot start serving on " + options.host + ":" + std::to_string(parts->port);
      return nullptr;
    }
    // 5. the operator console, when the settings give it operators and an address
    if (!StartConsole(*parts, error)) {
      // The front is already serving at this point, so it is stopped before Parts is destroyed on
      // return.
      parts->http->Stop();
      return nullptr;
    }
  } catch (const std::exception& failure) {
    if (error) *error = failure.what();
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<EmbeddedServer>(new EmbeddedServer(std::move(parts)));
}

EmbeddedServer::EmbeddedServer(std::unique_ptr<Parts> parts) : _parts(std::move(parts)) {}

// Stopping here ends the serving while the store and the backend still exist; _parts is destroyed
// after this body.
EmbeddedServer::~EmbeddedServer() { Stop(); }

int EmbeddedServer::Port() const { return _parts->port; }

const std::string& EmbeddedServer::Host() const { return _parts->options.host; }

int EmbeddedServer::ConsolePort() const { return _parts->consolePort; }

const std::string& EmbeddedServer::ConsoleHost() const { return _parts->consoleHost; }

void EmbeddedServer::Stop() {
  if (_parts->consoleHttp) _parts->consoleHttp->Stop();
  // Needs no null check: an EmbeddedServer is constructed only after its front has started.
  _parts->http->Stop();
}

}  // namespace gwnet
