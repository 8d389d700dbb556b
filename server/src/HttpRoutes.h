#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "HttpAnswer.h"
#include "HttpRequest.h"

namespace gwnet {

using HttpHandler = std::function<HttpAnswer(const HttpRequest&)>;

// The server's addresses: each route is a method and an exact path, or a method and a prefix
// that takes every path under it ("/console/"). The first route that matches answers; a
// request no route matches gets 404.
class HttpRoutes {
public:
  void Add(std::string method, std::string path, HttpHandler handler);
  void AddPrefix(std::string method, std::string prefix, HttpHandler handler);

  // Null when no route matches.
  const HttpHandler* Find(std::string_view method, std::string_view path) const;

private:
  struct Route {
    std::string method;
    std::string path;
    bool prefix;
    HttpHandler handler;
  };
  std::vector<Route> _routes;
};

}  // namespace gwnet
