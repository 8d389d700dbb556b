#pragma once
#include <map>
#include <string>

namespace gwnet {

// An admin call as the console's handlers see it: copied out of the HTTP front, so a handler
// may run on any thread after the front's request is gone.
struct AdminRequest {
  std::string method;
  std::string path;                           // "/admin/api/orders"
  std::map<std::string, std::string> query;   // the query arguments the handlers read
  std::string cookie;                         // the Cookie header
  std::string peer;                           // the client's address
  std::string body;
};

}  // namespace gwnet
