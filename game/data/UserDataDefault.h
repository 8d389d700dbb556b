#pragma once
// UserDataDefault: the settings asset settings/UserDataDefault.json, the player's first-run
// record (the starting prop stock). Used only while no "UserData" record is stored; fields the
// asset leaves out keep UserData's construction values.
#include "framework/data/DataDefault.h"
#include "game/data/UserData.h"

namespace NimboBlocks {

class UserDataDefault : public NimboFramework::DataDefault<UserDataDefault, UserData> {};

}  // namespace NimboBlocks
