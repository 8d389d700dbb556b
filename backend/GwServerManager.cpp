/*
 * Chooses one backend profile, posts each request to its address in a routine of its own, and
 * brings the outcome to a handler or a pair of callbacks. The request is dumped to text, held
 * while the address is pending, posted by MakePost, and its answer parsed by ReadAnswer. The
 * handler route goes on to judge the `ec` code, keeps the counts in stats_ and raises
 * requestCallback. Profile, address, pending flag and counts are static, shared by the requests
 * and cleared by the reset that RegisterReset adds.
 */
#include "backend/GwServerManager.h"

#include <exception>

#include "backend/GwDataManager.h"
#include "backend/GwJsonRead.h"
#include "backend/GwServerSetting.h"
#include "backend/response/GwHttpResponse.h"
#include "engine/json/Json.h"
#include "engine/net/HttpAwait.h"
#include "engine/util/DeviceInfo.h"
#include "engine/util/Log.h"
#include "engine/util/Md5.h"
#include "framework/core/Debugger.h"
#include "framework/core/SingletonRegistry.h"
#include "framework/platform/PlatformDataHelper.h"

namespace Gwnet {

using engine::Json;
using NimboFramework::Debugger;

engine::Event<const std::string&> GwServerManager::requestCallback =
    engine::Event<const std::string&>::WithOneListenerThatDoesNothing();

namespace {

constexpr const char* kNoAddress = "no backend address: the game runs without a backend";

// The POST of one request body to the chosen profile.
engine::HttpRequest MakePost(const std::string& body) {
  const GwServerSetting& setting = GwServerSetting::Instance();
  engine::HttpRequest http;
  http.method = "POST";
  // An empty address is the sign both routines test for before posting.
  http.url = GwServerManager::server ? GwServerManager::server->url : std::string();
  // The `false` here pairs with the one in ReadAnswer. Switched on, the body would be raw
  // scrambled bytes and the answer would have to be an array of integers, so the backend must
  // change along with both.
  http.body = GwServerManager::Encrypt(body, false);
  http.headers = {{"Content-Type", "application/json;charset=utf-8"}};
  http.timeoutSeconds = setting.timeoutSeconds;
  http.connectTimeoutSeconds = setting.timeoutSeconds;
  http.maxBodyBytes = setting.maxAnswerBytes;
  return http;
}

// The answer text as a JSON object; none (and the reason) when it is not one.
std::optional<Json> ReadAnswer(const std::string& text, std::string& reason) {
  std::optional<std::string> plain = GwServerManager::Decrypt(text, false);
  std::string parseError;
  std::optional<Json> answer = plain ? engine::ParseJson(*plain, &parseError) : std::nullopt;
  if (!answer) {
    reason = "the backend's answer is not JSON (" + parseError + ")";
    return std::nullopt;
  }
  // Arrays, numbers and other valid JSON are turned away here, so handlers and callbacks can rely
  // on getting an object.
  if (!answer->is_object()) {
    reason = std::string("the backend's answer is a JSON ") + engine::JsonTypeName(*answer) +
             ", not an object";
    return std::nullopt;
  }
  return answer;
}

// Runs a handler's operation; an exception inside it is logged and ends the request.
template <class F>
void Guarded(const char* what, F&& call) {
  // Keeps a throwing handler from breaking the routine that called it. A handler that throws in
  // OnSuccess is not then told OnFailed.
  try {
    call();
  } catch (const std::exception& e) {
    Debugger::Log(std::string("backend handler ") + what + " failed: " + e.what());
  }
}

}  // namespace

// ---- profile ----------------------------------------------------------------------------------

void GwServerManager::RegisterReset() {
  // Init, UseAddress and HoldRequestsForAddress may come in any order and more than once; the flag
  // keeps the reset from being added twice.
  if (resetRegistered_) return;
  resetRegistered_ = true;
  NimboFramework::SingletonRegistry::AddReset([] {
    server.reset();
    address_.reset();
    embedded_ = false;
    addressPending_ = false;
    stats_ = {};
    // Lets the next run register its own reset.
    resetRegistered_ = false;
  });
}

void GwServerManager::Init() {
  // The choice is made once; later calls keep the profile and whatever address it has by then.
  if (server) return;
  RegisterReset();
  // 1. The profiles of the settings asset.
  const std::vector<GwServer>& servers = GwServerSetting::Instance().servers;
  // 2. The first one for this application, else the first of all.
  GwServer chosen;
  if (!servers.empty()) chosen = servers.front();
  const std::string package = engine::DeviceInfo::AppIdentifier();
  // An exact match replaces the fallback. With profiles for A and B, application B gets the
  // second, and application C keeps the first.
  for (const GwServer& s : servers) {
    if (s.package == package) {
      chosen = s;
      break;
    }
  }
  // `chosen` then stays blank; without an address from UseAddress, requests end with kNoAddress.
  if (servers.empty())
    engine::LogWarn("GwServerSetting holds no server profile; add one to assets/settings/GwServerSetting.json");
  // 3. Kept for the run, with the address of this run when one was given.
  if (address_) chosen.url = *address_;
  server = chosen;
}

// ---- address in use ---------------------------------------------------------------------------

void GwServerManager::UseAddress(std::string url, bool embedded) {
  RegisterReset();
  address_ = std::move(url);
  // Tests address_, because `url` has just been moved from. An empty address never counts as
  // embedded.
  embedded_ = embedded && !address_->empty();
  // Releases the routines waiting for the address. An empty one releases them too, and they then
  // fail with kNoAddress.
  addressPending_ = false;
  // Covers a profile already chosen; if there is none yet, Init takes address_ itself.
  if (server) server->url = *address_;
}

void GwServerManager::HoldRequestsForAddress() {
  RegisterReset();
  // Holds requests that have not yet passed their wait, until UseAddress or the reset clears the
  // flag. Those already posted go on.
  addressPending_ = true;
}

std::string GwServerManager::AddressInUse() {
  if (!server) {
    // Asking for the address may thus choose the profile. With no manager instance the result is
    // empty.
    if (GwServerManager* manager = TryInstance()) manager->Init();
  }
  return server ? server->url : std::string();
}

// ---- requests ---------------------------------------------------------------------------------

void GwServerManager::Request(const Json* requestData, std::unique_ptr<GwHttpResponse> handler) {
  // 1. A rooted device sends nothing.
  if (NimboFramework::PlatformDataHelper::IsDeviceRooted()) {
    // The handler is destroyed without a call, so the caller hears neither success nor failure.
    Debugger::Log("设备异常！！！");
    return;
  }
  // 2. No request object.
  if (requestData == nullptr) {
    // Reaches the handler before Request returns, and touches neither stats_ nor requestCallback.
    if (handler) Guarded("OnFailed", [&] { handler->OnFailed("requestData is null!"); });
    return;
  }
  // 3. One routine per request.
  std::string action = requestData->is_object() && requestData->contains("action")
                           ? engine::DumpJson((*requestData)["action"])
                           : std::string("null");
  // The routine gets its own text and owns the handler, since the caller's JSON object may be gone
  // by the time the post is made.
  StartRoutine(RequestRoutine(engine::DumpJson(*requestData), std::move(action), std::move(handler)));
}

engine::Routine GwServerManager::RequestRoutine(std::string body, std::string action,
                                                std::unique_ptr<GwHttpResponse> handler) {
  // Counted until the routine ends, however it ends (stopped with its object included).
  struct InFlight {
    InFlight() { stats_.inFlight += 1; }
    ~InFlight() { stats_.inFlight -= 1; }
  } inFlight;
  // 1. The profile, once its address is known.
  if (addressPending_) co_await engine::WaitForOutside([] { return !addressPending_; });
  if (!server) Init();
  // 2.
  Debugger::Log("网络请求:" + body);
  stats_.sent += 1;
  // `action` is JSON text, quotes included: "login" has 7 characters, and substr(1, 5) leaves the
  // bare name. The unquoted null is kept as it is.
  stats_.lastAction = action.size() >= 2 && action.front() == '"' ? action.substr(1, action.size() - 2) : action;

  // Shared by the failures that have no readable result code. The counts are updated before the
  // event and the handler run, so both see this failure in stats_. The captured references stay
  // valid across the waits because they refer to the routine's own frame.
  auto fail = [&](const std::string& error) {
    stats_.failed += 1;
    stats_.lastResult = error;
    requestCallback.Raise("请求失败 action:" + action + " \n errorMsg:" + error);
    if (handler) Guarded("OnFailed", [&] { handler->OnFailed(error); });
  };

  // 3, 4. Post and wait for the whole answer.
  engine::HttpRequest post = MakePost(body);
  if (post.url.empty()) {
    co_await engine::NextFrame();  // a failure is never handed over inside the caller's call
    fail(kNoAddress);
    co_return;
  }
  engine::HttpResponse response = co_await engine::HttpSendAsync(std::move(post));
  // 5. Transport failure.
  if (!response.ok) {
    fail(response.error);
    co_return;
  }
  // 6. The answer as a JSON object.
  std::string reason;
  std::optional<Json> answer = ReadAnswer(response.body, reason);
  if (!answer) {
    fail(reason);
    co_return;
  }
  // 8. The result code (read first, so that an unreadable one is reported as a failure).
  const Json* ec = GwJsonRead::Member(*answer, "ec");
  // ToInt also accepts text, so an `ec` of "0" is a success like 0, while 0.5 is unreadable.
  std::optional<int> code = ec ? GwJsonRead::ToInt(*ec) : std::nullopt;
  if (!code) {
    // Quotes at most 40 characters of the value, to keep the message short.
    fail(ec ? "the backend's answer has a result code (ec) that is not an integer: " + engine::DumpJson(*ec).substr(0, 40)
            : std::string("the backend's answer has no result code (ec)"));
    co_return;
  }
  // 7.
  requestCallback.Raise("请求成功 action:" + action + " \n " + engine::DumpJson(*answer, 1));
  // The message just raised reports a readable answer, not an accepted action: a nonzero code has
  // raised it too, and is not announced again below.
  if (*code == 0) {
    stats_.lastResult = "ec 0";
    if (handler) Guarded("OnSuccess", [&] { handler->OnSuccess(*answer); });
    co_return;
  }
  // With ec 5 and status "busy" the handler gets "busy" and lastResult is "ec 5 status busy".
  // Without a status they are "5" and "ec 5"; a null status also gives "5", but "ec 5 status 5".
  const Json* status = GwJsonRead::Member(*answer, "status");
  std::string text = status && !status->is_null() ? GwJsonRead::Text(*status) : std::to_string(*code);
  stats_.failed += 1;
  stats_.lastResult = "ec " + std::to_string(*code) + (status ? " status " + text : std::string());
  if (handler) {
    // Set before the call so that OnFailed can tell a refusal by the backend from the failures
    // above, which leave it untouched.
    handler->refusedWith = *code;
    Guarded("OnFailed", [&] { handler->OnFailed(text); });
  }
}

void GwServerManager::Request(const Json& requestData, std::function<void(const Json&)> success,
                              std::function<void(const std::string&)> failure) {
  std::string action = requestData.is_object() && requestData.contains("action")
                           ? engine::DumpJson(requestData["action"])
                           : std::string("null");
  StartRoutine(PlainRoutine(engine::DumpJson(requestData), std::move(action), std::move(success),
                            std::move(failure)));
}

// Here any JSON object is a success, whatever its `ec` says, so the `success` callback has to read
// the code itself.
engine::Routine GwServerManager::PlainRoutine(std::string body, std::string action,
                                              std::function<void(const Json&)> success,
                                              std::function<void(const std::string&)> failure) {
  if (addressPending_) co_await engine::WaitForOutside([] { return !addressPending_; });
  if (!server) Init();
  engine::HttpRequest post = MakePost(body);
  engine::HttpResponse response;
  if (post.url.empty()) {
    co_await engine::NextFrame();
    response.error = kNoAddress;
  } else {
    response = co_await engine::HttpSendAsync(std::move(post));
  }
  if (!response.ok) {
    Debugger::Log("action:" + action + ", errorMsg:" + response.error);
    if (failure) Guarded("failure", [&] { failure(response.error); });
    co_return;
  }
  Debugger::Log("action:" + action + ", data:" + response.body);
  std::string reason;
  std::optional<Json> answer = ReadAnswer(response.body, reason);
  if (!answer) {
    Debugger::Log("action:" + action + ", errorMsg:" + reason);
    if (failure) Guarded("failure", [&] { failure(reason); });
    co_return;
  }
  if (success) Guarded("success", [&] { success(*answer); });
}

// ---- scrambling and utilities -----------------------------------------------------------------

std::string GwServerManager::Encrypt(const std::string& json, bool on) {
  if (!on) return json;
  std::string bytes = json;
  const int32_t key = server ? server->encryptKey : 0;
  const uint32_t n = static_cast<uint32_t>(bytes.size());
  // Byte i is XORed with the low 8 bits of length + key + i: for 3 bytes and key 5 that is 8, 9,
  // 10. Unsigned arithmetic lets a negative key or a large sum wrap in a defined way.
  for (uint32_t i = 0; i < n; ++i)
    bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^
                                 static_cast<uint8_t>(n + static_cast<uint32_t>(key) + i));
  return bytes;
}

