#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ActionContext.h"

namespace gwnet {

// "getGameConfig", "getLate", "getAdId": values the operator sets, served as they are.
class InfoActions {
public:
  static void GetGameConfig(ActionContext& context, nlohmann::ordered_json& answer);
  static void GetLate(ActionContext& context, nlohmann::ordered_json& answer);
  static void GetAdId(ActionContext& context, nlohmann::ordered_json& answer);

  // Reads and checks the game configuration file; throws std::runtime_error saying what is
  // wrong with it. The file is read at every request, so an edit takes effect at once.
  static nlohmann::ordered_json LoadGameConfig(const std::string& path);
  // The same check of a text; `where` names it in the error ("game configuration PATH").
  static nlohmann::ordered_json ParseGameConfig(const std::string& text, const std::string& where);
};

}  // namespace gwnet
