// HttpClient and the routine awaitables, against a loopback server on a free port. Every case
// runs on both transports: our own plain sockets (Loopback) and curl (Curl).
//
// Sections
//   1. LoopbackServer: a tiny HTTP/1.1 server on plain sockets (one connection at a time)
//   2. fixture: drives Poll() like the frame loop, with a wall-clock limit
//   3. exchanges that succeed (POST, GET headers, redirects, images, many at once)
//   4. failures (time-out, refused, HTTP status, bad address) and cancelling
//   5. idle information
//   6. routines awaiting an exchange
//   7. answers framed in other ways, and broken ones
//   8. which addresses skip curl
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/LoopbackPort.h"
#include "engine/core/Time.h"
#include "engine/net/HttpAwait.h"
#include "engine/net/HttpClient.h"
#include "engine/net/PlainHttpExchange.h"
#include "engine/routine/Routine.h"
#include "engine/util/Log.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// ---- 1. LoopbackServer ------------------------------------------------------------------------

struct SeenRequest {
  std::string method, path, body;
  HttpHeaders headers;
  // Borrows the lookup of HttpResponse, so a test can ask for "content-type" although the client
  // sent "Content-Type". A header that was not sent gives nullopt, which differs from one sent
  // with an empty value.
  std::optional<std::string> Header(const std::string& name) const {
    HttpResponse r;
    r.headers = headers;
    return r.Header(name);
  }
};

struct Canned {
  std::string raw;          // the whole answer, status line to body
  double delaySeconds = 0;  // wait this long before answering
};

// Content-Length is taken from the body, so the framing is right whatever a test passes. Each line
// in extraHeaders must bring its own "\r\n", because the blank line that ends the head follows it
// directly. "Connection: close" matches the server, which closes the socket after one answer.
Canned Reply(int status, const std::string& reason, const std::string& body,
             const std::string& extraHeaders = "", double delay = 0) {
  std::string raw = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n" +
                    "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                    "Connection: close\r\n" + extraHeaders + "\r\n" + body;
  return Canned{raw, delay};
}

class LoopbackServer {
 public:
  using Handler = std::function<Canned(const SeenRequest&)>;

