/*
 * Carries one HTTP/1.1 exchange over a non-blocking socket, as a state machine that Step moves
 * along. Route sorts the address and fills the PlainHttpUrl; Start writes the whole request into
 * out_ and begins to connect; Step checks the time-outs, then runs Connect, Send and Receive as
 * far as the socket allows. Receive gathers bytes in in_, which ParseHead and ParseBody consume. A
 * redirect leads back to Start with a new address, or leaves its URL in handOver_ for
 * RemainingRequest. Finish and Fail close the socket and set Done.
 */
#include "engine/net/PlainHttpExchange.h"

// Sections
//   1. helpers (text, addresses)
//   2. routing an address
//   3. connecting and sending
//   4. reading the answer: head, body, redirects
//   5. the outcome

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifndef NIMBO_VERSION
// Must be a string literal, since the User-Agent line joins it to its neighbours at compile time.
#define NIMBO_VERSION "0"
#endif

namespace engine {

namespace {

// ---- 1. helpers -------------------------------------------------------------------------------

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// The carriage return is trimmed only at the back, because lines are cut at the line feed and keep
// it there. The result points into the caller's text, so copy it before that text changes.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The address as an error text names it: "127.0.0.1 port 8080".
std::string Where(const PlainHttpUrl& u) { return u.host + " port " + std::to_string(u.port); }

long Milliseconds(std::chrono::steady_clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// The clamp keeps the conversion to clock ticks, and the sum with a time point, from overflowing.
// It also cuts a time-out longer than a day (86400 s) to one day.
std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::clamp(s, 0.0, 86400.0)));
}

// Other 3xx codes, such as 304, are no redirect here and end the exchange as ordinary answers.
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// ---- 2. routing an address --------------------------------------------------------------------

PlainRoute PlainHttpExchange::Route(const std::string& url, PlainHttpUrl& out) {
  constexpr std::string_view kScheme = "http://";
  // 1. Only plain http; https and the rest are curl's.
  if (!StartsWithNoCase(url, kScheme)) return PlainRoute::Other;
  // The target goes into the request line as it stands, where a space would split it and a line
  // break would begin a new line. The loop variable is unsigned so that bytes from 0x80 up do not
  // turn negative and fail the test.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return PlainRoute::Malformed;  // a space or a control byte
  }
  // 2. Split the authority from the target; drop the fragment.
  std::string_view rest = std::string_view(url).substr(kScheme.size());
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view target = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  target = target.substr(0, target.find('#'));
  // Checked before the split at the colon, or the colon of "user:word@host" could be taken for the
  // one before a port.
  if (authority.find('@') != std::string_view::npos) return PlainRoute::Other;  // a user name
  // 3. The host: a bracketed IPv6 literal, an IPv4 literal, or localhost.
  std::string_view host, port;
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return PlainRoute::Malformed;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    // After the bracket only a port may follow: "[::1]:8080" gives host "::1" and port "8080",
    // while "[::1]x" is malformed.
    if (!after.empty() && after.front() != ':') return PlainRoute::Malformed;
    if (!after.empty()) port = after.substr(1);
  } else {
    // Without a colon, substr takes the whole authority as the host. An IPv6 address without
    // brackets, such as "::1", splits into ":" and "1", matches no literal below and is routed to
    // Other.
    size_t colon = authority.rfind(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (host.empty()) return PlainRoute::Malformed;
  // 4. The port: digits, 1 to 65535; none (or an empty one) is 80.
  int number = 80;
  if (!port.empty()) {
    // At most five digits reach stoi, so it cannot throw; a value such as 70000 is then caught by
    // the range test.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return PlainRoute::Malformed;
    }
    number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return PlainRoute::Malformed;
  }
  PlainHttpUrl u;
  std::string hostText(host);
  // Only room for inet_pton to write to, large enough for either family. The exchange keeps the
  // host as text and converts it again in Start.
  unsigned char bytes[sizeof(in6_addr)];
  if (EqualsNoCase(hostText, "localhost")) {
    // No look-up is made: localhost is the IPv4 loopback address. The authority below keeps the
    // caller's spelling, so the Host header still says "localhost:8080".
    u.host = "127.0.0.1";
  } else if (authority.front() == '[' && inet_pton(AF_INET6, hostText.c_str(), bytes) == 1) {
    u.host = hostText;
    u.ipv6 = true;
  } else if (authority.front() != '[' && inet_pton(AF_INET, hostText.c_str(), bytes) == 1) {
    u.host = hostText;
  } else {
    return PlainRoute::Other;  // a host name (or a scoped IPv6 literal): curl resolves it
  }
  u.port = number;
  u.authority = std::string(authority);
  // A request line needs a path: an empty target becomes "/" and "?q=1" becomes "/?q=1".
  u.target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
  // Written only for Plain; with the other two results the caller's value is left as it was.
  out = std::move(u);
  return PlainRoute::Plain;
}

