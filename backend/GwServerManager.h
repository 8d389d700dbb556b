#pragma once
// GwServerManager: the one exchange with the backend. Every action is one POST of a JSON object
// to the chosen profile's address, answered by one JSON object whose `ec` is the result code.
//
// Index: profile · address in use · requests · scrambling and utilities · figures for the driver
//
// Request with a handler (every action of the game):
//   1. on a rooted device the request is dropped with the log line "设备异常！！！";
//   2. an absent request object reaches OnFailed as "requestData is null!";
//   3. otherwise a routine on this object posts the compact JSON text (Content-Type
//      "application/json;charset=utf-8", the settings' time-out) and waits for the answer:
//      - a transport failure (no backend address, refused, time-out, an HTTP error status, an
//        answer longer than the settings allow) reaches OnFailed with the transport's text;
//      - an answer that is not a JSON object, or has no readable `ec`, reaches OnFailed with a
//        text saying so (the record the handler would fill stays as it was);
//      - `ec` 0 reaches OnSuccess with the whole answer; any other `ec` reaches OnFailed with the
//        answer's `status` text, or the `ec` text without one.
//   requestCallback hears "请求成功 action:..." or "请求失败 action:..." for each.
// No threads of our own: the engine's HTTP client is polled by the frame loop, so handlers run on
// the frame-loop thread. Nothing is retried and nothing is queued.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/GwServer.h"
#include "engine/core/Event.h"
#include "engine/json/JsonFwd.h"
#include "engine/routine/Routine.h"
#include "framework/core/AutoSingleton.h"

namespace Gwnet {

class GwHttpResponse;

// What the driver shows of the exchanges of this run.
struct GwRequestStats {
  int sent = 0;             // requests posted (or failed at once for want of an address)
  int failed = 0;           // those whose handler heard OnFailed
  int inFlight = 0;         // requests of the handler form not ended yet (waiting or posted)
  std::string lastAction;   // "login"
  std::string lastResult;   // "ec 0", "ec 4 status -5", or the failure text
};

class GwServerManager : public NimboFramework::AutoSingleton<GwServerManager> {
 public:
  // ---- profile ----
  // The chosen profile; empty until the first request (or Init) chooses it.
  static inline std::optional<GwServer> server;
  // Hears one text per answered or failed request of the handler form; starts with one listener
  // that does nothing.
  static engine::Event<const std::string&> requestCallback;

  // Chooses `server`: the first profile whose package is the application's identifier, else the
  // first profile; then the address set by UseAddress, when one was set. Chosen once per run.
  void Init() override;

  // ---- address in use ----
  // Replaces the profile's address for this run: the built-in backend's loopback address, the
  // address given with --backend, or an empty text for no backend (every request fails at once,
  // like a phone without a network). Takes effect at the next Init (call before the first request).
  static void UseAddress(std::string url, bool embedded);
  // The address requests go to ("" for none); chooses the profile when none is chosen yet.
  static std::string AddressInUse();
  static bool IsEmbedded() { return embedded_; }
  // The address is on its way (the built-in backend is starting): requests
  // made meanwhile wait, without holding the frame, until UseAddress gives it; their time-out
  // starts then.
  static void HoldRequestsForAddress();
  static bool AddressPending() { return addressPending_; }

  // ---- requests ----
  void Request(const engine::Json* requestData, std::unique_ptr<GwHttpResponse> handler);
  // The plain form: no result-code check and no requestCallback; no action of the game uses it.
  void Request(const engine::Json& requestData, std::function<void(const engine::Json&)> success,
               std::function<void(const std::string&)> failure);

  // ---- scrambling and utilities ----
  // The request body: the UTF-8 bytes of `json`, scrambled when `on` (byte i XOR the low 8 bits
  // of n + encryptKey + i, n the byte count).
  static std::string Encrypt(const std::string& json, bool on);
  // The answer text, unscrambled when `on` (a JSON array of numbers; byte j is element j's low
  // 8 bits XOR the low 8 bits of decryptKey + j); none when `on` and the text is not such an array.
  static std::optional<std::string> Decrypt(const std::string& answer, bool on);
  static std::string MD5Encrypt(std::string_view text);
  // `url` + ("?" or "&") + "k=v&k=v"; keys and values as given, not percent-encoded.
  static std::string CreateGetData(const std::string& url,
                                   const std::vector<std::pair<std::string, std::string>>& form);
  // The application version as the envelope's number: "1.2.3" -> 123, "1.0.10" -> 1010.
  static int VersionNumber(std::string_view version);

  // ---- figures for the driver ----
  static const GwRequestStats& Stats() { return stats_; }

 private:
  engine::Routine RequestRoutine(std::string body, std::string action,
                                 std::unique_ptr<GwHttpResponse> handler);
  engine::Routine PlainRoutine(std::string body, std::string action,
                               std::function<void(const engine::Json&)> success,
                               std::function<void(const std::string&)> failure);
  static void RegisterReset();

  static inline std::optional<std::string> address_;  // set by UseAddress
  static inline bool embedded_ = false;
  static inline bool addressPending_ = false;
  static inline GwRequestStats stats_;
  static inline bool resetRegistered_ = false;
};

}  // namespace Gwnet
