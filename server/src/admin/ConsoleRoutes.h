#pragma once
#include <string>

namespace gwnet {

class AdminApi;
class HttpRoutes;

// The console's addresses, on the console's own listener (never the game's):
//   /console/...        the pages (index.html, console.js, console.css)
//   /console/lib/chart.js   Debian's Chart.js
//   /admin/api/...      the JSON calls of AdminApi, run on a worker thread
void AddConsoleRoutes(HttpRoutes& routes, AdminApi& api, const std::string& staticDir, const std::string& chartDir);

}  // namespace gwnet
