#pragma once
// PlatformDataStore: the platform data object that the phone plugin keeps (channel, player
// code, nickname, switches, and what the game stores with "setData").
//
// Where it comes from:
//  - a platform data file given and holding a JSON object: that object, as it is;
//  - a file given that is missing: the defaults (the file is made at the first change);
//  - a file given that is unreadable or not an object: the defaults and one log line (the file
//    is left alone until the first change replaces it);
//  - no file: the defaults, kept in memory only.
// The defaults: {"kChannel":"default","kPid":<8 digits>,"kNickname":"桌面玩家<4 digits>",
// "kAvatarUrl":"","kIsRedVersion":true,"kIsDebug":true,"kIsDeviceRooted":false}, the digits
// taken from the device identifier, so they stay the same for one data folder.
// Every change is written back to the file at once, through a temporary file and a rename, so
// that the file always holds either the old object or the new one.
#include <memory>
#include <string>

#include "engine/json/JsonFwd.h"

namespace standin {

class PlatformDataStore {
 public:
  PlatformDataStore();
  ~PlatformDataStore();

  // Fills the object as described above; `deviceId` seeds the default player code and nickname.
  void Load(const std::string& file, const std::string& deviceId);
  static engine::Json Defaults(const std::string& deviceId);

  const engine::Json& Object() const;
  std::string Text() const;  // compact JSON of the object
  const std::string& File() const { return file_; }

  // Sets one member (added at the end when new) and writes the file back.
  void Set(const std::string& key, const engine::Json& value);
  // Sets every member of `members` (a JSON object) and writes the file back.
  void Merge(const engine::Json& members);

 private:
  void Persist();

  std::string file_;
  std::unique_ptr<engine::Json> data_;
};

}  // namespace standin
