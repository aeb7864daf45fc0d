#pragma once
// SDL events to the game's Input: keys, mouse (the first touch on a desktop), fingers of a touch
// screen, and game controllers. Screen positions become pixels of the drawing surface from the
// bottom-left corner, whatever the window's own units (high-DPI screens count more pixels than points).
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace rx {

class SdlInput {
 public:
  SdlInput() = default;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  ~SdlInput();

  // Feeds one event. `scale` turns window points into surface pixels; `surfaceHeight` flips y.
  void Handle(const SDL_Event& e, Vec2 scale, int surfaceHeight);
  // Opens the controllers already plugged in (later ones arrive as events).
  void OpenControllers();
  // Closes them (before SDL's controller subsystem goes).
  void CloseControllers();

  static Key KeyFromSdl(std::int32_t keycode);

 private:
  int FingerFor(std::int64_t sdlFinger, bool create);
  void FeedAxes();

  std::map<std::int64_t, int> fingers_;  // SDL finger id → our finger id (1, 2, …; 0 is the mouse)
  int nextFinger_ = 1;
  std::vector<SDL_GameController*> controllers_;
  Vec2 stick_{0, 0};
  float leftTrigger_ = 0.0f, rightTrigger_ = 0.0f;
};

}  // namespace rx
