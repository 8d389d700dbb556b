#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gwnet {

// What a route answers: status, body, its type, and any further headers (Date and
// Content-Length are added by the front). A route that would have to wait (for a commit, a
// lock, a file) answers `later` instead: the front runs it on a worker thread, away from the
// event loop, and sends what it returns.
struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json;charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  std::function<HttpAnswer()> later;

  static HttpAnswer Json(int status, std::string body) {
    HttpAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
  }
};

}  // namespace gwnet
