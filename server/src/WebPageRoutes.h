#pragma once
#include <string>
#include <vector>

namespace gwnet {

class HttpRoutes;

// gwnet-server --web DIR: the browser build of the game served beside the backend. Every regular
// file under DIR is read once, at start, and answered to GET at its path ("/" is index.html);
// nothing outside that list is ever opened, so no address reaches another file. Returns false
// with `problem` set when DIR cannot be read or holds no index.html.
bool AddWebPageRoutes(HttpRoutes& routes, const std::string& dir, std::string& problem);

}  // namespace gwnet