// ---- 3. connecting and sending ----------------------------------------------------------------

PlainHttpExchange::PlainHttpExchange(HttpRequest request, PlainHttpUrl url, Clock::time_point started)
    : request_(std::move(request)), url_(std::move(url)), sentAt_(started) {
  // The budget is counted down across the hops, while request_.maxRedirects keeps the original
  // number for the error text.
  redirectsLeft_ = request_.maxRedirects;
  response_.id = 0;
}

PlainHttpExchange::~PlainHttpExchange() { CloseSocket(); }

void PlainHttpExchange::CloseSocket() {
  if (fd_ >= 0) close(fd_);
  // Setting -1 makes a second call harmless, as when the destructor runs after Finish. Closing the
  // old number again could hit a descriptor opened since by other code.
  fd_ = -1;
}

// Runs for the first address and again for each redirect followed here, so it clears what the last
// answer left behind. sentAt_ and redirectsLeft_ are not reset: the whole time-out and the
// redirect limit span all hops. The old socket must be closed before the call, as fd_ is
// overwritten.
void PlainHttpExchange::Start() {
  started_ = true;
  connectStarted_ = Clock::now();
  in_.clear();
  gotAny_ = false;
  framing_ = Framing::None;
  inChunk_ = false;
  response_.status = 0;
  response_.headers.clear();
  response_.body.clear();
  statusLine_.clear();

  // 1. The request's bytes: its line, the usual headers (a header of the caller's with the same
  //    name replaces one), then the caller's, then the body.
  for (const auto& [name, value] : request_.headers) {
    // A line break inside a name or value would end the header early and let the rest pass as a
    // further header or as the body.
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
      return Fail(HttpError::BadRequest, "the header \"" + name + "\" holds a line break or a colon; fix the caller");
    }
  }
  auto callerHas = [&](std::string_view name) {
    return std::any_of(request_.headers.begin(), request_.headers.end(),
                       [&](const auto& h) { return EqualsNoCase(h.first, name); });
  };
  // An empty POST or PUT counts as having a body, so it still states "Content-Length: 0" and the
  // server does not have to guess.
  bool hasBody = request_.method == "POST" || request_.method == "PUT" || !request_.body.empty();
  out_ = request_.method + " " + url_.target + " HTTP/1.1\r\n";
  if (!callerHas("Host")) out_ += "Host: " + url_.authority + "\r\n";
  if (!callerHas("User-Agent")) out_ += "User-Agent: NimboBlocks/" NIMBO_VERSION "\r\n";
  if (!callerHas("Accept")) out_ += "Accept: */*\r\n";
  if (request_.method == "POST" && !callerHas("Content-Type")) {
    out_ += "Content-Type: application/x-www-form-urlencoded\r\n";  // what curl sends for a raw POST
  }
  for (const auto& [name, value] : request_.headers) {
    // These two are written below from what is really sent. A caller's own length could disagree
    // with the body, and a kept-alive connection would leave an answer framed by the close without
    // an end.
    if (EqualsNoCase(name, "Content-Length") || EqualsNoCase(name, "Connection")) continue;
    // An empty Expect is how curl is told to leave that header out; nothing here adds one, so
    // there is nothing to send.
    if (EqualsNoCase(name, "Expect") && value.empty()) continue;
    out_ += name + ": " + value + "\r\n";
  }
  if (hasBody) out_ += "Content-Length: " + std::to_string(request_.body.size()) + "\r\n";
  // Asks the server to close after its answer, as each exchange uses its socket for one request
  // only. The empty line ends the headers.
  out_ += "Connection: close\r\n\r\n";
  if (hasBody) out_ += request_.body;
  sent_ = 0;

  // 2. A non-blocking socket, connecting.
  fd_ = socket(url_.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return Fail(HttpError::Other, std::string("could not open a socket: ") + std::strerror(errno));
  int rc;
  if (url_.ipv6) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<uint16_t>(url_.port));
    // The result needs no check: Route accepted this same text with the same address family.
    inet_pton(AF_INET6, url_.host.c_str(), &a.sin6_addr);
    rc = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(url_.port));
    inet_pton(AF_INET, url_.host.c_str(), &a.sin_addr);
    rc = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  // A non-blocking connect normally reports EINPROGRESS, and Connect learns the outcome later.
  // Other errors are final. A result of 0 means it is connected already, so the Connecting state
  // is skipped.
  if (rc != 0 && errno != EINPROGRESS) {
    return Fail(HttpError::Connect, "could not connect to " + Where(url_) + ": " + std::strerror(errno));
  }
  state_ = rc == 0 ? State::Sending : State::Connecting;
}