  // The socket listens before the thread starts, so a client may connect as soon as the
  // constructor returns: the system queues the connection until Loop accepts it. If listening
  // fails, the test is marked as failed, no thread is started and port_ stays 0.
  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // a port that is really free, chosen by the system
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 64) != 0) {
      ADD_FAILURE() << "the loopback server could not listen";
      return;
    }
    // Binding to port 0 left the choice to the system, so the real number has to be read back
    // before Url can name it.
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
  }
  ~LoopbackServer() { Stop(); }

  // The thread is joined before the listening socket is closed, because Loop still polls and
  // accepts on it. A second call does nothing more: the thread is no longer joinable and the
  // descriptor is -1. The destructor relies on this after an explicit Stop, and also when the
  // constructor gave up early.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Returns a copy made under the lock, since the server thread may append a request while the
  // test is looking.
  std::vector<SeenRequest> Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      // Waits in slices of 20 ms rather than without limit, so that a change of stop_ is noticed
      // soon and Stop does not hang in join.
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      // Serves on this same thread, so the next connection waits in the listen queue until this
      // one is finished. A handler therefore never runs twice at once within one server.
      Serve(fd);
      close(fd);
    }
  }

  // Reads one request: the head up to the blank line, then Content-Length bytes of body.
  bool ReadRequest(int fd, SeenRequest& out) {
    std::string data;
    size_t headEnd = std::string::npos, want = 0;
    // Limits a request that never becomes complete; without it a silent client would hold the only
    // server thread until Stop.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      // The 4 is the length of "\r\n\r\n". For "GET / HTTP/1.1\r\n\r\n" headEnd is 14 and want is
      // 0, so 18 bytes are enough. With a body, want has been set from Content-Length and reading
      // goes on until that many more bytes are there.
      if (headEnd != std::string::npos && data.size() >= headEnd + 4 + want) break;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      char buf[65536];
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
      // Searches all the data so far, not just the new piece, because the blank line may be split
      // between two reads. Once it is found the first test is false, so the head is parsed only
      // once.
      if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
        std::string head = data.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // The path lies between the first and the last space. For "POST /api HTTP/1.1" these are
        // at 4 and 9, which gives the four characters from 5 on: "/api".
        size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
        out.method = requestLine.substr(0, sp1);
        out.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        // A head with no line break holds just the request line, so the header loop starts at the
        // end and does not run.
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
          size_t e = head.find("\r\n", pos);
          if (e == std::string::npos) e = head.size();
          std::string line = head.substr(pos, e - pos);
          size_t colon = line.find(':');
          if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            out.headers.emplace_back(line.substr(0, colon), value);
          }
          // After the last line e is head.size(), so this steps past the end and stops the loop.
          pos = e + 2;
        }
        if (auto cl = out.Header("Content-Length")) want = std::stoul(*cl);
      }
    }
    // The loop also ends on Stop or at the deadline, so completeness is tested again here. An
    // incomplete request is neither recorded nor answered.
    if (headEnd == std::string::npos || data.size() < headEnd + 4 + want) return false;
    out.body = data.substr(headEnd + 4, want);
    return true;
  }

  void Serve(int fd) {
    SeenRequest request;
    if (!ReadRequest(fd, request)) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the handler and the delay. A test can thus wait for Seen() to fill and
      // know that the client is still waiting for its answer, and after an answer the request is
      // certain to be in the list.
      seen_.push_back(request);
    }
    Canned answer = handler_(request);
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double>(answer.delaySeconds));
    // Sleeps in slices of up to 5 ms so that Stop or a client that hangs up ends the delay early.
    // The peek leaves any byte in place and returns 0 once the client has closed. Without this, a
    // request that timed out after 0.3 s would block the single server thread for the rest of its
    // 3 s, and the next request with it.
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      char byte;
      if (poll(&p, 1, 5) > 0 && recv(fd, &byte, 1, MSG_PEEK) <= 0) return;  // the client gave up
    }
    if (stop_) return;
    size_t sent = 0;
    while (sent < answer.raw.size()) {
      // One call may take only part of a large answer, hence the loop over sent. MSG_NOSIGNAL
      // turns a write to a closed connection into an error return; otherwise SIGPIPE would by
      // default end the whole test program.
      ssize_t n = send(fd, answer.raw.data() + sent, answer.raw.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up (a time-out): fine
      sent += static_cast<size_t>(n);
    }
  }

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  // Set by the test thread and read by the server thread without the mutex, so it has to be
  // atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Guards seen_, which both threads use; mutable so that the const Seen() can lock it.
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

using testsupport::RefusingPort;

// ---- 2. fixture -------------------------------------------------------------------------------

enum class Transport { Loopback, Curl };

class HttpTest : public ::testing::TestWithParam<Transport> {
 protected:
  HttpClient& http = HttpClient::Instance();

  void SetUp() override { http.SetDirectLoopback(GetParam() == Transport::Loopback); }
  // The client is one instance shared by all tests, so nothing may be left behind in it. The
  // callbacks capture locals of the test by reference, and those are gone by now: a request that
  // is still open must be dropped before anybody polls again. The transport switch goes back to
  // true, which tests outside this fixture then find.
  void TearDown() override {
    http.CancelAll();
    http.SetDirectLoopback(true);
  }

  // Polls like the frame loop until `done` holds or `seconds` of wall time pass.
  bool PollUntil(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      http.Poll();
      if (done()) return true;
      // With a transfer running, the wait can end as soon as there is something to do, and after
      // about 10 ms at the latest. With none running, a short sleep keeps the loop from spinning.
      if (http.HasActive()) http.WaitForActivity(0.01);
      else std::this_thread::sleep_for(1ms);
    }
    // Asks once more after the limit, so a condition met during the last wait still counts.
    return done();
  }

  // Starts one request and polls until its callback ran.
  HttpResponse Exchange(const std::function<HttpRequestId(HttpCallback)>& start, double seconds = 5) {
    std::optional<HttpResponse> got;
    start([&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(PollUntil([&] { return got.has_value(); }, seconds)) << "no answer in time";
    return got.value_or(HttpResponse{});
  }
};

// ---- 3. exchanges that succeed ----------------------------------------------------------------

TEST_P(HttpTest, PostSendsRawBodyAndHeadersAndReadsTheAnswer) {
  LoopbackServer server([](const SeenRequest&) {
    return Reply(200, "OK", "{\"ec\":0,\"playerid\":12}", "Content-Type: application/json\r\n");
  });
  // A large body with a NUL byte: sent whole, as is, without waiting for "100 Continue".
  std::string body = "{\"action\":\"login\",\"name\":\"玩家\"}";
  body.push_back('\0');
  body += std::string(1500000, 'x');  // above the size at which curl would ask for "100 Continue"

  HttpResponse r = Exchange([&](HttpCallback cb) {
    return http.Post(server.Url("/api"), body,
                     {{"Content-Type", "application/json;charset=utf-8"}, {"X-Trace", "7"}}, 10, cb);
  });

  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.errorKind, HttpError::None);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.body, "{\"ec\":0,\"playerid\":12}");
  EXPECT_EQ(r.contentType, "application/json");
  auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/api");
  EXPECT_EQ(seen[0].body, body);
  EXPECT_EQ(seen[0].Header("content-type"), "application/json;charset=utf-8");
  EXPECT_EQ(seen[0].Header("X-Trace"), "7");
  // Sending "Expect: 100-continue" would make the client pause for an interim answer that this
  // server does not give.
  EXPECT_EQ(seen[0].Header("Expect"), std::nullopt);
  ASSERT_TRUE(seen[0].Header("User-Agent"));
  // With start position 0, rfind can match only at the very beginning, so this tests the prefix
  // and leaves the version after the slash open.
  EXPECT_EQ(seen[0].Header("User-Agent")->rfind("NimboBlocks/", 0), 0u);
}

