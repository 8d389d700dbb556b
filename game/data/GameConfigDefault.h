#pragma once
// GameConfigDefault: the settings asset settings/GameConfigDefault.json, the complete first-run
// configuration. Used only while no "GameConfig" record is stored.
#include "framework/data/DataDefault.h"
#include "game/data/GameConfig.h"

namespace NimboBlocks {

class GameConfigDefault : public NimboFramework::DataDefault<GameConfigDefault, GameConfig> {};

}  // namespace NimboBlocks
