#pragma once
// EmbeddedBackend: the reference backend inside the game's own process, used when no backend is
// named on the command line.
//
//   1. Start (before the start scene): the backend client holds its requests; once the first
//      frame has been drawn, a background thread starts the server on a free loopback port, with
//      its SQLite store at <data-dir>/backend.db and the shipped server settings, so the first
//      frame neither waits for it nor shares the processor with it.
//   2. Every frame, until the thread is done: once the server listens, the client's address and
//      the time service point at http://127.0.0.1:PORT/ and the held requests go out; a server
//      that cannot start gives one log line and no backend (requests fail as with no network).
//   3. Stop (after the frame loop and FinishRequests): the server stops.
// The client talks to it over HTTP only, as to any other backend.
#include <string>

class EmbeddedBackend {
 public:
  static void Start(const std::string& dataDir);
  static void Stop();
  // After the quit handling, before the engine shuts down (which drops running requests): lets
  // the requests under way (the best-score upload) end, for at most `seconds`. Any backend.
  static void FinishRequests(double seconds);
  // Points the backend client and the time service at `url` ("" for none).
  static void Use(const std::string& url, bool embedded);
};