void PlainHttpExchange::Step() {
  // 1. The time-outs: the whole exchange's, and the connect's while connecting.
  Clock::time_point now = Clock::now();
  // Measured from sentAt_, so time spent on earlier redirects counts too.
  if (request_.timeoutSeconds > 0 && now >= sentAt_ + Seconds(request_.timeoutSeconds)) {
    return Fail(HttpError::Timeout, "Operation timed out after " + std::to_string(Milliseconds(now - sentAt_)) +
                                        " milliseconds talking to " + Where(url_));
  }
  if (state_ == State::Connecting && request_.connectTimeoutSeconds > 0 &&
      now >= connectStarted_ + Seconds(request_.connectTimeoutSeconds)) {
    return Fail(HttpError::Timeout, "Connection timed out after " +
                                        std::to_string(Milliseconds(now - connectStarted_)) +
                                        " milliseconds connecting to " + Where(url_));
  }
  // 2. As far as the socket goes without blocking.
  if (state_ == State::Connecting) Connect();
  // state_ is read afresh at each test, so one Step can connect, send and begin to read. After a
  // Fail it is Done and none of the later tests match.
  if (state_ == State::Sending) Send();
  if (state_ == State::ReadingHead || state_ == State::ReadingBody) Receive();
}

// What to poll the socket for between steps. A connect that has ended, well or badly, shows itself
// as writable.
short PlainHttpExchange::Events() const {
  return (state_ == State::Connecting || state_ == State::Sending) ? POLLOUT : POLLIN;
}

// The earliest moment at which Step would report a time-out; time_point::max() means there is
// none. With 30 s for the whole and 10 s for a connect begun at once, it is 10 s in while
// connecting and 30 s in afterwards.
PlainHttpExchange::Clock::time_point PlainHttpExchange::Deadline() const {
  Clock::time_point d = Clock::time_point::max();
  if (request_.timeoutSeconds > 0) d = sentAt_ + Seconds(request_.timeoutSeconds);
  if (state_ == State::Connecting && request_.connectTimeoutSeconds > 0) {
    d = std::min(d, connectStarted_ + Seconds(request_.connectTimeoutSeconds));
  }
  return d;
}

void PlainHttpExchange::Connect() {
  pollfd p{fd_, POLLOUT, 0};
  // A time-out of 0 makes poll return at once. An interrupted poll is treated like a connect still
  // under way and is tried again at the next Step.
  if (poll(&p, 1, 0) <= 0) return;  // still connecting
  int error = 0;
  socklen_t len = sizeof error;
  // Writable does not mean connected: a refused connect wakes poll as well. SO_ERROR tells them
  // apart, with 0 for success.
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
  if (error != 0) {
    return Fail(HttpError::Connect, "could not connect to " + Where(url_) + ": " + std::strerror(error));
  }
  state_ = State::Sending;
}

void PlainHttpExchange::Send() {
  while (sent_ < out_.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it the
    // SIGPIPE signal would by default end the process.
    ssize_t n = send(fd_, out_.data() + sent_, out_.size() - sent_, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
      return Fail(HttpError::Other, "the connection to " + Where(url_) + " broke while sending: " + std::strerror(errno));
    }
    // The socket may take only part of the bytes; sent_ remembers where the next Step goes on.
    sent_ += static_cast<size_t>(n);
  }
  // Gives the memory back while the answer is awaited. request_ still holds the body for a
  // redirect or a hand-over.
  out_.clear();
  out_.shrink_to_fit();
  state_ = State::ReadingHead;
}

