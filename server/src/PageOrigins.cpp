/*
 * Decides by exact match against a configured list whether a page from another origin may read the
 * answers, and adds the CORS headers that tell the browser so. An empty list allows no origin.
 */
#include "PageOrigins.h"

#include <algorithm>

namespace gwnet {

bool PageOrigins::Allows(std::string_view origin) const {
  return !origin.empty() && std::find(_origins.begin(), _origins.end(), origin) != _origins.end();
}

void PageOrigins::Stamp(const HttpRequest& request, HttpAnswer& answer) const {
  const std::string_view origin = request.Header("Origin");
  if (!Allows(origin)) return;
  std::pair<std::string, std::string> allow{"Access-Control-Allow-Origin", std::string(origin)};
  answer.headers.push_back(allow);
  // The answer depends on the origin, so a cache must not hand one origin's copy to another.
  answer.headers.emplace_back("Vary", "Origin");
}

HttpAnswer PageOrigins::Preflight(const HttpRequest& request) const {
  const std::string_view origin = request.Header("Origin");
  if (!Allows(origin)) return HttpAnswer::Json(403, "{\"error\":\"origin not allowed\"}");
  HttpAnswer answer;
  answer.status = 204;
  // The browser may reuse this permission for 600 seconds, ten minutes, before it asks again.
  answer.headers = {{"Access-Control-Allow-Origin", std::string(origin)},
                    {"Access-Control-Allow-Methods", "POST"},
                    {"Access-Control-Allow-Headers", "Content-Type"},
                    {"Access-Control-Max-Age", "600"},
                    {"Vary", "Origin"}};
  return answer;
}

}  // namespace gwnet
