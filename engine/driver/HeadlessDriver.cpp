/*
 * Turns each script line into a JSON reply: the line is parsed, its "cmd" looked up in a map, and
 * the handler run with the whole object. Handlers that act on the game queue input, move the wall
 * clock or send a plugin message, then advance frames so that the engine can take it in before the
 * reply is written. Waiting handlers advance frame by frame and test a condition between frames.
 * Dumps and waitUntil read the same named sections, which other layers register. A quit request
 * stops both the frame loops and the script loop.
 */
#include "engine/driver/HeadlessDriver.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <ostream>

#include "engine/app/Engine.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/driver/DriverArgs.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace engine {

// What other layers can extend. Commands are found by name; sections are a list, so Dump calls
// them in the order they were first added.
struct HeadlessDriver::Impl {
  std::map<std::string, Command> commands;
  std::vector<std::pair<std::string, std::function<Json()>>> sections;
  std::function<std::optional<Vec2>(SceneObject*)> resolver;
};

namespace {

constexpr int kMaxFrames = 10'000'000;       // one command's frames: about 46 hours at 60 per second
constexpr double kMaxSeconds = 1'000'000;    // one command's game seconds or time-out
constexpr double kMaxAway = 10.0 * 365 * 86400;  // device seconds of one absence

// World positions keep three decimals and drop z: 1.23456 becomes 1.235.
Json Vec(Vec3 v) { return Json::array({std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000}); }
// Screen points keep one decimal, a tenth of a pixel: 360.04 becomes 360.0.
Json Vec(Vec2 v) { return Json::array({std::round(v.x * 10) / 10, std::round(v.y * 10) / 10}); }

// Appends the object and then its children, depth first, to one flat list in which the path shows
// the nesting. An inactive or destroyed object returns at once, so its whole subtree is left out.
void DumpObject(HeadlessDriver& d, SceneObject* o, Json& out) {
  if (!o->ActiveInHierarchy() || o->IsDestroyed()) return;
  Json e = Json::object();
  e["path"] = o->Path();
  e["position"] = Vec(o->Position());
  if (auto s = d.ScreenPointOf(o)) e["screen"] = Vec(*s);
  // Each component with text overwrites the same member, so the last one in component order is the
  // text reported.
  for (auto& c : o->Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    std::string text = c->ShownText();
    if (!text.empty()) e["text"] = text;
  }
  if (auto* button = o->GetComponent<Button>(); button != nullptr && !button->handlerName.empty())
    e["handler"] = button->handlerName;
  out.push_back(std::move(e));
  for (SceneObject* ch : o->Children()) DumpObject(d, ch, out);
}

// Reads "a.b.2.c" from a JSON value; null when absent.
const Json* AtPath(const Json& root, const std::string& path) {
  // Walks one dot-separated key per turn. With {"game":{"slots":[5,7]}}, "game.slots.1" goes
  // through the object, then the array, and ends at 7. The loop condition includes path.size() so
  // that a trailing dot still looks up an empty last key.
  const Json* cur = &root;
  size_t start = 0;
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (cur->is_object()) {
      auto it = cur->find(key);
      if (it == cur->end()) return nullptr;
      cur = &*it;
    } else if (cur->is_array()) {
      char* end = nullptr;
      long i = std::strtol(key.c_str(), &end, 10);
      // The whole key must be a number: *end refuses "2x", and the empty test is needed because
      // strtol reads an empty key as 0 with nothing left over.
      if (key.empty() || *end || i < 0 || static_cast<size_t>(i) >= cur->size()) return nullptr;
      cur = &(*cur)[static_cast<size_t>(i)];
    } else {
      // A number, text, boolean or null has no members, so a path that goes on past one finds
      // nothing.
      return nullptr;
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return cur;
}

}  // namespace

// Built on the first call. The constructor fills in the built-in commands, so they are in the map
// before a caller can register its own.
HeadlessDriver& HeadlessDriver::Instance() {
  static HeadlessDriver d;
  return d;
}

// A name already in the map is replaced, built-in commands included.
void HeadlessDriver::RegisterCommand(const std::string& name, Command command) { impl_->commands[name] = std::move(command); }

void HeadlessDriver::AddDumpSection(const std::string& name, std::function<Json()> fn) {
  // Adding a known name again swaps its function and keeps its place, so names stay unique.
  for (auto& s : impl_->sections)
    if (s.first == name) {
      s.second = std::move(fn);
      return;
    }
  impl_->sections.emplace_back(name, std::move(fn));
}

void HeadlessDriver::SetScreenPointResolver(std::function<std::optional<Vec2>(SceneObject*)> resolver) {
  impl_->resolver = std::move(resolver);
}

// The resolver is asked first; when it has no answer for this object, the camera projection below
// takes over.
std::optional<Vec2> HeadlessDriver::ScreenPointOf(SceneObject* o) {
  if (impl_->resolver)
    if (auto p = impl_->resolver(o)) return p;
  const Camera* best = nullptr;
  // Among the cameras whose mask has the bit of the object's layer (layer 5 tests bit 32), the one
  // with the greatest depth wins. On equal depth the first one met stays.
  for (Camera* c : Camera::All())
    if ((c->cullingMask & (1 << o->Layer())) && (!best || c->depth > best->depth)) best = c;
  if (!best) return std::nullopt;
  // The projected depth is dropped, and the point is not compared with the screen's bounds.
  Vec3 s = best->WorldToScreenPoint(o->Position());
  return Vec2{s.x, s.y};
}

void HeadlessDriver::Frames(int n) {
  // Quit is tested before every frame, so fewer than `n` frames may run; zero or a negative `n`
  // runs none.
  for (int i = 0; i < n && !Engine::Instance().QuitRequested(); ++i) Engine::Instance().RunFrame();
}

Json HeadlessDriver::Dump() {
  Json d = Json::object();
  d["frame"] = Time::frameCount();
  d["time"] = std::round(Time::time() * 1000) / 1000;
  d["realTime"] = std::round(Time::unscaledTime() * 1000) / 1000;
  d["scene"] = SceneGraph::Instance().ActiveScene().name;
  d["screen"] = Json::array({Screen::Width(), Screen::Height()});
  Json objects = Json::array();
  for (SceneObject* r : SceneGraph::Instance().Roots()) DumpObject(*this, r, objects);
  d["objects"] = std::move(objects);
  // Sections are written last, so one named like a member above, such as "time", takes its place.
  for (auto& [name, fn] : impl_->sections) d[name] = fn();
  return d;
}

HeadlessDriver::HeadlessDriver() : impl_(new Impl) {
  auto& c = impl_->commands;
  // Wraps a member function as a Command that calls it on this instance, so built-in and
  // registered commands run through the same map.
  auto bind = [this](bool (HeadlessDriver::*fn)(const Json&, Json&, std::string&)) -> Command {
    return [this, fn](const Json& a, Json& r, std::string& err) { return (this->*fn)(a, r, err); };
  };
  c["frames"] = bind(&HeadlessDriver::CmdFrames);
  c["wait"] = bind(&HeadlessDriver::CmdWait);
  c["waitUntil"] = bind(&HeadlessDriver::CmdWaitUntil);
  c["waitStill"] = bind(&HeadlessDriver::CmdWaitStill);
  c["watch"] = bind(&HeadlessDriver::CmdWatch);
  c["tap"] = bind(&HeadlessDriver::CmdTap);
  c["tapObject"] = bind(&HeadlessDriver::CmdTapObject);
  c["hover"] = bind(&HeadlessDriver::CmdHover);
  c["key"] = bind(&HeadlessDriver::CmdKey);
  c["pause"] = bind(&HeadlessDriver::CmdPause);
  c["resume"] = bind(&HeadlessDriver::CmdResume);
  c["quit"] = bind(&HeadlessDriver::CmdQuit);
  c["plugin"] = bind(&HeadlessDriver::CmdPlugin);
  c["screenshot"] = bind(&HeadlessDriver::CmdScreenshot);
  c["dump"] = bind(&HeadlessDriver::CmdDump);
}

// ---- the commands -----------------------------------------------------------------------------

bool HeadlessDriver::CmdFrames(const Json& a, Json& r, std::string& err) {
  // Stays 1 when "n" is absent, so a bare "frames" advances one frame.
  int n = 1;
  if (!DriverArgs::Int(a, "n", 0, kMaxFrames, n, err, false)) return false;
  Frames(n);
  r["frame"] = Time::frameCount();
  return true;
}

bool HeadlessDriver::CmdWait(const Json& a, Json& r, std::string& err) {
  double s = 0;
  if (!DriverArgs::Number(a, "seconds", 0, kMaxSeconds, s, err)) return false;
  // Time is a running sum of frame lengths, and rounding can leave it a hair short of the target.
  // The microsecond of slack keeps that from costing an extra frame. With 0 seconds the end
  // already lies in the past and no frame runs.
  const double end = Time::time() + s - 1e-6;
  while (Time::time() < end && !Engine::Instance().QuitRequested()) {
    Frames(1);
    // Tested after each frame because the frame itself may stop the clock; game time would then
    // stand still and the loop would never reach its end.
    if (Time::timeScale() == 0) {
      err = "game time is stopped (time scale 0); wait cannot end";
      return false;
    }
  }
  r["time"] = Time::time();
  return true;
}

bool HeadlessDriver::CmdWaitUntil(const Json& a, Json& r, std::string& err) {
  std::string path;
  if (!DriverArgs::Text(a, "path", path, err)) return false;
  if (!a.contains("equals")) {
    err = "missing member \"equals\"";
    return false;
  }
  double timeout = 10;
  if (!DriverArgs::Number(a, "timeout", 0, kMaxSeconds, timeout, err, false)) return false;
  const Json& want = a["equals"];
  // Only the dump section the path starts with is built, not the whole dump.
  const std::string section = path.substr(0, path.find('.'));
  // Builds the values afresh on each call. When no registered section has the path's first key, as
  // with "time" or "objects", it falls back to the whole dump.
  auto probe = [&]() -> Json {
    Json d = Json::object();
    bool found = false;
    for (auto& [name, fn] : impl_->sections)
      if (name == section) {
        d[name] = fn();
        found = true;
      }
    if (!found) d = Dump();
    const Json* v = AtPath(d, path);
    // An absent path reads as null, so "equals": null waits until the member is gone or null.
    return v ? *v : Json();
  };
  // Measured in unscaled time, so the time-out still arrives while the game clock is stopped.
  const double start = Time::unscaledTime();
  for (;;) {
    Json got = probe();
    // Compared before any frame runs: a condition that already holds costs no frame, and a
    // time-out of 0 makes a single test.
    if (got == want) {
      r["frame"] = Time::frameCount();
      return true;
    }
    if (Time::unscaledTime() - start >= timeout || Engine::Instance().QuitRequested()) {
      err = "timed out after " + std::to_string(timeout) + " s: " + path + " is " + DumpJson(got);
      return false;
    }
    Frames(1);
  }
}

bool HeadlessDriver::CmdWaitStill(const Json& a, Json& r, std::string& err) {
  // Frames until one changes nothing on screen and leaves no work for the next: everything has
  // settled (a later timed wake-up, such as the idle hint, may still come).
  double timeout = 10;
  if (!DriverArgs::Number(a, "timeout", 0, kMaxSeconds, timeout, err, false)) return false;
  Engine& e = Engine::Instance();
  const double start = Time::unscaledTime();
  for (;;) {
    // Taken anew before each frame, so the comparison covers that frame alone. At least one frame
    // runs even on a still screen. NextFrameNeeded is asked too, because a frame may redraw
    // nothing and still leave work waiting.
    const uint64_t redraws = e.RedrawsRequested();
    Frames(1);
    if (e.RedrawsRequested() == redraws && !e.NextFrameNeeded()) {
      r["frame"] = Time::frameCount();
      r["time"] = Time::time();
      return true;
    }
    if (Time::unscaledTime() - start >= timeout || e.QuitRequested()) {
      err = "timed out after " + std::to_string(timeout) + " s: the screen is still changing";
      return false;
    }
  }
}

bool HeadlessDriver::CmdWatch(const Json& a, Json& r, std::string& err) {
  // Runs `seconds` of game time and counts the frames that changed the screen and the frames
  // after which the real clock could not have slept.
  double seconds = 0;
  if (!DriverArgs::Number(a, "seconds", 0, kMaxSeconds, seconds, err)) return false;
  Engine& e = Engine::Instance();
  // The counter runs on from earlier commands, so its starting value is subtracted for the reply.
  const uint64_t redraws = e.RedrawsRequested();
  const double end = Time::time() + seconds - 1e-6;
  int frames = 0, awake = 0;
  Json awakeBy = Json::array();  // the first few reasons, each once
  while (Time::time() < end && !e.QuitRequested()) {
    Frames(1);
    ++frames;
    if (!e.NextFrameNeeded()) continue;
    ++awake;
    const std::string why = e.NextFrameReason();
    // Once eight reasons are listed, further ones are dropped, while `awake` goes on counting.
    if (awakeBy.size() < 8 && std::find(awakeBy.begin(), awakeBy.end(), Json(why)) == awakeBy.end()) awakeBy.push_back(why);
    if (Time::timeScale() == 0) {
      err = "game time is stopped (time scale 0); watch cannot end";
      return false;
    }
  }
  r["frames"] = frames;
  r["redrawn"] = e.RedrawsRequested() - redraws;
  r["awake"] = awake;
  r["awakeBy"] = std::move(awakeBy);
  return true;
}

bool HeadlessDriver::CmdTap(const Json& a, Json& r, std::string& err) {
  double x = 0, y = 0;
  // The range follows the current screen size and includes both ends: on a 720 pixel wide screen,
  // x may be 0 or 720. A bad x is reported before y is looked at.
  if (!DriverArgs::Number(a, "x", 0, Screen::Width(), x, err) || !DriverArgs::Number(a, "y", 0, Screen::Height(), y, err))
    return false;
  const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  Press(p);
  r["at"] = Vec(p);
  return true;
}

bool HeadlessDriver::CmdHover(const Json& a, Json& r, std::string& err) {
  double x = 0, y = 0;
  if (!DriverArgs::Number(a, "x", 0, Screen::Width(), x, err) || !DriverArgs::Number(a, "y", 0, Screen::Height(), y, err))
    return false;
  const Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  // Only a Move is queued, with no Down or Up, and one frame runs so that it can be handled before
  // the reply.
  Input::Instance().PushPointer(PointerPhase::Move, p);
  Frames(1);
  r["at"] = Vec(p);
  return true;
}

bool HeadlessDriver::CmdTapObject(const Json& a, Json& r, std::string& err) {
  std::string path;
  if (!DriverArgs::Text(a, "path", path, err)) return false;
  SceneObject* o = SceneObject::Find(path);
  if (!o) {
    err = "no active object at \"" + path + "\"";
    return false;
  }
  // The position is worked out at the moment of the tap, so the script need not know the layout,
  // and the reply tells where the press went.
  auto p = ScreenPointOf(o);
  if (!p) {
    err = "object \"" + path + "\" is not on any camera";
    return false;
  }
  Press(*p);
  r["at"] = Vec(*p);
  return true;
}

bool HeadlessDriver::CmdKey(const Json& a, Json&, std::string& err) {
  // Built once, on first use. "enter" and "space" both stand for Confirm. "back" is not in the
  // table because it goes through a call of its own; the error text below lists the names by hand
  // and must be kept in step with both.
  static const std::map<std::string, Key> kKeys = {
      {"left", Key::Left},       {"right", Key::Right},     {"up", Key::Up},           {"down", Key::Down},
      {"enter", Key::Confirm},   {"space", Key::Confirm},   {"1", Key::Number1},       {"2", Key::Number2},
      {"3", Key::Number3},
  };
  std::string key;
  if (!DriverArgs::Text(a, "key", key, err)) return false;
  if (key == "back") {
    Input::Instance().PushBackKey();
  } else if (auto it = kKeys.find(key); it != kKeys.end()) {
    Input::Instance().PushKey(it->second);
  } else {
    err = "unknown key \"" + key + "\"; the driver knows back, left, right, up, down, enter, space, 1, 2, 3";
    return false;
  }
  Frames(1);
  return true;
}

bool HeadlessDriver::CmdPause(const Json&, Json&, std::string&) {
  // The event is only queued here; the frame that follows gives the engine its turn to handle it.
  Input::Instance().PushAppEvent(AppEvent::Pause);
  Frames(1);
  return true;
}

bool HeadlessDriver::CmdResume(const Json& a, Json& r, std::string& err) {
  double after = 0;
  if (!DriverArgs::Number(a, "after", 0, kMaxAway, after, err, false)) return false;
  // The clock moves before the event is queued, so code that reacts to the resume already reads
  // the later time. Offsets add up: two resumes with "after" 30 report a wallClockOffset of 60.
  WallClock::AddOffset(after);
  Input::Instance().PushAppEvent(AppEvent::Resume);
  Frames(1);
  r["wallClockOffset"] = WallClock::Offset();
  return true;
}

bool HeadlessDriver::CmdQuit(const Json&, Json&, std::string&) {
  // Two flags are set: the engine's request ends its frame loops, while quit_ ends RunScript and
  // is what QuitSeen returns. No frame is run here.
  Engine::Instance().RequestQuit();
  quit_ = true;
  return true;
}

bool HeadlessDriver::CmdPlugin(const Json& a, Json&, std::string& err) {
  std::string object, method, text;
  // "text" is optional and is sent as an empty string when absent.
  if (!DriverArgs::Text(a, "object", object, err) || !DriverArgs::Text(a, "method", method, err) ||
      !DriverArgs::Text(a, "text", text, err, false))
    return false;
  NativeBridge::Instance().SendMessage(object, method, text);
  Frames(1);
  return true;
}

bool HeadlessDriver::CmdScreenshot(const Json& a, Json& r, std::string& err) {
  std::string file;
  if (!DriverArgs::Text(a, "file", file, err)) return false;
  RenderDevice* dev = Engine::Instance().Device();
  // The order matters: DrawNow is not tried without a device, and the picture is saved only after
  // it has succeeded. Either failure gives the same error.
  if (!dev || !Engine::Instance().DrawNow()) {
    err = "no render device";
    return false;
  }
  if (!SaveScreenshot(*dev, file, err)) return false;
  r["file"] = file;
  return true;
}

bool HeadlessDriver::CmdDump(const Json& a, Json& r, std::string& err) {
  // A named section alone ("game", "standin", ...) costs a script much less than the whole dump,
  // which places every object on the screen.
  std::string section;
  // An absent "section" and an empty one both ask for the whole dump.
  if (!DriverArgs::Text(a, "section", section, err, false)) return false;
  if (section.empty()) {
    r["dump"] = Dump();
    return true;
  }
  for (auto& [name, fn] : impl_->sections)
    if (name == section) {
      // Shaped like the whole dump with fewer members, so a script finds the section under the
      // same path in both.
      r["dump"] = Json{{"frame", Time::frameCount()}, {"realTime", std::round(Time::unscaledTime() * 1000) / 1000},
                       {name, fn()}};
      return true;
    }
  err = "no dump section \"" + section + "\"";
  return false;
}

// Down and Up go into separate frames, so the game sees the pointer held for one frame instead of
// both changes at once. On return the frame after the release has run as well.
void HeadlessDriver::Press(Vec2 p) {
  Input::Instance().PushPointer(PointerPhase::Down, p);
  Frames(1);
  Input::Instance().PushPointer(PointerPhase::Up, p);
  Frames(1);
}

// For callers in code: the same press as "tapObject" for an object already at hand, with a bool in
// place of an error text.
bool HeadlessDriver::PressObject(SceneObject* o) {
  const std::optional<Vec2> p = ScreenPointOf(o);
  if (!p) return false;
  Press(*p);
  return true;
}

// ---- running lines ----------------------------------------------------------------------------

std::string HeadlessDriver::ExecuteLine(const std::string& line) {
  Json reply = Json::object();
  std::string error;
  auto parsed = ParseJson(line, &error);
  // A failed parse and valid JSON of another kind, such as an array, are both refused here, since
  // the lookup below needs an object. The error text tells the two apart.
  if (!parsed || !parsed->is_object()) {
    reply["ok"] = false;
    reply["error"] = parsed ? "a command line must be a JSON object" : "not JSON: " + error;
    return DumpJson(reply);
  }
  auto cmdIt = parsed->find("cmd");
  if (cmdIt == parsed->end() || !cmdIt->is_string()) {
    reply["ok"] = false;
    reply["error"] = "missing text member \"cmd\"";
    return DumpJson(reply);
  }
  std::string cmd = cmdIt->get<std::string>();
  // From here on every reply carries the command's name, even for an unknown command.
  reply["cmd"] = cmd;
  auto it = impl_->commands.find(cmd);
  if (it == impl_->commands.end()) {
    reply["ok"] = false;
    reply["error"] = "unknown command \"" + cmd + "\"";
    return DumpJson(reply);
  }
  Json result = Json::object();
  bool ok = false;
  // Handlers call functions registered by other layers, and a standard exception from any of them
  // becomes an error reply, so the script can go on with its next line.
  try {
    ok = it->second(*parsed, result, error);
  } catch (const std::exception& e) {
    ok = false;
    error = std::string("command failed: ") + e.what();
  }
  reply["ok"] = ok;
  if (!ok) reply["error"] = error;
  // Members are copied after a failure too, so whatever a handler filled in before failing still
  // reaches the reply. Being copied last, a result member named "ok" or "cmd" would replace the
  // one set above.
  for (auto& [k, v] : result.items()) reply[k] = v;
  return DumpJson(reply);
}

int HeadlessDriver::RunScript(std::istream& in, std::ostream& out) {
  std::string line;
  // Both quit tests come before getline, so no further line is taken from the input once a quit
  // has been seen.
  while (!quit_ && !Engine::Instance().QuitRequested() && std::getline(in, line)) {
    // Counting '\r' as blank lets scripts with Windows line ends keep their empty lines.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // The test above guarantees a visible character, so the index is valid. An indented "  # note"
    // is skipped too; comment and blank lines print no reply.
    if (line[line.find_first_not_of(" \t")] == '#') continue;  // comment lines
    // Flushed after every reply, so a program driving the game through a pipe can read each answer
    // before it sends the next line.
    out << ExecuteLine(line) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace engine
