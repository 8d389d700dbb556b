#include "app/standin/StandInSetting.h"

#include "engine/core/Assets.h"
#include "engine/json/Json.h"
#include "engine/json/Record.h"
#include "engine/util/Log.h"

namespace standin {

std::optional<StandInSetting> StandInSetting::Parse(std::string_view text, std::string& error) {
  StandInSetting s;
  if (!engine::FromJsonText(text, s, &error)) return std::nullopt;
  struct Span {
    const char* name;
    float value;
  };
  for (Span t : {Span{"videoSeconds", s.videoSeconds}, Span{"awaySeconds", s.awaySeconds},
                 Span{"toastSeconds", s.toastSeconds}}) {
    // Written as !(value > 0) so that NaN, which fails every comparison, is refused as well. 0 is
    // refused, 3600 is accepted and 3601 is refused.
    if (!(t.value > 0) || t.value > 3600) {
      error = std::string(t.name) + " must be a number of seconds above 0 and at most 3600, not " +
              std::to_string(t.value);
      return std::nullopt;
    }
  }
  return s;
}

StandInSetting StandInSetting::Load() {
  auto text = engine::Assets::ReadSettings("StandInSetting");
  if (!text) return {};
  std::string error;
  if (auto s = Parse(*text, error)) return *s;
  engine::LogWarn("stand-in: the settings asset StandInSetting is refused (" + error +
                  "); the defaults apply. Fix assets/settings/StandInSetting.json");
  return {};
}

}  // namespace standin
