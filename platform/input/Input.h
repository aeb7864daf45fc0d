#pragma once
// Touches, mouse, keys and game-controller buttons as the game reads them. The window backend (or a
// test, or the scenario runner) feeds raw events between frames; NewFrame ages the state first.
//
// Per frame, in this order: Input::NewFrame(); feed events (Feed*); Engine::Tick().
// On a desktop the left mouse button acts as the first touch (finger id kMouseFinger). Touch-screen
// fingers take ids 1 … 999: the UI keeps 1000 and up for the virtual pointers of key bindings and
// scripts.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rx {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // screen pixels from the bottom-left corner
  Vec2 deltaPosition{0, 0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys the game binds. Letters and a few named keys are enough for a driving game.
enum class Key {
  Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Return, Escape, Backspace, Tab, Up, Down, Left, Right, F11, LeftShift, RightShift,
  Count
};

// Game-controller buttons and the two analogue triggers (as buttons past half travel).
enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight,
  LeftTrigger, RightTrigger, Count
};

class Input {
 public:
  inline static constexpr int kMouseFinger = 0;

  // Reading (game code).
  static int touchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();
  static Vec2 mousePosition();
  // Mouse wheel notches turned this frame: positive away from the player (scroll up).
  static float mouseScrollDelta();
  // The first touch's position while any finger is down, else the mouse position.
  static Vec2 primaryPointerPosition();
  static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButtonUp(int button);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetPadButton(PadButton b);
  static bool GetPadButtonDown(PadButton b);
  static bool GetPadButtonUp(PadButton b);
  static float padLeftTrigger();   // 0 … 1
  static float padRightTrigger();  // 0 … 1
  static Vec2 padLeftStick();      // -1 … 1 each axis
  static bool anyKeyDown();

  // Feeding (backend, tests, scenario runner). Each touch shows one phase a frame, so an event that
  // would hide the current one (a finger lifted in the frame it went down, or a finger put down again
  // in the frame it was lifted) is held back to the next NewFrame: a quick tap is seen as Began in one
  // frame and Ended in the next, never lost.
  static void NewFrame();  // Began→Stationary (or Moved), drops Ended/Canceled, clears down/up edges
  static void FeedTouchDown(int fingerId, Vec2 position);
  static void FeedTouchMove(int fingerId, Vec2 position);
  static void FeedTouchUp(int fingerId, Vec2 position);
  static void FeedTouchCancel(int fingerId);
  static void FeedMouseMove(Vec2 position);
  static void FeedMouseWheel(float notches);  // adds up within a frame
  static void FeedMouseButton(int button, bool down, Vec2 position);  // left button also drives finger 0
  static void FeedKey(Key key, bool down);
  static void FeedPadButton(PadButton b, bool down);
  static void FeedPadAxes(Vec2 leftStick, float leftTrigger, float rightTrigger);
  static void Reset();  // no touches, nothing held (tests; focus loss)

  static const char* KeyName(Key key);
  static Key KeyFromName(const std::string& name);  // "W", "Space", "Escape" …; Unknown when not a key
  static const char* PadButtonName(PadButton b);
  // "A", "Start", "RightTrigger" …; false (and `out` untouched) when not a button. Case is ignored.
  static bool PadButtonFromName(const std::string& name, PadButton& out);
};

}  // namespace rx