TEST_P(HttpTest, GetReadsResponseHeadersByAnyCase) {
  LoopbackServer server([](const SeenRequest&) {
    return Reply(200, "OK", "<html></html>",
                 "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\nX-Empty:\r\nX-Spaced:   padded value  \r\n");
  });
  HttpResponse r = Exchange([&](HttpCallback cb) { return http.Get(server.Url("/"), 0, cb); });

  ASSERT_TRUE(r.ok) << r.error;
  // The value has colons of its own, so the client must split a header line at the first colon
  // only.
  EXPECT_EQ(r.Header("date"), "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(r.Header("DATE"), r.Header("Date"));
  EXPECT_EQ(r.Header("X-Empty"), std::string());  // present but empty is not absent
  EXPECT_EQ(r.Header("x-spaced"), "padded value");
  EXPECT_EQ(r.Header("X-Missing"), std::nullopt);
  auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].body, "");
}

TEST_P(HttpTest, GetFollowsRedirectsAndKeepsTheLastAnswersHeadersButPostDoesNot) {
  LoopbackServer server([](const SeenRequest& q) {
    if (q.path == "/old") return Reply(302, "Found", "", "Location: /new\r\nX-Stage: first\r\n");
    return Reply(200, "OK", "arrived", "Date: Wed, 16 Nov 1994 00:00:00 GMT\r\n");
  });

  HttpResponse get = Exchange([&](HttpCallback cb) { return http.Get(server.Url("/old"), 5, cb); });
  EXPECT_TRUE(get.ok) << get.error;
  EXPECT_EQ(get.body, "arrived");
  // Only the redirect carried X-Stage. Finding it here would mean that the headers of both answers
  // had been mixed.
  EXPECT_EQ(get.Header("X-Stage"), std::nullopt);
  EXPECT_EQ(get.Header("Date"), "Wed, 16 Nov 1994 00:00:00 GMT");

  HttpResponse post = Exchange([&](HttpCallback cb) { return http.Post(server.Url("/old"), "{}", {}, 5, cb); });
  EXPECT_FALSE(post.ok);
  // For a POST the redirect itself is the result: it counts as a failure because 302 is not a 2xx
  // status, and Location is kept so the caller can decide what to do.
  EXPECT_EQ(post.status, 302);
  EXPECT_EQ(post.errorKind, HttpError::HttpStatus);
  EXPECT_EQ(post.Header("Location"), "/new");
}

// "127.1" is read by curl only, so on the plain transport the second leg is handed to curl: the
// answer still arrives once, under the first id, with the time-out and redirects left.
TEST_P(HttpTest, GetRedirectedToAnAddressOnlyCurlReadsIsHandedOverAndAnsweredOnce) {
  // Declared before the server because the handler refers to it, and the number is known only
  // after the server listens. The handler runs first when a request arrives, by which time it has
  // been filled in.
  int port = 0;
  LoopbackServer server([&port](const SeenRequest& q) {
    if (q.path == "/old") return Reply(302, "Found", "", "Location: http://127.1:" + std::to_string(port) + "/new\r\n");
    return Reply(200, "OK", "arrived via " + q.path);
  });
  port = std::stoi(server.Url("").substr(std::string("http://127.0.0.1:").size()));
  int calls = 0;
  HttpResponse got;
  HttpRequestId id = http.Get(server.Url("/old"), 5, [&](const HttpResponse& r) {
    ++calls;
    got = r;
  });
  // Waits until the client is idle instead of stopping at the first callback; a second delivery
  // would otherwise be missed by the count.
  EXPECT_TRUE(PollUntil([&] { return !http.HasActive(); }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got.id, id);
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.body, "arrived via /new");
  EXPECT_EQ(server.Seen().size(), 2u);
}

