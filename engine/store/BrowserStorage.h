#pragma once
// BrowserStorage: the browser build's persistent folder. The page's loader mounts an
// IndexedDB-backed file system at kDataDir and reads it back before the game starts (see
// web/nimbo-pre.js); the save database lives there. Writes land in memory first: Flush() copies
// the folder to IndexedDB, which the engine does at every pause and at quit.
namespace engine {

class BrowserStorage {
 public:
  static constexpr const char* kDataDir = "/nimbo";
  static void Flush();
};

}  // namespace engine
