#pragma once
#include <string>
#include <string_view>

struct MHD_Connection;

namespace gwnet {

// One request as a route sees it. Headers and query arguments are read from the connection
// when asked for; nothing is looked up or copied for a route that does not ask.
class HttpRequest {
public:
  HttpRequest(std::string_view method, std::string_view path, const std::string& body, MHD_Connection* connection)
      : _method(method), _path(path), _body(body), _connection(connection) {}

  std::string_view Method() const { return _method; }
  std::string_view Path() const { return _path; }
  const std::string& Body() const { return _body; }
  // Empty when the request has no such header (names are matched without regard to case).
  std::string_view Header(const char* name) const;
  // A query argument of the address (`?name=value`), empty when absent.
  std::string_view Query(const char* name) const;
  // The client's numeric address, such as "127.0.0.1" (no name look-up).
  std::string PeerAddress() const;

private:
  std::string_view _method;
  std::string_view _path;
  const std::string& _body;
  MHD_Connection* _connection;
};

}  // namespace gwnet