// ---- 4. reading the answer --------------------------------------------------------------------

void PlainHttpExchange::Receive() {
  char buffer[64 * 1024];
  while (state_ == State::ReadingHead || state_ == State::ReadingBody) {
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    // Nothing to read for now. What has arrived stays in in_ and the next Step goes on from there.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n < 0) {
      return Fail(HttpError::Other, "the connection to " + Where(url_) + " broke: " + std::strerror(errno));
    }
    // A close is not yet a failure: it is what ends an UntilClose body, so the parsers get their
    // turn first.
    bool closed = n == 0;
    if (!closed) {
      gotAny_ = true;
      in_.append(buffer, static_cast<size_t>(n));
    }
    // A false from ParseHead means that more bytes are needed, that the exchange ended, or that a
    // redirect took over; state_ tells which. On true, the body step below runs in the same pass,
    // so an answer with "Content-Length: 0" finishes without another read.
    if (state_ == State::ReadingHead && !ParseHead()) {
      if (state_ != State::ReadingHead) return;  // ended, or started over at a redirect's address
      if (closed) {
        return Fail(HttpError::Other, gotAny_ ? "the answer from " + Where(url_) + " ended inside its headers"
                                              : "Empty reply from server at " + Where(url_));
      }
      continue;
    }
    if (state_ == State::ReadingBody) ParseBody(closed);
    // ParseBody saw the close and still did not finish, so bytes are missing: the connection ended
    // within a stated length or before the last chunk.
    if (closed && state_ == State::ReadingBody) {
      return Fail(HttpError::Other, "the connection to " + Where(url_) + " closed before the whole answer arrived");
    }
  }
}

// Reads the status line and the headers once the blank line after them is in; a "1xx" interim
// answer is skipped. Picks how the body is framed, or follows a redirect.
bool PlainHttpExchange::ParseHead() {
  // Each turn handles one head; only an interim answer leads to a second turn.
  for (;;) {
    size_t end = in_.find("\r\n\r\n");
    size_t skip = 4;
    // Servers that end lines with a bare line feed are accepted too. Whichever blank line comes
    // first ends the head, so a "\n\n" inside the body does not win over an earlier "\r\n\r\n".
    if (size_t bare = in_.find("\n\n"); bare != std::string::npos && bare < end) end = bare, skip = 2;
    if (end == std::string::npos) {
      // Tested only while no blank line is found, so that a server sending headers without end
      // cannot make in_ grow without bound.
      if (in_.size() > kMaxHeadBytes) {
        Fail(HttpError::Other, "bad answer from " + Where(url_) + ": its headers are longer than " +
                                   std::to_string(kMaxHeadBytes / 1024) + " KiB");
      }
      return false;
    }
    // A view into in_: what must last, such as the status line and the headers, is copied out
    // before the erase below.
    std::string_view head(in_.data(), end);
    size_t lineEnd = head.find('\n');
    std::string_view status = Trim(head.substr(0, lineEnd));
    // 1. "HTTP/1.x NNN reason".
    if (status.substr(0, 7) != "HTTP/1." || status.size() < 12 || status[8] != ' ' ||
        !std::all_of(status.begin() + 9, status.begin() + 12, [](char c) { return c >= '0' && c <= '9'; })) {
      Fail(HttpError::Other, "bad answer from " + Where(url_) + ": it is not HTTP (\"" +
                                 std::string(status.substr(0, 40)) + "\")");
      return false;
    }
    // In "HTTP/1.1 404 Not Found" the code stands at positions 9 to 11. They were checked to be
    // digits, so stol cannot throw.
    long code = std::stol(std::string(status.substr(9, 3)));
    // 2. The headers, in order.
    response_.headers.clear();
    // A head of the status line alone has no line feed; pos then starts at the end and no header
    // is read.
    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 1;
    while (pos < head.size()) {
      size_t e = head.find('\n', pos);
      if (e == std::string_view::npos) e = head.size();
      std::string_view line = head.substr(pos, e - pos);
      if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        response_.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
      }
      pos = e + 1;
    }
    statusLine_ = std::string(status);
    in_.erase(0, end + skip);
    if (code >= 100 && code < 200) continue;  // an interim answer; the real one follows
    response_.status = code;
    break;
  }
  // 3. A redirect to follow.
  if (request_.maxRedirects > 0 && IsRedirect(response_.status) && response_.Header("Location")) {
    // Reached only when redirects are allowed and a Location came; otherwise the 3xx answer itself
    // is read to its end and returned. The false keeps Receive from parsing a body that is no
    // longer wanted.
    FollowRedirect();
    return false;
  }
  // 4. How the body is framed.
  auto length = response_.Header("Content-Length");
  auto coding = response_.Header("Transfer-Encoding");
  // These answers carry no body whatever their headers say. A HEAD answer may state the length a
  // GET would have, and waiting for those bytes would end in a failure. Chunked is tested before
  // Content-Length, so it wins when both are present.
  if (request_.method == "HEAD" || response_.status == 204 || response_.status == 304) {
    framing_ = Framing::None;
  } else if (coding && coding->find("chunked") != std::string::npos) {
    framing_ = Framing::Chunked;
  } else if (length) {
    // Up to 18 digits fit into 64 bits, so stoull cannot overflow, nor can the sum in TakeBody.
    if (length->empty() || length->size() > 18 ||
        !std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; })) {
      Fail(HttpError::Other, "bad answer from " + Where(url_) + ": Content-Length \"" + *length + "\"");
      return false;
    }
    framing_ = Framing::Length;
    remaining_ = std::stoull(*length);
    // The whole length is checked once here, which is why the Length case of ParseBody appends
    // without asking again.
    if (!TakeBody(nullptr, remaining_)) return false;  // longer than allowed: ends at once
  } else {
    framing_ = Framing::UntilClose;
  }
  state_ = State::ReadingBody;
  return true;
}

