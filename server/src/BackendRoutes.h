#pragma once

namespace gwnet {

class GameBackend;
class HttpRoutes;
class PageOrigins;
class SqlDatabase;

// The game's addresses: POST / runs one action, GET /healthz checks the store, OPTIONS / answers
// a browser's preflight. Answers to pages of the allowed origins say so (PageOrigins).
void AddBackendRoutes(HttpRoutes& routes, GameBackend& backend, SqlDatabase& db, const PageOrigins& origins);

}  // namespace gwnet
