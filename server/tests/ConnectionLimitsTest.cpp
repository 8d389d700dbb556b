// Clients that are slow, idle, too many or too large on purpose: each is bounded, and an
// honest client is still served. Attack clients come from other loopback addresses
// (127.0.0.2 and up) so that the cap per address applies to them and not to the honest one.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServerFixture.h"

namespace gwnet::test {
namespace {

using namespace std::chrono_literals;

// A plain TCP client from a chosen loopback address.
class RawClient {
public:
  RawClient(const std::string& source, int port) {
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &address.sin_addr);
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      Close();
      return;
    }
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      Close();
    }
  }
  ~RawClient() { Close(); }
  RawClient(const RawClient&) = delete;

  bool Connected() const { return _fd >= 0; }
  bool Send(const std::string& text) {
    return _fd >= 0 && ::send(_fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Everything the server sends until it closes the connection or `wait` passes.
  std::string Receive(std::chrono::milliseconds wait) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (_fd >= 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{_fd, POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) {
        continue;
      }
      char buffer[4096];
      ssize_t got = ::recv(_fd, buffer, sizeof buffer, 0);
      if (got <= 0) {
        _closedByServer = true;
        break;
      }
      text.append(buffer, static_cast<size_t>(got));
    }
    return text;
  }
  // True when the server closed the connection within `wait`.
  bool ClosedWithin(std::chrono::milliseconds wait) {
    Receive(wait);
    return _closedByServer;
  }

private:
  void Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }
  int _fd = -1;
  bool _closedByServer = false;
};

std::string Source(int index) { return "127.0.0." + std::to_string(2 + index); }

class ConnectionLimitsTest : public ServerFixture {
protected:
  // An honest login from 127.0.0.1 on a fresh connection, with a client time-out of 5 s.
  bool HonestLogin() {
    httplib::Client client("127.0.0.1", _server->Port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    Json request = {{"action", "login"}, {"playerid", 0}, {"packagename", "p"}, {"version", 1}, {"channel", "c"}};
    auto answer = client.Post("/", request.dump(), "application/json");
    return answer && Json::parse(answer->body, nullptr, false).value("ec", -1) == 0;
  }
};

TEST_P(ConnectionLimitsTest, AChunkedBodyObeysTheBodyLimit) {
  int64_t player = NewPlayer();
  struct Case {
    size_t padding;
    bool accepted;
  } cases[] = {{100, true}, {8000, false}, {1000000, false}};  // the limit is 4096 bytes
  for (const auto& c : cases) {
    Json request = {{"action", "updatePlayerData"}, {"playerid", player}, {"packagename", "p"}, {"version", 1},
                    {"channel", "c"}, {"info", Json{{"nickname", "chunky" + std::to_string(c.padding)}}.dump()}};
    std::string body = request.dump() + std::string(c.padding, ' ');
    RawClient client("127.0.0.1", _server->Port());
    ASSERT_TRUE(client.Send("POST / HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n"));
    for (size_t at = 0; at < body.size(); at += 1000) {
      std::string piece = body.substr(at, 1000);
      char size[16];
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      if (!client.Send(size + piece + "\r\n")) {
        break;  // the server has closed the connection
      }
    }
    client.Send("0\r\n\r\n");
    std::string answer = client.Receive(2s);
    EXPECT_EQ(answer.find("\"ec\":0") != std::string::npos, c.accepted) << c.padding << ": " << answer;
    EXPECT_EQ(PlayerData(player)["nickname"] == "chunky" + std::to_string(c.padding), c.accepted) << c.padding;
  }
}

TEST_P(ConnectionLimitsTest, SlowAndIdleClientsLeaveRoomForAnHonestOne) {
  // 1. 96 clients sending one header line a second, and 500 idle connections
  std::vector<std::unique_ptr<RawClient>> slow, idle;
  for (int i = 0; i < 96; ++i) {
    slow.push_back(std::make_unique<RawClient>(Source(i % 8), _server->Port()));
    ASSERT_TRUE(slow.back()->Send("POST / HTTP/1.1\r\nHost: x\r\n")) << i;
  }
  for (int i = 0; i < 500; ++i) {
    idle.push_back(std::make_unique<RawClient>(Source(8 + i % 10), _server->Port()));
    ASSERT_TRUE(idle.back()->Connected()) << i;
  }
  std::atomic<bool> attacking = true;
  std::thread trickle([&] {
    for (int second = 0; attacking && second < 10; ++second) {
      for (auto& client : slow) client->Send("X-Slow: " + std::to_string(second) + "\r\n");
      for (int i = 0; attacking && i < 10; ++i) std::this_thread::sleep_for(100ms);
    }
  });
  // 2. an honest client is served all the same, three times
  std::this_thread::sleep_for(300ms);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(HonestLogin()) << i;
  }
  attacking = false;
  trickle.join();
}

