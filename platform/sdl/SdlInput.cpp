/*
 * Translates SDL events into calls on the static Input functions. Handle is the entry point: keys
 * and buttons are mapped and passed on, pointer and touch positions are first scaled and flipped,
 * and axis events update stored values that FeedAxes sends as one set. Touches go through a map
 * that gives an SDL finger a small id until it lifts. Controller handles stay in a list until the
 * device is removed or CloseControllers runs, which must happen while SDL's controller subsystem
 * is still up.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace rx {
namespace {

// A Sint16 goes down to -32768, which over 32767 is slightly below -1, hence the clamp.
float Axis(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// `out` is written only when the result is true; a button without a case here is dropped by
// Handle.
bool PadFromSdl(Uint8 button, PadButton& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
    default: return false;
  }
}

}  // namespace

SdlInput::~SdlInput() { CloseControllers(); }

// Emptying the list lets the destructor call this again after the owner has already closed the
// controllers.
void SdlInput::CloseControllers() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  controllers_.clear();
}

Key SdlInput::KeyFromSdl(std::int32_t k) {
  // Relies on Key::A to Key::Z being consecutive, as SDL's letter codes are: SDLK_c gives Key::A +
  // 2. The digits below work the same way from Key::Num0.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back key arrives as AC_BACK
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_F11: return Key::F11;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    default: return Key::Unknown;
  }
}

void SdlInput::OpenControllers() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    // Each arrival scans all joysticks again, so a handle already in the list must not be added
    // twice.
    if (c && std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end()) controllers_.push_back(c);
  }
}

// Looks up the id of a touch, or hands out the next one if `create` is set; -1 means the finger is
// unknown. Ids are not reused while any finger is down: if fingers 1 and 2 touch and 1 lifts, the
// next touch becomes 3.
int SdlInput::FingerFor(std::int64_t sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  const int id = nextFinger_++;
  fingers_.emplace(sdlFinger, id);
  return id;
}

void SdlInput::FeedAxes() { Input::FeedPadAxes(stick_, leftTrigger_, rightTrigger_); }

void SdlInput::Handle(const SDL_Event& e, Vec2 scale, int surfaceHeight) {
  const float h = static_cast<float>(surfaceHeight);
  // SDL counts y down from the top, so it is scaled and then taken from the height: y 10 at scale
  // 1.5 on a 1080 pixel surface becomes 1065.
  auto mousePos = [&](int x, int y) {
    return Vec2(static_cast<float>(x) * scale.x, h - static_cast<float>(y) * scale.y);
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated key-downs; only the first is a press.
      if (e.key.repeat) break;
      Key k = KeyFromSdl(e.key.keysym.sym);
      if (k != Key::Unknown) Input::FeedKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      Input::FeedMouseMove(mousePos(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With a flipped (natural) wheel SDL reports the opposite sign, so it is turned back here.
      Input::FeedMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (button >= 0) Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, mousePos(e.button.x, e.button.y));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come as fractions of the window.
      int ww = 0, wh = 0;
      SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID);
      if (w) SDL_GetWindowSize(w, &ww, &wh);
      // The y fraction needs no window size, as the surface height spans the same range: 0.25 of
      // 720 pixels gives 540 from the bottom.
      const Vec2 p(e.tfinger.x * static_cast<float>(ww) * scale.x, h - e.tfinger.y * h);
      if (e.type == SDL_FINGERDOWN) {
        Input::FeedTouchDown(FingerFor(e.tfinger.fingerId, true), p);
      } else if (e.type == SDL_FINGERMOTION) {
        int id = FingerFor(e.tfinger.fingerId, false);
        if (id >= 0) Input::FeedTouchMove(id, p);
      } else {
        int id = FingerFor(e.tfinger.fingerId, false);
        if (id >= 0) Input::FeedTouchUp(id, p);
        // The id is forgotten only after the touch-up was fed with it; numbering restarts at 1
        // once no finger is left.
        fingers_.erase(e.tfinger.fingerId);
        if (fingers_.empty()) nextFinger_ = 1;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenControllers();
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (c) {
        // Taken out of the list before closing, so that CloseControllers cannot close the same
        // handle again.
        controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), c), controllers_.end());
        SDL_GameControllerClose(c);
      }
      // The stored axes would otherwise keep their last values and be sent again by the next
      // FeedAxes.
      stick_ = Vec2(0.0f);
      leftTrigger_ = rightTrigger_ = 0.0f;
      FeedAxes();
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (PadFromSdl(e.cbutton.button, b)) Input::FeedPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stick_.x = Axis(e.caxis.value); break;
        case SDL_CONTROLLER_AXIS_LEFTY: stick_.y = -Axis(e.caxis.value); break;  // up is positive
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: leftTrigger_ = std::max(0.0f, Axis(e.caxis.value)); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: rightTrigger_ = std::max(0.0f, Axis(e.caxis.value)); break;
        // Other axes, such as the right stick, change nothing stored, so there is nothing to feed.
        default: return;
      }
      FeedAxes();
      break;
    default:
      break;
  }
}

}  // namespace rx
