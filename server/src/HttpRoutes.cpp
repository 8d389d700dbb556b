/*
 * Scans routes in the order added, so an earlier prefix hides a later exact path under it for the
 * same method.
 */
#include "HttpRoutes.h"

namespace gwnet {

void HttpRoutes::Add(std::string method, std::string path, HttpHandler handler) {
  _routes.push_back({std::move(method), std::move(path), false, std::move(handler)});
}

void HttpRoutes::AddPrefix(std::string method, std::string prefix, HttpHandler handler) {
  _routes.push_back({std::move(method), std::move(prefix), true, std::move(handler)});
}

const HttpHandler* HttpRoutes::Find(std::string_view method, std::string_view path) const {
  for (const auto& route : _routes) {
    // A path shorter than the prefix gives a shorter substr, which compares unequal.
    bool pathMatches = route.prefix ? path.substr(0, route.path.size()) == route.path : path == route.path;
    if (pathMatches && method == route.method) {
      // Valid until the next Add, which may reallocate the vector.
      return &route.handler;
    }
  }
  return nullptr;
}

}  // namespace gwnet