TEST_P(ConnectionLimitsTest, ClientsPastTheirDeadlinesAreClosed) {
  ChangeSettings({{"headerTimeoutSeconds", 1}, {"bodyTimeoutSeconds", 1}, {"keepAliveTimeoutSeconds", 2}});
  Json login = {{"action", "login"}, {"playerid", 0}, {"packagename", "p"}, {"version", 1}, {"channel", "c"}};
  const std::string whole = "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(login.dump().size()) +
                            "\r\n\r\n" + login.dump();
  struct Case {
    const char* what;
    std::string start;   // sent at once
    std::string drip;    // then one of these every 300 ms, which keeps the socket from falling silent
  } cases[] = {
      {"headers a line at a time", "POST / HTTP/1.1\r\n", "X-Slow: 1\r\n"},
      {"a body a byte at a time", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n", "{"},
      {"idle after an answer", whole, ""},
      {"a request line that never ends", "POST /", "a"},
  };
  for (const auto& c : cases) {
    RawClient client(Source(0), _server->Port());
    ASSERT_TRUE(client.Send(c.start)) << c.what;
    bool closed = false;
    for (int i = 0; i < 20 && !closed; ++i) {  // 6 s at most: every deadline here is 2 s or less
      closed = client.ClosedWithin(300ms);
      if (!c.drip.empty()) client.Send(c.drip);
    }
    EXPECT_TRUE(closed) << c.what;
  }
  EXPECT_TRUE(HonestLogin());
}

TEST_P(ConnectionLimitsTest, AnAddressPastItsCapIsRefusedWhileOthersAreServed) {
  ChangeSettings({{"maxConnectionsPerAddress", 8}});
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 8; ++i) {
    held.push_back(std::make_unique<RawClient>(Source(0), _server->Port()));
  }
  EXPECT_FALSE(held.back()->ClosedWithin(300ms)) << "the eighth connection is within the cap";
  RawClient ninth(Source(0), _server->Port());
  EXPECT_TRUE(ninth.ClosedWithin(2s));
  RawClient otherAddress(Source(1), _server->Port());
  EXPECT_FALSE(otherAddress.ClosedWithin(300ms));
  EXPECT_TRUE(HonestLogin());
}

TEST_P(ConnectionLimitsTest, SigtermStopsTheServerWhateverItsClientsDo) {
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 60; ++i) {
    clients.push_back(std::make_unique<RawClient>(Source(i % 4), _server->Port()));
    if (i < 10) clients.back()->Send("POST / HTTP/1.1\r\nHost: x\r\n");                          // slow headers
    else if (i < 20) clients.back()->Send("POST / HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{");  // slow body
  }
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(_server->StopWithin(SIGTERM, 5s));
  _server.reset();
}

// The front is the same whatever the store: these run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Sqlite, ConnectionLimitsTest, ::testing::Values(StoreKind::Sqlite), StoreName);

}  // namespace
}  // namespace gwnet::test
