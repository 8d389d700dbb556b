#pragma once
// SettingsAsset: reads a settings asset (assets/settings/<name>.json, see engine::Assets) into a
// record. The file holds the record's fields as one JSON object.
//
//   Missing  no such file; the record is untouched and nothing is logged
//   Refused  the file is not JSON or a member has the wrong type; the record is untouched and one
//            error line names the file and the reason
//   Loaded   the record holds the file's values
#include <string>

#include "engine/core/Assets.h"
#include "framework/core/RecordText.h"

namespace NimboFramework {

class SettingsAsset {
 public:
  enum class Result { Loaded, Missing, Refused };

  template <engine::JsonRecord R>
  static Result Load(const std::string& name, R& record) {
    std::optional<std::string> text = engine::Assets::ReadSettings(name);
    if (!text) return Result::Missing;
    std::string error;
    if (!RecordText::Read(*text, record, &error)) {
      LogRefused(name, error);
      return Result::Refused;
    }
    return Result::Loaded;
  }

 private:
  static void LogRefused(const std::string& name, const std::string& error);
};

}  // namespace NimboFramework