// Resolves the Location against this address and starts over there, or hands over to curl.
void PlainHttpExchange::FollowRedirect() {
  // With maxRedirects 5, five redirects are followed and a sixth fails.
  if (redirectsLeft_ <= 0) {
    return Fail(HttpError::Other, "Maximum (" + std::to_string(request_.maxRedirects) + ") redirects followed");
  }
  --redirectsLeft_;
  std::string location = *response_.Header("Location");
  std::string next;
  if (location.find("://") != std::string::npos) {
    next = location;
  } else if (location.rfind("//", 0) == 0) {
    next = "http:" + location;
  } else if (!location.empty() && location.front() == '/') {
    next = "http://" + url_.authority + location;
  } else {
    // A relative Location replaces the last part of the path: from "/a/b?x=1", "c" leads to
    // "/a/c". The query goes first, as a slash inside it would mislead rfind.
    std::string path = url_.target.substr(0, url_.target.find('?'));
    next = "http://" + url_.authority + path.substr(0, path.rfind('/') + 1) + location;
  }
  // Must come before Start, which puts a new socket into fd_ and would lose the old one.
  CloseSocket();
  request_.url = next;
  PlainHttpUrl target;
  switch (Route(next, target)) {
    case PlainRoute::Plain:
      url_ = std::move(target);
      state_ = State::Queued;
      return Start();
    case PlainRoute::Other:
      // Done without Finish or Fail: response_ holds no outcome of the exchange here, and
      // handOver_ says where RemainingRequest goes on.
      handOver_ = next;
      state_ = State::Done;
      return;
    case PlainRoute::Malformed:
      return Fail(HttpError::BadRequest, "the redirect leads to a malformed URL: " + next);
  }
}

// Appends body bytes within the size limit; with `data` null only checks that `size` more fit.
bool PlainHttpExchange::TakeBody(const char* data, size_t size) {
  // Without a limit in the request, kMaxBodyBytes applies. A body of exactly the limit still
  // passes.
  size_t limit = request_.maxBodyBytes > 0 ? request_.maxBodyBytes : kMaxBodyBytes;
  if (response_.body.size() + size > limit) {
    Fail(HttpError::TooLarge, "the answer is larger than " + std::to_string(limit) + " bytes");
    return false;
  }
  if (data) response_.body.append(data, size);
  return true;
}

