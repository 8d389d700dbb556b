#pragma once
// HeadlessDriver: runs the game from a script of JSON lines, one command per line, executed
// between frames on the manual clock; each command prints one JSON result line.
//
//   {"cmd":"frames","n":10}                       advance 10 frames
//   {"cmd":"wait","seconds":1.5}                  advance frames until 1.5 s of game time passed
//   {"cmd":"waitUntil","path":"game.status","equals":"PLAYING","timeout":10}
//   {"cmd":"waitStill","timeout":10}              advance frames until the screen has settled
//   {"cmd":"watch","seconds":10}                  advance and count the frames that redrew
//                                                 ("redrawn") and that kept the loop awake
//   {"cmd":"tap","x":360,"y":640}                 press and release at a screen point
//   {"cmd":"tapObject","path":"Canvas/StartButton"}
//   {"cmd":"hover","x":360,"y":640}               the pointer moves there without a press
//   {"cmd":"key","key":"back"}
//   {"cmd":"pause"}  {"cmd":"resume","after":30}  (device seconds spent away)
//   {"cmd":"plugin","object":"AdManager","method":"OnAdClose","text":"Video"}
//   {"cmd":"screenshot","file":"out.png"}
//   {"cmd":"dump"}
//   {"cmd":"quit"}
//
// Screen points are pixels with (0, 0) at the bottom-left corner, inside the screen. A line that
// is not a JSON object with a known "cmd", or whose numbers are out of range, prints
// {"ok":false,"error":...} and the run goes on. Upper layers
// add their own commands and dump sections.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/json/JsonFwd.h"

namespace engine {

class SceneObject;

class HeadlessDriver {
 public:
  static HeadlessDriver& Instance();

  // A command gets the whole line's object; it fills `result` (members added to the reply) and
  // returns false with `error` set when it fails.
  using Command = std::function<bool(const Json& args, Json& result, std::string& error)>;
  void RegisterCommand(const std::string& name, Command command);
  // A dump section: dump()["name"] = fn().
  void AddDumpSection(const std::string& name, std::function<Json()> fn);
  // Finds where an object is on screen (the interface toolkit knows its rectangles); the default
  // projects the object's world position through the camera that draws its layer.
  void SetScreenPointResolver(std::function<std::optional<Vec2>(SceneObject*)> resolver);

  // Runs every line of `in`; returns the process exit code (0 unless a line asked otherwise).
  int RunScript(std::istream& in, std::ostream& out);
  // Executes one line and returns the result line (without a newline).
  std::string ExecuteLine(const std::string& line);
  bool QuitSeen() const { return quit_; }

  Json Dump();
  std::optional<Vec2> ScreenPointOf(SceneObject* o);
  // Advances `n` frames of the engine.
  void Frames(int n);
  // A press and its release at a screen point, a frame each.
  void Press(Vec2 screenPoint);
  // The same at where `o` is on screen; false when it is on no camera.
  bool PressObject(SceneObject* o);

 private:
  HeadlessDriver();
  // The built-in commands, one each.
  bool CmdFrames(const Json& a, Json& r, std::string& err);
  bool CmdWait(const Json& a, Json& r, std::string& err);
  bool CmdWaitUntil(const Json& a, Json& r, std::string& err);
  bool CmdWaitStill(const Json& a, Json& r, std::string& err);
  bool CmdWatch(const Json& a, Json& r, std::string& err);
  bool CmdTap(const Json& a, Json& r, std::string& err);
  bool CmdTapObject(const Json& a, Json& r, std::string& err);
  bool CmdHover(const Json& a, Json& r, std::string& err);
  bool CmdKey(const Json& a, Json& r, std::string& err);
  bool CmdPause(const Json& a, Json& r, std::string& err);
  bool CmdResume(const Json& a, Json& r, std::string& err);
  bool CmdQuit(const Json& a, Json& r, std::string& err);
  bool CmdPlugin(const Json& a, Json& r, std::string& err);
  bool CmdScreenshot(const Json& a, Json& r, std::string& err);
  bool CmdDump(const Json& a, Json& r, std::string& err);

  struct Impl;
  Impl* impl_;
  bool quit_ = false;
};

}  // namespace engine
