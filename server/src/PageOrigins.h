#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "HttpAnswer.h"
#include "HttpRequest.h"

namespace gwnet {

// The page origins (scheme://host[:port], as browsers send them in Origin) whose pages may call
// the backend from another address: the game's browser build served elsewhere than beside the
// backend. An answer to an allowed origin carries Access-Control-Allow-Origin with that origin;
// any other origin gets no such header, so its browser keeps the answer from the page. A page
// served by gwnet-server --web calls the backend from its own origin and needs none of this.
class PageOrigins {
public:
  PageOrigins() = default;
  explicit PageOrigins(std::vector<std::string> origins) : _origins(std::move(origins)) {}

  bool Allows(std::string_view origin) const;
  // Adds the header to `answer` (and to what a `later` answer will give) for an allowed Origin.
  void Stamp(const HttpRequest& request, HttpAnswer& answer) const;
  // The answer to a browser's preflight (OPTIONS): 204 with what the page may send for an
  // allowed origin, 403 otherwise.
  HttpAnswer Preflight(const HttpRequest& request) const;

private:
  std::vector<std::string> _origins;
};

}  // namespace gwnet