TEST_P(HttpTest, DownloadImageReturnsTheBytesAndTheirType) {
  // The length is given because the bytes include NULs, at which the constructor without a length
  // would stop. A body handled as a C string anywhere on the way would be cut in the same manner
  // and fail the comparison.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  LoopbackServer server([&](const SeenRequest&) { return Reply(200, "OK", png, "Content-Type: image/png\r\n"); });

  HttpResponse r = Exchange([&](HttpCallback cb) { return http.DownloadImage(server.Url("/a.png"), 5, cb); });

  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, png);
  EXPECT_EQ(r.contentType, "image/png");
  ASSERT_EQ(server.Seen().size(), 1u);
  EXPECT_EQ(server.Seen()[0].Header("Accept"), "image/*");
}

TEST_P(HttpTest, ManyRequestsAtOnceEachGetTheirOwnAnswerExactlyOnce) {
  LoopbackServer server([](const SeenRequest& q) { return Reply(200, "OK", q.path); });
  constexpr int kCount = 24;
  std::map<HttpRequestId, int> idToIndex;
  std::map<int, std::vector<std::string>> answers;
  for (int i = 0; i < kCount; ++i) {
    // The callback looks up its id in a map that is filled only after Get returns. That works
    // because callbacks run from Poll and not inside the starting call; otherwise at() would
    // throw.
    HttpRequestId id = http.Get(server.Url("/n/" + std::to_string(i)), 10, [&answers, &idToIndex](const HttpResponse& r) {
      answers[idToIndex.at(r.id)].push_back(r.body);
    });
    EXPECT_TRUE(idToIndex.emplace(id, i).second) << "ids must be unique";
  }
  EXPECT_TRUE(PollUntil([&] { return !http.HasActive(); }, 15));
  ASSERT_EQ(answers.size(), static_cast<size_t>(kCount));
  for (const auto& [index, bodies] : answers) {
    // The answers are collected in a list for each index, so a double delivery shows as a size of
    // 2 instead of overwriting the first body.
    ASSERT_EQ(bodies.size(), 1u) << "request " << index;
    EXPECT_EQ(bodies[0], "/n/" + std::to_string(index));
  }
}

TEST_P(HttpTest, CallbackMayStartTheNextRequestAndANestedPollDoesNothing) {
  LoopbackServer server([](const SeenRequest& q) { return Reply(200, "OK", q.path); });
  std::vector<std::string> order;
  http.Get(server.Url("/first"), 5, [&](const HttpResponse& r) {
    order.push_back(r.body);
    http.Poll();  // re-entered from a callback: must neither recurse nor deliver twice
    http.Get(server.Url("/second"), 5, [&](const HttpResponse& r2) { order.push_back(r2.body); });
  });
  EXPECT_TRUE(PollUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"/first", "/second"}));
}

TEST_P(HttpTest, ACallbackThatThrowsIsLoggedAndTheOthersAreStillDelivered) {
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  bool second = false;
  // Malformed addresses fail without any server, so both callbacks are waiting for the next Poll
  // and the throwing one is ahead of the other.
  http.Get("http://[::1", 5, [](const HttpResponse&) { throw std::runtime_error("handler bug"); });
  http.Get("http://[::2", 5, [&](const HttpResponse&) { second = true; });

  EXPECT_NO_THROW(PollUntil([&] { return second; }));
  // Restored before the checks: the sink writes to the local list, and a failing ASSERT would
  // leave the test with that sink still installed.
  SetLogSink(previous);
  EXPECT_TRUE(second);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("handler bug"), std::string::npos) << lines[0];
}

// ---- 4. failures and cancelling ---------------------------------------------------------------

struct FailureCase {
  const char* name;
  std::string path;        // on the loopback server; empty when `url` is used
  std::string url;         // an address of its own ("{refused}" is replaced by a refusing port)
  double timeout;
  HttpError kind;
  long status;
  std::string errorPart;   // a piece the error text must contain
};

