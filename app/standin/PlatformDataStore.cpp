/*
 * Holds one JSON object in memory and mirrors it to a file. Load fills the object from the
 * defaults and then, if a usable file exists, from that file. Set and Merge change the object and
 * then call Persist, which does nothing when Load got an empty file name. A failed write is logged
 * and the change stays in memory.
 */
#include "app/standin/PlatformDataStore.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"
#include "engine/util/Log.h"

namespace standin {

namespace fs = std::filesystem;
using engine::Json;

namespace {

// Eight decimal digits from the first hex digits of the device identifier.
std::string PlayerCode(const std::string& deviceId) {
  // Twelve hex digits make at most 48 bits, so n cannot overflow. A character outside 0-9 and a-f
  // counts as 0 but still takes a digit's place. For example "0000000000ff" gives 255 and the code
  // "00000255", and an empty identifier gives "00000000".
  unsigned long long n = 0;
  for (char c : deviceId.substr(0, 12)) {
    int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 0;
    n = n * 16 + static_cast<unsigned>(v);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08llu", n % 100000000ULL);
  return buf;
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete Json type,
// which the header only declares.
PlatformDataStore::PlatformDataStore() : data_(std::make_unique<Json>(Json::object())) {}
PlatformDataStore::~PlatformDataStore() = default;

Json PlatformDataStore::Defaults(const std::string& deviceId) {
  std::string pid = PlayerCode(deviceId);
  Json d = Json::object();
  d["kChannel"] = "default";
  d["kPid"] = pid;
  d["kNickname"] = "桌面玩家" + pid.substr(pid.size() - 4);
  d["kAvatarUrl"] = "";
  d["kIsRedVersion"] = true;
  d["kIsDebug"] = true;
  d["kIsDeviceRooted"] = false;
  return d;
}

void PlatformDataStore::Load(const std::string& file, const std::string& deviceId) {
  // Kept before the early returns, so that a missing or refused file is still the target of the
  // next Persist.
  file_ = file;
  *data_ = Defaults(deviceId);
  if (file.empty()) return;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    engine::LogInfo("stand-in: the platform data file " + file +
                    " does not exist yet; the defaults apply and are written there at the first setData");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto parsed = engine::ParseJson(text.str(), &error);
  if (!in || !parsed || !parsed->is_object()) {
    // The parser's own message stands unless the text parsed to another type; a read failure
    // overrides both, since the text may then be incomplete.
    if (parsed) error = std::string("it holds ") + engine::JsonTypeName(*parsed) + ", not an object";
    if (!in) error = "it cannot be read";
    engine::LogWarn("stand-in: the platform data file " + file + " is refused (" + error +
                    "); the defaults apply. Write a JSON object there, e.g. {\"kChannel\":\"OPPO\"}");
    return;
  }
  *data_ = std::move(*parsed);
}

const Json& PlatformDataStore::Object() const { return *data_; }

std::string PlatformDataStore::Text() const { return engine::DumpJson(*data_); }

void PlatformDataStore::Set(const std::string& key, const Json& value) {
  (*data_)[key] = value;
  Persist();
}

void PlatformDataStore::Merge(const Json& members) {
  if (!members.is_object()) return;
  // All members go in before the single Persist, so a merge of five members writes the file once.
  for (auto& [k, v] : members.items()) (*data_)[k] = v;
  Persist();
}

void PlatformDataStore::Persist() {
  if (file_.empty()) return;
  // 1. The whole object into a temporary file beside the target.
  std::string tmp = file_ + ".tmp-" + std::to_string(getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << engine::DumpJson(*data_, 2) << '\n';
    // Buffered output can fail as late as the flush, so the stream is checked after it. The block
    // then closes the file before the rename.
    out.flush();
    if (!out) {
      engine::LogError("stand-in: cannot write the platform data file " + tmp +
                       "; the change is kept in memory only. Check that its folder exists and is writable");
      std::error_code ec;
      fs::remove(tmp, ec);
      return;
    }
  }
  // 2. The rename replaces the old file in one step.
  std::error_code ec;
  fs::rename(tmp, file_, ec);
  if (ec) {
    engine::LogError("stand-in: cannot replace the platform data file " + file_ + " (" + ec.message() +
                     "); the change is kept in memory only");
    fs::remove(tmp, ec);
  }
}

}  // namespace standin
