#pragma once
// PlainHttpExchange: one HTTP/1.1 exchange over a plain non-blocking socket, for http:// addresses
// whose host is an IP literal or "localhost" (the built-in backend, a server on this machine).
// No TLS and no name look-up: those addresses go through curl (HttpClient).
//
//   PlainHttpUrl url;
//   if (PlainHttpExchange::Route(request.url, url) == PlainRoute::Plain) {
//     PlainHttpExchange x(request, url, now);
//     x.Start();  ... x.Step() while !x.Done(), waiting on x.Fd() for x.Events() ...
//     x.HandOverUrl().empty() ? deliver(x.Response()) : hand the request to curl
//   }
//
// One connection per exchange ("Connection: close"); the answer is read to its Content-Length,
// its last chunk, or the close. A GET redirect to another such address is followed on a new
// connection; one to any other address ends the exchange with HandOverUrl() set. Step() never
// blocks and never calls back; failures end up in Response() as values.
#include <chrono>
#include <string>

#include "engine/net/HttpClient.h"

namespace engine {

enum class PlainRoute {
  Plain,      // http:// to an IP literal or localhost: this transport
  Other,      // anything else (https, host names, user names in the address): curl's
  Malformed,  // an http:// address that is not one (an unclosed "[", a bad port, a space)
};

struct PlainHttpUrl {
  std::string host;       // the address to connect to: "127.0.0.1", "::1" (no brackets)
  bool ipv6 = false;
  int port = 80;
  std::string authority;  // as written after "http://": "127.0.0.1:8080", "[::1]:80"
  std::string target;     // "/path?query"; "/" when the address has no path
};

class PlainHttpExchange {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr size_t kMaxHeadBytes = 64 * 1024;
  // The longest body taken when the request sets no limit of its own.
  static constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

  // Sorts an address: this transport's (filling `out`), curl's, or malformed.
  static PlainRoute Route(const std::string& url, PlainHttpUrl& out);

  // `started` is when the request was sent: the time-out counts from there, across redirects.
  PlainHttpExchange(HttpRequest request, PlainHttpUrl url, Clock::time_point started);
  ~PlainHttpExchange();
  PlainHttpExchange(const PlainHttpExchange&) = delete;
  PlainHttpExchange& operator=(const PlainHttpExchange&) = delete;

  // Opens the socket and begins connecting (non-blocking).
  void Start();
  // Moves the exchange along as far as it goes without blocking; checks the time-outs.
  void Step();

  bool Started() const { return started_; }
  bool Done() const { return state_ == State::Done; }
  int Fd() const { return fd_; }
  short Events() const;  // POLLIN or POLLOUT, for poll()
  // When the time-out (or the connect time-out) runs out; max() when neither is set.
  Clock::time_point Deadline() const;
  const std::string& HostKey() const { return url_.authority; }

  // Once Done(): the outcome, or the address a redirect leads to that is not this transport's
  // (then `RemainingRequest()` is the request to send there).
  HttpResponse& Response() { return response_; }
  const std::string& HandOverUrl() const { return handOver_; }
  HttpRequest RemainingRequest() const;

 private:
  enum class State { Queued, Connecting, Sending, ReadingHead, ReadingBody, Done };
  enum class Framing { None, Length, Chunked, UntilClose };

  void Connect();
  void Send();
  void Receive();
  bool ParseHead();   // false while the head is incomplete (or the exchange ended)
  void ParseBody(bool closed);
  void FollowRedirect();
  bool TakeBody(const char* data, size_t size);
  void Finish();
  void Fail(HttpError kind, std::string error);
  void CloseSocket();

  HttpRequest request_;
  PlainHttpUrl url_;
  Clock::time_point sentAt_;
  Clock::time_point connectStarted_;
  bool started_ = false;
  State state_ = State::Queued;
  int fd_ = -1;
  int redirectsLeft_ = 0;

  std::string out_;  // the request's bytes
  size_t sent_ = 0;
  std::string in_;   // received, not yet parsed
  bool gotAny_ = false;

  std::string statusLine_;
  Framing framing_ = Framing::None;
  size_t remaining_ = 0;   // of the body (Length) or of the current chunk (Chunked)
  bool inChunk_ = false;   // Chunked: reading a chunk's data, not its size line

  HttpResponse response_;
  std::string handOver_;
};

}  // namespace engine
