#pragma once
// GameDriver: the game's commands and its "game" dump section for the headless driver.
//
//   {"cmd":"tapCell","x":3,"y":7}          the block in that cell, pressed as a player would
//   {"cmd":"hoverCell","x":3,"y":7}        the pointer moves onto that cell's block, no press
//   {"cmd":"tapProp","prop":"BOMB"}         the prop button (REFRESH, BOMB or BRUSH)
//   {"cmd":"pickColor","color":2}           a colour button of the open colour selector
//   {"cmd":"closeColorSelector"}            the selector's close control
//   {"cmd":"tapButton","handler":"OnStartGameClick"}
//                                           the visible, active button with that press handler
//
// Every press goes through the real pointer path (a press and a release at the element's
// screen point, a frame each), and only when the element meant takes it: a press that an element
// on top would take (a popup, an overlay of the stand-in) is not made, and the answer says
// {"ok":false,"onTop":{"path":...,"handler":...}}. The dump section "game": status, propStatus,
// level (the level on screen), nextLevel (the level the next start plays), score,
// target, newBest, bestScore, bestLevel, isAllBlockReady, isMatching (a crush is running), board (rows from the top, colour
// values, -1 for empty), groups, hint, preview (the group preview's cells and points), cursor
// (the keyboard's cell, or null), popups, toasts (shown since the last dump), stock, useCounts,
// videoPropNum, gameDuration, tutorial, colorSelector, version, red (totalCash and cashUnsent of
// the balance, startRedCd and onlineRedCd in seconds, onlineRedCount today).
#include "engine/json/JsonFwd.h"

namespace engine {
class SceneObject;
}

namespace NimboBlocks {

class GameDriver {
 public:
  // Registers the commands and the dump section (once per run).
  static void Install();
  // The dump section as it stands now.
  static engine::Json Dump();
  // A press and a release at the screen point of `object`; false when it is on no screen.
  static bool PressAt(engine::SceneObject* object);
};

}  // namespace NimboBlocks
