/*
 * Builds a map from address to file contents and type, then hands it to a GET route through a
 * shared pointer that keeps it alive after the function returns. From then on the map is only
 * read, so a file changed on disk is not noticed until the server starts again.
 */
#include "WebPageRoutes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "HttpRoutes.h"

namespace gwnet {

namespace {

struct PageFile {
  std::string body;
  std::string type;
};

std::string ContentType(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html;charset=utf-8"}, {".js", "text/javascript;charset=utf-8"},
      {".wasm", "application/wasm"},        {".data", "application/octet-stream"},
      {".json", "application/json"},        {".css", "text/css;charset=utf-8"},
      {".png", "image/png"},                {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},                 {".ico", "image/x-icon"},
  };
  // The extension is compared with its case, so "a.PNG" falls back to the general binary type.
  auto found = kTypes.find(file.extension().string());
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

}  // namespace

bool AddWebPageRoutes(HttpRoutes& routes, const std::string& dir, std::string& problem) {
  // 1. Read every regular file under the folder, keyed by its address.
  namespace fs = std::filesystem;
  std::error_code error;
  auto files = std::make_shared<std::map<std::string, PageFile, std::less<>>>();
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    PageFile file{std::string(std::istreambuf_iterator<char>(in), {}), ContentType(it->path())};
    // A file that cannot be opened is left out instead of stopping the start.
    if (!in.good() && !in.eof()) continue;
    (*files)["/" + fs::relative(it->path(), dir, error).generic_string()] = std::move(file);
  }
  if (error) {
    problem = "--web " + dir + " cannot be read: " + error.message();
    return false;
  }
  auto index = files->find("/index.html");
  if (index == files->end()) {
    problem = "--web " + dir + " holds no index.html; build the page with 'make web' and pass build-web";
    return false;
  }
  (*files)["/"] = index->second;
  // 2. Answer GET at those addresses; any other address is not there.
  routes.AddPrefix("GET", "/", [files](const HttpRequest& request) {
    // Only exact keys match: "/sub/" is a 404 even if that folder holds an index.html, since only
    // "/" gets such an alias.
    auto found = files->find(request.Path());
    if (found == files->end()) return HttpAnswer::Json(404, "{\"error\":\"not found\"}");
    HttpAnswer answer;
    answer.body = found->second.body;
    answer.contentType = found->second.type;
    // The browser may keep a copy but must ask again before using it, so a new build shows up on
    // the next load.
    answer.headers.emplace_back("Cache-Control", "no-cache");
    return answer;
  });
  return true;
}

}  // namespace gwnet
