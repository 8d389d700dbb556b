#pragma once
#include <string>

namespace gwnet {

// Checks a game configuration text with the game's own reader (the records of game/data read
// by engine/json/Record.h, as the game reads the configuration answer): what the game would
// refuse is refused here first. Empty when the game would take it, else the reason with the
// member's path ("levelConfigs[2].maxColor: expected an integer, got the string \"5\"").
std::string GameConfigProblem(const std::string& text);

}  // namespace gwnet