// Called after each read with all that is waiting in in_. It takes what it can use and leaves an
// incomplete chunk for the next call; closed matters only to a body that the close itself ends.
void PlainHttpExchange::ParseBody(bool closed) {
  switch (framing_) {
    case Framing::None:
      return Finish();
    case Framing::UntilClose:
      if (!TakeBody(in_.data(), in_.size())) return;
      in_.clear();
      if (closed) Finish();
      return;
    case Framing::Length: {
      // With 10 bytes missing and 4 in in_, 4 are taken and 6 remain for later reads.
      size_t take = std::min(remaining_, in_.size());
      response_.body.append(in_, 0, take);
      remaining_ -= take;
      in_.clear();  // anything past the length is not ours
      if (remaining_ == 0) Finish();
      return;
    }
    case Framing::Chunked:
      for (;;) {
        // inChunk_ says which half comes next, the size line or the data, so a chunk split over
        // several reads resumes at the right place.
        if (!inChunk_) {
          size_t e = in_.find('\n');
          if (e == std::string::npos) {
            if (in_.size() > 1024) Fail(HttpError::Other, "bad answer from " + Where(url_) + ": a chunk size line is too long");
            return;
          }
          std::string line(Trim(std::string_view(in_).substr(0, e)));
          // Drops a chunk extension: "1a;name=x" leaves "1a", which is 26 bytes. Fifteen hex
          // digits at most stay below 2 to the 60th, so stoull cannot overflow.
          line = line.substr(0, line.find(';'));
          if (line.empty() || line.size() > 15 || line.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return Fail(HttpError::Other, "bad answer from " + Where(url_) + ": a chunk size \"" + line + "\"");
          }
          remaining_ = std::stoull(line, nullptr, 16);
          in_.erase(0, e + 1);
          if (remaining_ == 0) return Finish();  // the last chunk; trailers are not kept
          // Refused on the announced size, before the chunk's data is gathered in in_.
          if (!TakeBody(nullptr, remaining_)) return;
          inChunk_ = true;
        }
        // The chunk's data and the line break after it.
        if (in_.size() < remaining_ + 2) return;
        // Reached once the chunk is complete: a size of 5 waits for 7 bytes, appends 5 and erases
        // all 7. The loop then goes on, as one read can bring several chunks.
        response_.body.append(in_, 0, remaining_);
        in_.erase(0, remaining_ + 2);
        inChunk_ = false;
      }
  }
}

// ---- 5. the outcome ---------------------------------------------------------------------------

void PlainHttpExchange::Finish() {
  CloseSocket();
  state_ = State::Done;
  HttpResponse& r = response_;
  // Counted from sentAt_, so it includes the redirects that led here.
  r.seconds = std::chrono::duration<double>(Clock::now() - sentAt_).count();
  if (auto type = r.Header("Content-Type")) r.contentType = *type;
  if (r.status < 200 || r.status >= 300) {
    r.ok = false;
    r.errorKind = HttpError::HttpStatus;
    r.error = statusLine_;
  } else {
    r.ok = true;
    r.errorKind = HttpError::None;
    r.error.clear();
  }
}

// Ends the exchange from whatever state it is in; callers return right after it. The status and
// headers read so far stay in response_, and so does a partial body unless the answer was too
// large.
void PlainHttpExchange::Fail(HttpError kind, std::string error) {
  CloseSocket();
  state_ = State::Done;
  response_.ok = false;
  response_.errorKind = kind;
  response_.error = std::move(error);
  response_.seconds = std::chrono::duration<double>(Clock::now() - sentAt_).count();
  if (kind == HttpError::TooLarge) response_.body.clear();  // as curl's path: no partial image
}

// What is left for curl to do after a hand-over; it has meaning only once handOver_ is set. The
// method, headers and body are the original ones, and the redirect budget is what remains of it.
HttpRequest PlainHttpExchange::RemainingRequest() const {
  HttpRequest r = request_;
  r.url = handOver_;
  r.maxRedirects = std::max(redirectsLeft_, 0);
  if (r.timeoutSeconds > 0) {
    double used = std::chrono::duration<double>(Clock::now() - sentAt_).count();
    // Of 10 s with 4 s used, 6 s are left. The floor of 0.001 matters because 0 would mean no
    // time-out at all.
    r.timeoutSeconds = std::max(r.timeoutSeconds - used, 0.001);
  }
  return r;
}

}  // namespace engine