std::optional<std::string> GwServerManager::Decrypt(const std::string& answer, bool on) {
  if (!on) return answer;
  std::optional<Json> array = engine::ParseJson(answer);
  // The scrambled answer is a JSON array with one integer per byte, unlike the raw bytes Encrypt
  // gives.
  if (!array || !array->is_array()) return std::nullopt;
  const int32_t key = server ? server->decryptKey : 0;
  std::string bytes;
  bytes.reserve(array->size());
  uint32_t j = 0;
  for (const Json& element : *array) {
    // One element that is no integer discards the whole answer.
    if (!element.is_number_integer()) return std::nullopt;
    auto value = static_cast<uint8_t>(element.get<long long>());
    // The length plays no part here, so this does not undo Encrypt. With key 5, [77,111] becomes
    // 77^5 = 72 and 111^6 = 105, the text "Hi".
    bytes.push_back(static_cast<char>(value ^ static_cast<uint8_t>(static_cast<uint32_t>(key) + j)));
    ++j;
  }
  return bytes;
}

std::string GwServerManager::MD5Encrypt(std::string_view text) { return engine::Md5Hex(text); }

std::string GwServerManager::CreateGetData(const std::string& url,
                                           const std::vector<std::pair<std::string, std::string>>& form) {
  std::string query;
  // Pairs go in as given, with no escaping. Each ends in "&", and the last one is removed below:
  // a=1&b=2& becomes a=1&b=2.
  for (const auto& [key, value] : form) query += key + "=" + value + "&";
  if (!query.empty()) query.pop_back();
  // A url that already has a query is extended with "&" instead of a second "?".
  return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

int GwServerManager::VersionNumber(std::string_view version) {
  long long n = 0;
  for (char c : version) {
    if (c == '.') continue;
    // Stops at the first other character and keeps what was read: "1.2.3-beta" gives 123.
    if (c < '0' || c > '9') break;  // the version holds digits and dots only
    n = n * 10 + (c - '0');
    // Tested at each digit, so `n` cannot outgrow long long however long the text is. A result
    // beyond int gives 0, as an empty version does.
    if (n > 2147483647) return 0;
  }
  return static_cast<int>(n);
}

}  // namespace Gwnet
