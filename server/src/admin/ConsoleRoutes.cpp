/*
 * Puts the console's pages and JSON calls on the given routes. Pages are read from disk and
 * answered at once, while a call returns an answer holding a function that runs AdminApi later.
 * Both kinds get the same protective headers from Harden.
 */
#include "admin/ConsoleRoutes.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "HttpRoutes.h"
#include "admin/AdminApi.h"

namespace gwnet {

namespace {

// Harden forbids browsers to guess a type, so a new kind of page file needs its ending here or it
// goes out as plain bytes.
const char* TypeOf(const std::string& name) {
  auto ends = [&](const char* suffix) {
    std::string s = suffix;
    return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
  };
  if (ends(".html")) return "text/html;charset=utf-8";
  if (ends(".js")) return "text/javascript;charset=utf-8";
  if (ends(".css")) return "text/css;charset=utf-8";
  if (ends(".svg")) return "image/svg+xml";
  return "application/octet-stream";
}

// A file name of the console's folder: letters, digits, '.', '-', '_', and no leading dot, so
// no address reaches outside the folder.
bool PlainName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

void Harden(HttpAnswer& answer) {
  answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
  answer.headers.emplace_back("X-Frame-Options", "DENY");
  answer.headers.emplace_back("Referrer-Policy", "no-referrer");
  answer.headers.emplace_back("Cache-Control", "no-store");
  // Scripts and styles load only from the console's own address and inline ones are refused, so
  // the pages must keep both in separate files.
  answer.headers.emplace_back("Content-Security-Policy",
                              "default-src 'self'; style-src 'self'; script-src 'self'; frame-ancestors 'none'");
}

// The file is read anew for each request, so a changed page shows without a restart. The type
// comes from `name`, which may differ from the name on disk.
HttpAnswer File(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return HttpAnswer::Json(404, "{\"error\":\"no such page\"}");
  std::stringstream text;
  text << in.rdbuf();
  HttpAnswer answer;
  answer.body = text.str();
  answer.contentType = TypeOf(name);
  Harden(answer);
  return answer;
}

}  // namespace

void AddConsoleRoutes(HttpRoutes& routes, AdminApi& api, const std::string& staticDir, const std::string& chartDir) {
  // 1. the pages
  routes.Add("GET", "/", [](const HttpRequest&) {
    HttpAnswer answer = HttpAnswer::Json(302, "");
    answer.headers.emplace_back("Location", "/console/");
    return answer;
  });
  // This needs its own route: the file lies in another folder, and the slash in "lib/chart.js"
  // would fail PlainName below.
  routes.Add("GET", "/console/lib/chart.js", [chartDir](const HttpRequest&) {
    return File(chartDir + "/chart.min.js", "chart.js");
  });
  routes.AddPrefix("GET", "/console/", [staticDir](const HttpRequest& request) {
    // The rest of the path is the file name: "/console/console.css" gives "console.css", and
    // "/console/" alone gives index.html.
    std::string name(request.Path().substr(std::string_view("/console/").size()));
    if (name.empty()) name = "index.html";
    if (!PlainName(name)) return HttpAnswer::Json(404, "{\"error\":\"no such page\"}");
    return File(staticDir + "/" + name, name);
  });
  // 2. the calls: copied out of the request, answered on a worker (sign-in hashes, moves write)
  for (const char* method : {"GET", "POST"}) {
    // The api is held by reference, here and in the later function, so it must outlive the routes
    // and any answer still waiting to run.
    routes.AddPrefix(method, "/admin/api/", [&api](const HttpRequest& request) {
      AdminRequest copy;
      copy.method = std::string(request.Method());
      copy.path = std::string(request.Path());
      // Only these arguments reach the handlers, so a new one must be added here. An empty value
      // is left out, the same as an absent one.
      for (const char* name : {"status", "id", "q", "from", "to"}) {
        std::string_view value = request.Query(name);
        if (!value.empty()) copy.query[name] = std::string(value);
      }
      copy.cookie = std::string(request.Header("Cookie"));
      copy.peer = request.PeerAddress();
      copy.body = request.Body();
      HttpAnswer later;
      // The function owns its copy of the request and so does not depend on the original's
      // lifetime.
      later.later = [&api, copy = std::move(copy)] {
        HttpAnswer answer = api.Handle(copy);
        // The headers go on here because the real answer exists only once Handle has returned.
        Harden(answer);
        return answer;
      };
      return later;
    });
  }
}

}  // namespace gwnet