TEST_P(HttpTest, FailuresAreValuesWithAClearErrorText) {
  LoopbackServer server([](const SeenRequest& q) {
    if (q.path == "/slow") return Reply(200, "OK", "late", "", 3.0);
    if (q.path == "/missing") return Reply(404, "Not Found", "no such page");
    return Reply(500, "Internal Server Error", "{\"oops\":1}");
  });
  // Status 0 marks the cases in which no HTTP answer arrived. Where one did arrive, the error text
  // repeats its status line.
  const std::vector<FailureCase> cases = {
      {"time-out", "/slow", "", 0.3, HttpError::Timeout, 0, "timed out"},
      {"refused", "", "http://127.0.0.1:{refused}/", 5, HttpError::Connect, 0, "127.0.0.1"},
      {"not found", "/missing", "", 5, HttpError::HttpStatus, 404, "HTTP/1.1 404 Not Found"},
      {"server error", "/boom", "", 5, HttpError::HttpStatus, 500, "HTTP/1.1 500 Internal Server Error"},
      {"malformed address", "", "http://[::1", 5, HttpError::BadRequest, 0, "URL"},
      {"scheme not allowed", "", "ftp://127.0.0.1/file", 5, HttpError::BadRequest, 0, "ftp"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string url = c.path.empty() ? c.url : server.Url(c.path);
    // The 9 is the length of "{refused}". The port is asked for just before use, since the table
    // cannot hold a number that is known only at run time.
    if (auto at = url.find("{refused}"); at != std::string::npos) url.replace(at, 9, std::to_string(RefusingPort()));
    auto started = std::chrono::steady_clock::now();

    HttpResponse r = Exchange([&](HttpCallback cb) { return http.Get(url, c.timeout, cb); });

    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorKind, c.kind) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << "error text: " << r.error;
    if (c.kind == HttpError::Timeout) {
      // The server would answer after 3 s, so less than 2.5 s shows that the limit of 0.3 s ended
      // the exchange, with ample room for a slow machine.
      EXPECT_LT(took, 2.5) << "the time-out was not applied";
    }
  }
  // A non-2xx answer keeps its body: the backend's error pages are readable.
  HttpResponse r = Exchange([&](HttpCallback cb) { return http.Post(server.Url("/boom"), "{}", {}, 5, cb); });
  EXPECT_EQ(r.body, "{\"oops\":1}");
}

TEST_P(HttpTest, CallbacksRunOnlyFromPollNeverInsideTheStartingCall) {
  bool called = false;
  http.Get("http://[::1", 5, [&](const HttpResponse&) { called = true; });  // fails at once
  http.Post("ftp://127.0.0.1/", "x", {}, 5, [&](const HttpResponse&) { called = true; });
  EXPECT_FALSE(called);
  // Both requests have already failed, yet they count as active until their callbacks have run. A
  // loop that sleeps when nothing is active would otherwise never deliver them.
  EXPECT_TRUE(http.HasActive());
  EXPECT_TRUE(PollUntil([&] { return called; }));
}

TEST_P(HttpTest, CancelledRunningRequestNeverCallsBack) {
  LoopbackServer server([](const SeenRequest&) { return Reply(200, "OK", "late", "", 0.4); });
  bool called = false;
  HttpRequestId id = http.Get(server.Url("/slow"), 5, [&](const HttpResponse&) { called = true; });
  // Poll until the server has the request, so the cancel hits a transfer in flight.
  EXPECT_TRUE(PollUntil([&] { return !server.Seen().empty(); }));

  EXPECT_TRUE(http.Cancel(id));
  EXPECT_FALSE(http.HasActive());
  // Keeps polling for 0.8 s, twice the delay of the server, so an answer that slipped past the
  // cancel would have shown up.
  EXPECT_FALSE(PollUntil([&] { return called; }, 0.8));
  EXPECT_FALSE(http.Cancel(id)) << "a cancelled id is unknown";
}

