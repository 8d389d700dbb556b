#include "framework/platform/PlatformManager.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "engine/util/DeviceInfo.h"
#include "engine/util/Log.h"
#include "framework/core/Debugger.h"
#include "framework/platform/AdManager.h"
#include "framework/platform/PlatformDataHelper.h"
#include "framework/platform/PlatformEvent.h"
#include "framework/platform/PlatformHelper.h"

namespace NimboFramework {

namespace {

constexpr int kFrameRate = 60;

// `text` without blanks around it.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The login type in an answer: an integral number 0, 1 or 2; a missing member counts as 0.
std::optional<LoginType> ReadLoginType(const engine::Json& answer) {
  const auto member = answer.find("type");
  if (member == answer.end() || member->is_null()) return LoginType::NONE;
  double value = 0;
  if (member->is_number_integer()) value = static_cast<double>(member->get<long long>());
  else if (member->is_number_float()) value = member->get<double>();
  else return std::nullopt;
  if (value != std::floor(value) || value < 0 || value > 2) return std::nullopt;
  return static_cast<LoginType>(static_cast<int>(value));
}

// The id in an answer as text; empty when missing.
std::string ReadLoginId(const engine::Json& answer) {
  const auto member = answer.find("id");
  if (member == answer.end() || member->is_null()) return {};
  return member->is_string() ? member->get<std::string>() : engine::DumpJson(*member);
}

}  // namespace

PlatformManager::PlatformManager() = default;
PlatformManager::~PlatformManager() = default;

// ---- adapter --------------------------------------------------------------------------------

void PlatformManager::Init() { Init(std::make_unique<PlatformHelper>()); }

void PlatformManager::Init(std::unique_ptr<PlatformHelperBase> helper) {
  engine::Engine::Instance().SetTargetFrameRate(kFrameRate);
  engine::Engine::Instance().SetKeepScreenAwake(true);
  _helper = std::move(helper);
}

// ---- where we run ---------------------------------------------------------------------------

bool PlatformManager::IsMobile() { return engine::NativeBridge::Instance().HasPlugin(); }

PlatformManager* PlatformManager::Existing() {
  return Slot::Live();
}

void PlatformManager::OnAwake() {
  // The debug log writes while the platform data's "kIsDebug" is on or absent.
  Debugger::SetEnabledProvider([] { return PlatformDataHelper::IsDebug(); });
}

void PlatformManager::OnDestroy() { Debugger::SetEnabledProvider({}); }

// ---- operations -----------------------------------------------------------------------------

void PlatformManager::Login(LoginType type) {
  if (!IsMobile()) {
    OnLogin(engine::DeviceInfo::DeviceUniqueId());
    return;
  }
  if (_helper) _helper->Login(static_cast<int>(type));
}

void PlatformManager::Logout(LoginType type) {
  if (_helper) _helper->Logout(static_cast<int>(type));
}

void PlatformManager::DoBilling(const std::string& productId) {
  if (IsEditor()) {
    OnBillingSuccess(productId);
    return;
  }
  if (_helper) _helper->DoBilling(productId);
}

void PlatformManager::SetData(const std::string& key, const engine::NativeArg& value) {
  if (_helper) _helper->SetData(key, value);
}

void PlatformManager::ShowUserAgreement() {
  if (_helper) _helper->ShowUserAgreement();
}

void PlatformManager::ShowPrivacyPolicy() {
  if (_helper) _helper->ShowPrivacyPolicy();
}

void PlatformManager::GoGameCenter() {
  if (_helper) _helper->GoGameCenter();
}

void PlatformManager::OnBackPressed() {
  if (_helper) _helper->OnBackPressed();
}

void PlatformManager::HideLoadingView() {
  if (_helper) _helper->HideLoadingView();
}

void PlatformManager::ShowToast(const std::string& text) {
  if (_helper) _helper->ShowToast(text);
}

void PlatformManager::GoGameComment() {
  // Coming back from the store page is no return from an absence: no splash then.
  if (AdManager* ads = AdManager::TryInstance()) ads->isHotSplashValid = false;
  if (_helper) _helper->GoComment();
}

// ---- platform data --------------------------------------------------------------------------

engine::Json PlatformManager::GetData(const std::string& key, bool reload) {
  // 1. No adapter, no data.
  if (!_helper) return nullptr;
  // 2. Ask the plugin when nothing is cached or a fresh copy is wanted. A log line written while
  //    the plugin answers asks for the debug switch again: that nested read uses the cache.
  if ((_data == nullptr || reload) && !_reading) {
    struct Reading {
      bool& flag;
      explicit Reading(bool& f) : flag(f) { flag = true; }
      ~Reading() { flag = false; }
    } reading(_reading);
    const std::string text = _helper->GetData();
    if (!text.empty()) TakeData(text, "getData");
  }
  // 3. The member under the key.
  if (_data == nullptr) return nullptr;
  const auto member = _data->find(key);
  return member == _data->end() ? engine::Json() : *member;
}

bool PlatformManager::TakeData(const std::string& text, const char* from) {
  // Written with the engine's log, not the debug log: the debug switch is read from this data.
  std::string error;
  std::optional<engine::Json> parsed = engine::ParseJson(text, &error);
  if (!parsed) {
    engine::LogWarn(std::string("platform data from ") + from + " is not JSON (" + error +
                    "); the platform data read before is kept");
    return false;
  }
  if (!parsed->is_object()) {
    engine::LogWarn(std::string("platform data from ") + from + " is " + engine::JsonTypeName(*parsed) +
                    ", not an object; the platform data read before is kept");
    return false;
  }
  _data = std::make_unique<engine::Json>(std::move(*parsed));
  return true;
}

// ---- plugin messages ------------------------------------------------------------------------

void PlatformManager::OnLogin(const std::string& text) {
  // 1. Not an object: no login; the listeners get the whole text.
  std::optional<engine::Json> answer = engine::ParseJson(text);
  if (!answer || !answer->is_object()) {
    PlatformEvent::loginEvent.Raise(LoginType::NONE, text);
    return;
  }
  // 2. A type that is no login service, or a login without an id, is no login either: the
  //    listeners would otherwise bind an empty or unknown account.
  const std::optional<LoginType> type = ReadLoginType(*answer);
  const std::string id = ReadLoginId(*answer);
  if (!type) {
    engine::LogWarn("login answer refused: its type is not 0, 1 or 2; reported as no login");
    PlatformEvent::loginEvent.Raise(LoginType::NONE, text);
    return;
  }
  if (*type != LoginType::NONE && id.empty()) {
    engine::LogWarn("login answer of type " + std::to_string(static_cast<int>(*type)) +
                    " carries no id; reported as no login");
    PlatformEvent::loginEvent.Raise(LoginType::NONE, text);
    return;
  }
  // 3. The login.
  PlatformEvent::loginEvent.Raise(*type, id);
}

void PlatformManager::OnUpdateData(const std::string& text) {
  if (TakeData(text, "OnUpdateData")) PlatformEvent::updateDataEvent.Raise();
}

void PlatformManager::OnLaunchFromGameCenter(const std::string& /*text*/) { PlatformEvent::lunchFromGC.Raise(); }

void PlatformManager::OnWithdrawSuccess(const std::string& text) {
  // A decimal number; anything else is refused, so that no listener sees a made-up amount.
  const std::string_view number = Trimmed(text);
  float amount = 0;
  const char* end = number.data() + number.size();
#if defined(__cpp_lib_to_chars)
  const auto [stop, error] = std::from_chars(number.data(), end, amount, std::chars_format::fixed);
#else
  // A library without floating-point from_chars (the browser build's): strtof on the digits and
  // one point alone, so that exponents, hex and "inf" are refused as from_chars refuses them.
  const std::string digits(number);
  const bool plain = digits.find_first_not_of("+-.0123456789") == std::string::npos;
  char* parsed = nullptr;
  amount = plain ? std::strtof(digits.c_str(), &parsed) : 0;
  const char* stop = plain && parsed ? number.data() + (parsed - digits.c_str()) : number.data();
  const std::errc error = plain && parsed != digits.c_str() ? std::errc() : std::errc::invalid_argument;
#endif
  if (number.empty() || error != std::errc() || stop != end || !std::isfinite(amount)) {
    constexpr size_t kShown = 40;
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    engine::LogWarn("withdrawal report refused: \"" + shown + "\" is not a decimal number");
    return;
  }
  PlatformEvent::withdrawSuccessEvent.Raise(amount);
}

void PlatformManager::OnBillingSuccess(const std::string& productId) {
  PlatformEvent::billingSuccessEvent.Raise(productId);
}

void PlatformManager::OnBillingFailed(const std::string& productId) { PlatformEvent::billingFailEvent.Raise(productId); }

bool PlatformManager::OnMessage(std::string_view method, const std::string& text) {
  using Handler = void (PlatformManager::*)(const std::string&);
  struct Route {
    std::string_view method;
    Handler handler;
  };
  static constexpr Route kRoutes[] = {
      {"OnLogin", &PlatformManager::OnLogin},
      {"OnUpdateData", &PlatformManager::OnUpdateData},
      {"OnWithdrawSuccess", &PlatformManager::OnWithdrawSuccess},
      {"OnBillingSuccess", &PlatformManager::OnBillingSuccess},
      {"OnBillingFailed", &PlatformManager::OnBillingFailed},
      {"OnLaunchFromGameCenter", &PlatformManager::OnLaunchFromGameCenter},
  };
  for (const Route& route : kRoutes) {
    if (route.method != method) continue;
    (this->*route.handler)(text);
    return true;
  }
  return false;
}

}  // namespace NimboFramework
