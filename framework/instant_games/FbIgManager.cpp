/*
 * Carries the game's requests to the platform plugin and turns the plugin's answers into events. A
 * leaderboard or share request is first resolved against FbIgSetting, and requests go out through
 * AndroidHelper only on the games platform. They return nothing to the caller: an answer comes in
 * through OnMessage, which picks a handler by method name, and the handler raises a static event.
 * The purchase catalogue works differently, as GetPurchaseCatalogs returns its result directly.
 */
#include "framework/instant_games/FbIgManager.h"

#include <cstdlib>

#include "engine/json/Json.h"
#include "engine/util/Log.h"
#include "framework/instant_games/FbIgSetting.h"
#include "framework/platform/AndroidHelper.h"
#include "framework/platform/PlatformManager.h"

namespace NimboFramework {

namespace {

// A catalogue member as text: a text as it is, a number as its JSON text, anything else empty.
std::string MemberText(const engine::Json& product, const char* name) {
  const auto member = product.find(name);
  if (member == product.end()) return {};
  if (member->is_string()) return member->get<std::string>();
  if (member->is_number()) return engine::DumpJson(*member);
  return {};
}

// A catalogue member as a float: a number, or a text that is one; 0 otherwise.
float MemberFloat(const engine::Json& product, const char* name) {
  const auto member = product.find(name);
  if (member == product.end()) return 0;
  if (member->is_number()) return member->get<float>();
  // strtof takes the number at the start of the text and gives 0 when there is none: "4.99"
  // becomes 4.99 and "free" becomes 0.
  if (member->is_string()) return std::strtof(member->get<std::string>().c_str(), nullptr);
  return 0;
}

// The platform's catalogue: an array member, or a text holding one; none otherwise.
std::optional<engine::Json> PlatformCatalogue() {
  PlatformManager* platform = PlatformManager::Existing();
  // Without a platform manager there is no platform data to ask, and the caller falls back to the
  // settings asset.
  if (platform == nullptr) return std::nullopt;
  engine::Json value = platform->GetData(FbIgManager::kPurchaseCatalog, true);
  // The catalogue may arrive as JSON wrapped in a text. It is unwrapped once, and the array test
  // below then applies to both forms.
  if (value.is_string()) {
    std::optional<engine::Json> parsed = engine::ParseJson(value.get<std::string>());
    if (!parsed) return std::nullopt;
    value = std::move(*parsed);
  }
  // An empty array passes this test, so a platform that lists no products yields an empty
  // catalogue and not the asset's.
  if (!value.is_array()) return std::nullopt;
  return value;
}

bool OnTheGamesPlatform() { return PlatformManager::IsFbIg(); }

}  // namespace

engine::Event<const std::string&> FbIgManager::onGetLeaderboard =
    engine::Event<const std::string&>::WithOneListenerThatDoesNothing();
engine::Event<const std::string&, const std::string&> FbIgManager::onGetPlayerData =
    engine::Event<const std::string&, const std::string&>::WithOneListenerThatDoesNothing();
engine::Event<> FbIgManager::onPause = engine::Event<>::WithOneListenerThatDoesNothing();

// ---- operations -----------------------------------------------------------------------------

std::vector<PurchaseCatalog> FbIgManager::GetPurchaseCatalogs() {
  // 1. The platform data's catalogue, asked of the plugin again.
  const std::optional<engine::Json> platform = PlatformCatalogue();
  // 2. Missing or not an array: the asset's.
  if (!platform) return FbIgSetting::Instance().catalogs;
  // 3. One product per element, in order.
  std::vector<PurchaseCatalog> catalogs;
  for (const engine::Json& element : *platform) {
    PurchaseCatalog product;
    // An element that is not an object still adds a blank product, which keeps positions equal to
    // those in the array: [{"productID":"a"}, 7] gives two products, the second with empty texts
    // and price 0.
    if (element.is_object()) {
      product.productID = MemberText(element, "productID");
      product.title = MemberText(element, "title");
      product.description = MemberText(element, "description");
      product.price = MemberText(element, "price");
      product.priceAmount = MemberFloat(element, "priceAmount");
      product.priceCurrencyCode = MemberText(element, "priceCurrencyCode");
    }
    catalogs.push_back(std::move(product));
  }
  return catalogs;
}

// The returned pointer refers to a string inside the loaded setting, so it is used at once and not
// kept.
const std::string* FbIgManager::LeaderboardName(int index, const char* operation) const {
  const std::vector<std::string>& names = FbIgSetting::Instance().leaderboardNames;
  // The sign is tested before the cast, because -1 as a size_t would be a huge number. With three
  // names, indexes 0 to 2 are accepted.
  if (index >= 0 && static_cast<size_t>(index) < names.size()) return &names[static_cast<size_t>(index)];
  engine::LogWarn(std::string(operation) + ": no leaderboard " + std::to_string(index) + " (FbIgSetting has " +
                  std::to_string(names.size()) + "); nothing sent");
  return nullptr;
}

const ShareConfig* FbIgManager::FindShare(int id) {
  // The first match wins, so a later entry with a duplicate id is never reached.
  for (const ShareConfig& share : FbIgSetting::Instance().shareConfigs)
    if (share.id == id) return &share;
  return nullptr;
}

void FbIgManager::UploadScore(int score, int leaderboardIndex) {
  const std::string* name = LeaderboardName(leaderboardIndex, "UploadScore");
  // The name is looked up before the platform test, so a wrong index is logged on a phone or the
  // desktop too.
  if (name == nullptr || !OnTheGamesPlatform()) return;
  AndroidHelper::CallAndroidStatic(kPlatformClass, "uploadScore", {*name, static_cast<int64_t>(score)});
}

void FbIgManager::GetLeaderboard(int leaderboardIndex) {
  const std::string* name = LeaderboardName(leaderboardIndex, "GetLeaderboard");
  if (name == nullptr || !OnTheGamesPlatform()) return;
  AndroidHelper::CallAndroidStatic(kPlatformClass, "getLeaderboard", {*name});
}

void FbIgManager::GetPlayerData(const std::string& key) {
  if (!OnTheGamesPlatform()) return;
  AndroidHelper::CallAndroidStatic(kPlatformClass, "getPlayerData", {key});
}

void FbIgManager::Share(int id) {
  const ShareConfig* share = FindShare(id);
  // As with leaderboards, an unknown id is reported before the platform is considered.
  if (share == nullptr) {
    engine::LogWarn("Share: no share entry " + std::to_string(id) + " in FbIgSetting; nothing sent");
    return;
  }
  if (!OnTheGamesPlatform()) return;
  AndroidHelper::CallAndroidStatic(kPlatformClass, "share", {share->text, share->base64Img});
}

// ---- platform answers -----------------------------------------------------------------------

void FbIgManager::OnGetLeaderboard(const std::string& text) { onGetLeaderboard.Raise(text); }

void FbIgManager::OnGetPlayerData(const std::string& text) {
  const std::optional<engine::Json> data = engine::ParseJson(text);
  if (!data || !data->is_object()) {
    engine::LogWarn("OnGetPlayerData: the answer is not a JSON object; ignored");
    return;
  }
  for (const auto& [key, value] : data->items()) {
    if (value.is_null()) continue;
    // A text value is passed without its JSON quotes; other values go as JSON text.
    // {"name":"Al","coins":5,"old":null} raises the event for "name" with "Al" and for "coins"
    // with "5", and not for "old".
    onGetPlayerData.Raise(key, value.is_string() ? value.get<std::string>() : engine::DumpJson(value));
  }
}

void FbIgManager::OnPause(const std::string& /*text*/) { onPause.Raise(); }

// Names must match exactly. True means that a handler was found, even if OnGetPlayerData then
// ignored the text; false means that the name is none of these three and no event was raised.
bool FbIgManager::OnMessage(std::string_view method, const std::string& text) {
  if (method == "OnGetLeaderboard") OnGetLeaderboard(text);
  else if (method == "OnGetPlayerData") OnGetPlayerData(text);
  else if (method == "OnPause") OnPause(text);
  else return false;
  return true;
}

}  // namespace NimboFramework