TEST_P(HttpTest, CancelReachesAnEndedRequestThatWaitsForDelivery) {
  // Bad addresses end at once, so all four wait for the next Poll to deliver them.
  std::vector<int> delivered;
  // Declared ahead because the second callback needs the id of a request that is started after it.
  // It is read only when that callback runs, in a later Poll.
  HttpRequestId third = 0;
  HttpRequestId first = http.Get("http://[::1", 5, [&](const HttpResponse&) { delivered.push_back(1); });
  http.Get("http://[::2", 5, [&](const HttpResponse&) {
    delivered.push_back(2);
    EXPECT_TRUE(http.Cancel(third)) << "queued behind this one: must be dropped";
  });
  third = http.Get("http://[::3", 5, [&](const HttpResponse&) { delivered.push_back(3); });
  http.Get("http://[::4", 5, [&](const HttpResponse&) { delivered.push_back(4); });
  EXPECT_TRUE(http.Cancel(first));

  EXPECT_TRUE(PollUntil([&] { return !http.HasActive(); }));
  // Request 1 was cancelled before any Poll, and 3 by the callback of 2 while deliveries were
  // under way. Request 4 must still arrive, so dropping an entry may not disturb the ones behind
  // it.
  EXPECT_EQ(delivered, (std::vector<int>{2, 4}));
  EXPECT_FALSE(http.Cancel(0));
}

// ---- 5. idle information ----------------------------------------------------------------------

TEST_P(HttpTest, IdleInformationFollowsTheTransfers) {
  EXPECT_FALSE(http.HasActive());
  // An idle client answers with the special value kNoWait, not with a time. The same value has to
  // come back at the end, once the answer has been delivered.
  EXPECT_EQ(http.SuggestedWaitSeconds(), HttpClient::kNoWait);

  LoopbackServer server([](const SeenRequest&) { return Reply(200, "OK", "x", "", 0.2); });
  bool done = false;
  http.Get(server.Url("/"), 5, [&](const HttpResponse&) { done = true; });
  EXPECT_TRUE(http.HasActive());
  EXPECT_EQ(http.ActiveCount(), 1u);
  for (int i = 0; i < 5 && !done; ++i) {
    http.Poll();
    double wait = http.SuggestedWaitSeconds();
    EXPECT_GE(wait, 0.0);
    EXPECT_LE(wait, HttpClient::kMaxWaitWhileActive);
  }
  EXPECT_TRUE(PollUntil([&] { return done; }));
  EXPECT_FALSE(http.HasActive());
  EXPECT_EQ(http.SuggestedWaitSeconds(), HttpClient::kNoWait);
}

// ---- 6. routines awaiting an exchange ---------------------------------------------------------

class HttpRoutineTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    Time::Reset();
  }
  // Routines go first, while the client and the base fixture are still in order: a waiting routine
  // holds an open request and a pointer to a local of the finished test.
  void TearDown() override {
    RoutineScheduler::Instance().Clear();
    HttpTest::TearDown();
  }
  // One frame as the frame loop runs it: routines, then the HTTP client.
  void Frame() {
    // Game time moves by a fixed 1/60 s for each frame, however long the frame really takes; the
    // limit in FramesUntil is measured in wall time instead.
    Time::Advance(1.0 / 60);
    RoutineScheduler::Instance().Tick();
    http.Poll();
  }
  bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
};

// The addresses are taken by value because the coroutine goes on after the call has returned, when
// the temporaries passed in are gone. The out pointer is not protected in this way: its target
// must outlive the routine.
Routine PostThenGet(std::string postUrl, std::string getUrl, std::vector<HttpResponse>* out) {
  // (the literals are named first: g++ 12 cannot take a string literal inside a co_await operand)
  std::string body = "{\"action\":\"login\"}";
  HttpHeaders headers = {{"Content-Type", "application/json"}};
  out->push_back(co_await HttpPostAsync(postUrl, body, headers, 5));
  out->push_back(co_await HttpGetAsync(getUrl, 5));
}

TEST_P(HttpRoutineTest, RoutineAwaitsEachExchangeInTurn) {
  LoopbackServer server([](const SeenRequest& q) {
    if (q.method == "POST") return Reply(200, "OK", q.body);
    return Reply(200, "OK", "", "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n");
  });
  std::vector<HttpResponse> got;
  RoutineHandle h = RoutineScheduler::Instance().Start(nullptr, PostThenGet(server.Url("/api"), server.Url("/"), &got));
  EXPECT_TRUE(h);
  EXPECT_TRUE(got.empty()) << "the routine waits for the answer";

  // The routine ends after its second answer, so its end is the signal that both are stored. As
  // each co_await suspends it, the GET is not sent before the POST has been answered.
  EXPECT_TRUE(FramesUntil([&] { return !RoutineScheduler::Instance().IsRunning(h); }));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(got[0].ok) << got[0].error;
  EXPECT_EQ(got[0].body, "{\"action\":\"login\"}");
  EXPECT_TRUE(got[1].ok) << got[1].error;
  EXPECT_EQ(got[1].Header("date"), "Tue, 15 Nov 1994 08:12:31 GMT");
}

