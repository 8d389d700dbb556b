#pragma once

namespace gwnet {

class GameBackend;
class HttpRoutes;
class SqlDatabase;

// The game's addresses: POST / runs one action, GET /healthz checks the store.
void AddBackendRoutes(HttpRoutes& routes, GameBackend& backend, SqlDatabase& db);

}  // namespace gwnet
