#pragma once
// EmbeddedBackend: the built-in backend, used when no backend is named on the command line: the
// reference server program `gwnet-server`, run as a child process of the game.
//
//   1. Start (before the start scene): the backend client holds its requests; once the first
//      frame has been drawn, the game starts gwnet-server (found beside the game's program, else
//      in the build tree) on a free loopback port, with its SQLite store at
//      <data-dir>/backend.db and the shipped server settings, so the first frame neither waits
//      for it nor loads the server's libraries.
//   2. Every frame, until the server has answered: once it says it listens, the client's address
//      and the time service point at http://127.0.0.1:PORT/ and the held requests go out; a
//      server that cannot start (missing, refused, silent) gives one log line and no backend
//      (requests fail as with no network).
//   3. Stop (after the frame loop and FinishRequests): the server is stopped by its process id
//      and waited for; it also stops by itself when the game dies (the parent-death signal).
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
  // The server program the game starts: gwnet-server beside `gameProgram` when it is there,
  // else the one of the build tree (empty when neither exists).
  static std::string ServerProgram(const std::string& gameProgram);
  // Its settings: $GWNET_SETTINGS when set, else those an install put beside the game
  // (PREFIX/share/nimbo-blocks/server/server-settings.json), else the source tree's.
  static std::string SettingsFile(const std::string& gameProgram);
};
