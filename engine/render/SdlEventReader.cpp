/*
 * Translates SDL events, one at a time, into pointer, key and application events pushed to Input.
 * Positions are scaled by the sizes last set, so these must be current before an event is handled.
 * Mouse and finger share one pointer through two flags: whichever presses first holds it until its
 * release, and presses from the other are dropped meanwhile. Window events go on to a second
 * switch, which remembers the minimised state so that a repeated minimise pauses once.
 */
#include "engine/render/SdlEventReader.h"

#include "engine/core/Redraw.h"
#include "engine/input/Input.h"

namespace engine {

void SdlEventReader::SetSizes(Vec2i windowSize, Vec2i drawableSize) {
  // Sizes of zero or below become 1, which keeps the divisions in FromWindow defined.
  window_ = {windowSize.x > 0 ? windowSize.x : 1, windowSize.y > 0 ? windowSize.y : 1};
  drawable_ = {drawableSize.x > 0 ? drawableSize.x : 1, drawableSize.y > 0 ? drawableSize.y : 1};
}

Vec2 SdlEventReader::FromWindow(float x, float y) const {
  // With a 720 x 1280 window and a 1440 x 2560 drawable both scales are 2, so (100, 200) becomes
  // (200, 2160).
  float sx = float(drawable_.x) / float(window_.x), sy = float(drawable_.y) / float(window_.y);
  return {x * sx, float(drawable_.y) - y * sy};
}

Vec2 SdlEventReader::FromFinger(float x, float y) const {
  // Fractions need no window size: on a 1440 x 2560 drawable, (0.5, 0.25) becomes (720, 1920).
  return {x * float(drawable_.x), float(drawable_.y) - y * float(drawable_.y)};
}

bool SdlEventReader::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    // 1. Mouse: real mice only (SDL_TOUCH_MOUSEID marks the copies made from touches).
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      input.PushPointer(PointerPhase::Down, FromWindow(float(event.button.x), float(event.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after an accepted press, so one whose press was dropped during a
      // touch pushes no stray Up.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.PushPointer(PointerPhase::Up, FromWindow(float(event.button.x), float(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // Moves pass with no button held too, so Input also sees the mouse hovering.
      if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      input.PushPointer(PointerPhase::Move, FromWindow(float(event.motion.x), float(event.motion.y)));
      break;
    // 2. Touch: the first finger down is the pointer until it lifts (SDL_MOUSE_TOUCHID marks
    //    the copies made from mouse clicks).
    case SDL_FINGERDOWN:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_ || mouseDown_) break;
      fingerDown_ = true;
      finger_ = event.tfinger.fingerId;
      input.PushPointer(PointerPhase::Down, FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      // Matching the stored id keeps a second finger from dragging the pointer away.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || event.tfinger.fingerId != finger_) break;
      input.PushPointer(PointerPhase::Move, FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || !fingerDown_ || event.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      input.PushPointer(PointerPhase::Up, FromFinger(event.tfinger.x, event.tfinger.y));
      break;
    // 3. Keys.
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      // Scancodes name key positions, so the number row works whatever characters the keyboard
      // layout puts there.
      switch (event.key.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: input.PushBackKey(); break;
        case SDL_SCANCODE_LEFT: input.PushKey(Key::Left); break;
        case SDL_SCANCODE_RIGHT: input.PushKey(Key::Right); break;
        case SDL_SCANCODE_UP: input.PushKey(Key::Up); break;
        case SDL_SCANCODE_DOWN: input.PushKey(Key::Down); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE: input.PushKey(Key::Confirm); break;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1: input.PushKey(Key::Number1); break;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2: input.PushKey(Key::Number2); break;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3: input.PushKey(Key::Number3); break;
        default: break;
      }
      break;
    // 4. Application and window state.
    case SDL_APP_WILLENTERBACKGROUND:
      input.PushAppEvent(AppEvent::Pause);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      input.PushAppEvent(AppEvent::Resume);
      Redraw::Mark();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window, input);
      break;
    default:
      break;
  }
  return true;
}

void SdlEventReader::HandleWindowEvent(const SDL_WindowEvent& e, Input& input) {
  switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!minimised_) input.PushAppEvent(AppEvent::Pause);
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Restoring can also follow a maximised window, with no pause before it; the flag then holds
      // back the Resume, while the redraw is still marked.
      if (minimised_) input.PushAppEvent(AppEvent::Resume);
      minimised_ = false;
      Redraw::Mark();
      break;
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      Redraw::Mark();
      break;
    default:
      break;
  }
}

}  // namespace engine