// Stores whatever response comes, good or bad. The caller sees has_value() turn true only if the
// routine was resumed, which the stop test uses to prove that it was not.
Routine AwaitRefused(std::string url, std::optional<HttpResponse>* out) { *out = co_await HttpGetAsync(url, 5); }

TEST_P(HttpRoutineTest, RoutineReceivesAFailureAsAValue) {
  std::optional<HttpResponse> got;
  RoutineScheduler::Instance().Start(nullptr, AwaitRefused("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/", &got));
  EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  EXPECT_EQ(got->errorKind, HttpError::Connect);
}

TEST_P(HttpRoutineTest, StoppingAWaitingRoutineCancelsItsRequest) {
  LoopbackServer server([](const SeenRequest&) { return Reply(200, "OK", "late", "", 0.3); });
  std::optional<HttpResponse> got;
  RoutineHandle h = RoutineScheduler::Instance().Start(nullptr, AwaitRefused(server.Url("/slow"), &got));
  EXPECT_TRUE(FramesUntil([&] { return !server.Seen().empty(); }));
  EXPECT_TRUE(http.HasActive());

  RoutineScheduler::Instance().Stop(h);

  EXPECT_FALSE(http.HasActive()) << "the request outlived its routine";
  // The condition is never true, so this runs frames for the full 0.6 s, twice the delay of the
  // server; the result is ignored on purpose.
  FramesUntil([] { return false; }, 0.6);  // the answer would have come meanwhile
  EXPECT_FALSE(got.has_value());
}

// ---- 7. answers framed in other ways, and broken ones -----------------------------------------

struct RawAnswerCase {
  const char* name;
  std::string raw;          // sent as is, then the connection is closed
  size_t maxBodyBytes;      // of the request; 0: no limit
  HttpError kind;
  std::string body;         // when the exchange succeeds
  bool loopbackOnly;        // curl reads this one differently (or takes it): checked on ours only
};

TEST_P(HttpTest, AnswersAreReadByTheirFramingAndBrokenOnesFail) {
  const std::string big(200 * 1024, 'h');
  // In the chunked case, sizes 5 and 7 frame "hello" and ", world", and the extension ";x=1" must
  // be ignored. With a limit of 10, the first chunk of 8 bytes still fits and the second makes 16,
  // so the sum counts and not the single chunk. "Cut short" delivers 9 of the 50 bytes it
  // announced before the connection closes.
  const std::vector<RawAnswerCase> cases = {
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;x=1\r\n, world\r\n0\r\n\r\n", 0,
       HttpError::None, "hello, world", false},
      {"until the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end", 0, HttpError::None, "to the end", false},
      {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + Reply(200, "OK", "real").raw, 0, HttpError::None, "real",
       false},
      {"longer than allowed", Reply(200, "OK", std::string(100, 'b')).raw, 10, HttpError::TooLarge, "", false},
      {"chunks longer than allowed", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8\r\n12345678\r\n8\r\n12345678\r\n0\r\n\r\n",
       10, HttpError::TooLarge, "", false},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nonly this", 0, HttpError::Other, "", false},
      {"nothing at all", "", 0, HttpError::Other, "", false},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", 0, HttpError::Other, "", true},
      {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n", 0, HttpError::Other, "",
       true},
      {"headers without end", "HTTP/1.1 200 OK\r\nX-Big: " + big, 0, HttpError::Other, "", true},
  };
  for (const RawAnswerCase& c : cases) {
    if (c.loopbackOnly && GetParam() != Transport::Loopback) continue;
    SCOPED_TRACE(c.name);
    // The text goes out unchanged, and Loop closes the socket right after it. That close is what
    // ends the body in "until the close", and in "nothing at all" it is the only thing the client
    // gets.
    LoopbackServer server([&](const SeenRequest&) { return Canned{c.raw}; });
    HttpResponse r = Exchange([&](HttpCallback cb) {
      // Built by hand because the limit on the body size is a field of the request.
      HttpRequest q;
      q.url = server.Url("/raw");
      q.timeoutSeconds = 5;
      q.maxBodyBytes = c.maxBodyBytes;
      return http.Send(q, cb);
    });
    EXPECT_EQ(r.errorKind, c.kind) << r.error;
    EXPECT_EQ(r.ok, c.kind == HttpError::None);
    if (r.ok) {
      EXPECT_EQ(r.body, c.body);
    } else {
      EXPECT_FALSE(r.error.empty());
    }
    if (c.kind == HttpError::TooLarge) {
      // No partial body may remain, so a caller cannot mistake the first bytes for the whole
      // answer.
      EXPECT_EQ(r.body, "");
    }
  }
}

// Runs each test of the fixture once for each transport. The lambda supplies the last part of the
// test name, so a failure shows at once which transport it belongs to.
INSTANTIATE_TEST_SUITE_P(Transports, HttpTest, ::testing::Values(Transport::Loopback, Transport::Curl),
                         [](const auto& info) { return info.param == Transport::Loopback ? "Loopback" : "Curl"; });
INSTANTIATE_TEST_SUITE_P(Transports, HttpRoutineTest, ::testing::Values(Transport::Loopback, Transport::Curl),
                         [](const auto& info) { return info.param == Transport::Loopback ? "Loopback" : "Curl"; });

// ---- 8. which addresses skip curl -------------------------------------------------------------

struct RouteCase {
  std::string url;
  PlainRoute route;
  std::string host;     // when Plain
  int port;
  std::string target;
};

TEST(PlainHttpRouteTest, OnlyPlainHttpToALiteralOrLocalhostSkipsCurl) {
  // The plain rows show the clean-up: "#top" is dropped, a missing port becomes 80, and a missing
  // path becomes "/", so "?q" turns into "/?q". Scheme and host ignore case, and localhost becomes
  // 127.0.0.1. Other means a valid address that is left to curl, whereas Malformed is rejected:
  // 99999 is above the highest port, 65535, and a space or line break would break up the request
  // line.
  const std::vector<RouteCase> cases = {
      {"http://127.0.0.1:8080/api?x=1#top", PlainRoute::Plain, "127.0.0.1", 8080, "/api?x=1"},
      {"HTTP://LocalHost/healthz", PlainRoute::Plain, "127.0.0.1", 80, "/healthz"},
      {"http://[::1]:9000", PlainRoute::Plain, "::1", 9000, "/"},
      {"http://10.0.0.7?q", PlainRoute::Plain, "10.0.0.7", 80, "/?q"},
      {"https://127.0.0.1/", PlainRoute::Other, "", 0, ""},
      {"http://example.com/a.png", PlainRoute::Other, "", 0, ""},
      {"http://user@127.0.0.1/", PlainRoute::Other, "", 0, ""},
      {"http://127.1/", PlainRoute::Other, "", 0, ""},  // a short form only curl reads
      {"http://[::1", PlainRoute::Malformed, "", 0, ""},
      {"http://127.0.0.1:99999/", PlainRoute::Malformed, "", 0, ""},
      {"http://127.0.0.1:80x/", PlainRoute::Malformed, "", 0, ""},
      {"http://127.0.0.1/a b", PlainRoute::Malformed, "", 0, ""},
      {"http://127.0.0.1/a\r\nX-Injected: 1", PlainRoute::Malformed, "", 0, ""},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.url);
    PlainHttpUrl u;
    ASSERT_EQ(PlainHttpExchange::Route(c.url, u), c.route);
    // The parts are compared only for the plain route; the other rows hold mere placeholders
    // there.
    if (c.route != PlainRoute::Plain) continue;
    EXPECT_EQ(u.host, c.host);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.target, c.target);
  }
}

TEST(PlainHttpRouteTest, AHeaderWithALineBreakIsRefusedNotSent) {
  LoopbackServer server([](const SeenRequest&) { return Reply(200, "OK", "x"); });
  HttpClient& http = HttpClient::Instance();
  std::optional<HttpResponse> got;
  // Written out as is, the value would end its header line early and add a second header, so the
  // request has to fail before anything is sent.
  http.Post(server.Url("/api"), "{}", {{"X-Trace", "7\r\nX-Injected: 1"}}, 5, [&](const HttpResponse& r) { got = r; });
  // This test has no fixture, so it polls by itself, for at least half a second if no answer
  // comes.
  for (int i = 0; i < 500 && !got; ++i) {
    http.Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->errorKind, HttpError::BadRequest) << got->error;
  // The error alone would not prove it: the empty list shows that the server received no complete
  // request.
  EXPECT_TRUE(server.Seen().empty());
}

}  // namespace
