/*
 * Collects mouse, touch, keyboard and pad events into one shared state that the game reads frame
 * by frame. Feed functions change the state as events arrive; NewFrame must run between frames,
 * before the new events, to drop finished touches and clear edges. A touch shows one phase per
 * frame, so an event that would hide a press or a lift is queued and replayed by the next
 * NewFrame. Mouse button 0 also feeds a touch under kMouseFinger, so touch code works with a
 * mouse. Tables turn key and pad names into values and back.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rx {
namespace {

constexpr int kMouseButtons = 3;
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kPadButtons = static_cast<int>(PadButton::Count);
// An analogue trigger counts as a pressed button past half travel.
constexpr float kTriggerPressed = 0.5f;

// Held state plus the edges of the current frame.
struct ButtonState {
  bool held = false;
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
};

// A touch event that could not be shown this frame (see Input.h); replayed after the next NewFrame.
struct DeferredTouch {
  enum class Kind { Down, Move, Up, Cancel } kind;
  int fingerId;
  Vec2 position;
};

struct InputState {
  std::vector<Touch> touches;  // in the order the fingers went down
  std::vector<DeferredTouch> deferred;
  Vec2 mousePosition{0, 0};
  float mouseScroll = 0.0f;  // wheel notches this frame
  std::array<ButtonState, kMouseButtons> mouse{};
  std::array<ButtonState, kKeys> keys{};
  std::array<ButtonState, kPadButtons> pad{};
  Vec2 leftStick{0, 0};
  float leftTrigger = 0.0f;
  float rightTrigger = 0.0f;
  bool anyDown = false;
};

InputState& S() {
  static InputState state;
  return state;
}

Touch* FindTouch(int fingerId) {
  for (Touch& t : S().touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// The touch feed functions ask this first: letting a later event through while an earlier one of
// the same finger waits would swap their order.
bool HasDeferred(int fingerId) {
  for (const DeferredTouch& d : S().deferred) {
    if (d.fingerId == fingerId) return true;
  }
  return false;
}

void Defer(DeferredTouch::Kind kind, int fingerId, Vec2 position) { S().deferred.push_back({kind, fingerId, position}); }

// Applies a change of held state and records its edge. Returns true when the state changed.
bool SetButton(ButtonState& b, bool down) {
  // Repeated reports of the same state, such as key repeat, must not raise a new edge.
  if (down == b.held) return false;
  b.held = down;
  if (down) {
    b.down = true;
    S().anyDown = true;
  } else {
    // The down edge is left set, so a press and release within one frame read as both down and up,
    // with held false.
    b.up = true;
  }
  return true;
}

void ClearEdges(ButtonState& b) { b.down = b.up = false; }

struct KeyNameEntry {
  Key key;
  const char* name;
};
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "A"},         {Key::B, "B"},          {Key::C, "C"},           {Key::D, "D"},
    {Key::E, "E"},         {Key::F, "F"},          {Key::G, "G"},           {Key::H, "H"},
    {Key::I, "I"},         {Key::J, "J"},          {Key::K, "K"},           {Key::L, "L"},
    {Key::M, "M"},         {Key::N, "N"},          {Key::O, "O"},           {Key::P, "P"},
    {Key::Q, "Q"},         {Key::R, "R"},          {Key::S, "S"},           {Key::T, "T"},
    {Key::U, "U"},         {Key::V, "V"},          {Key::W, "W"},           {Key::X, "X"},
    {Key::Y, "Y"},         {Key::Z, "Z"},          {Key::Num0, "0"},        {Key::Num1, "1"},
    {Key::Num2, "2"},      {Key::Num3, "3"},       {Key::Num4, "4"},        {Key::Num5, "5"},
    {Key::Num6, "6"},      {Key::Num7, "7"},       {Key::Num8, "8"},        {Key::Num9, "9"},
    {Key::Space, "Space"}, {Key::Return, "Return"}, {Key::Escape, "Escape"}, {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},     {Key::Up, "Up"},        {Key::Down, "Down"},     {Key::Left, "Left"},
    {Key::Right, "Right"}, {Key::F11, "F11"},      {Key::LeftShift, "LeftShift"}, {Key::RightShift, "RightShift"},
};
// Other spellings accepted when reading a name.
constexpr KeyNameEntry kKeyAliases[] = {
    {Key::Return, "Enter"}, {Key::Escape, "Esc"}, {Key::Num0, "Num0"}, {Key::Num1, "Num1"}, {Key::Num2, "Num2"},
    {Key::Num3, "Num3"},    {Key::Num4, "Num4"},  {Key::Num5, "Num5"}, {Key::Num6, "Num6"}, {Key::Num7, "Num7"},
    {Key::Num8, "Num8"},    {Key::Num9, "Num9"},
};

// Indexed by PadButton's value, so the order must match the enum.
constexpr const char* kPadNames[kPadButtons] = {
    "A",        "B",          "X",         "Y",          "Back",        "Start",        "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger", "RightTrigger",
};

bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  // Both must end together, so "Num" does not match "Num1".
  return i == a.size() && b[i] == '\0';
}

const ButtonState& KeyState(Key key) {
  // Bad values read as a button that is never pressed, so the getters need no checks of their own.
  static const ButtonState none;
  int i = static_cast<int>(key);
  return (key == Key::Unknown || i < 0 || i >= kKeys) ? none : S().keys[static_cast<size_t>(i)];
}
const ButtonState& PadState(PadButton b) {
  static const ButtonState none;
  int i = static_cast<int>(b);
  return (i < 0 || i >= kPadButtons) ? none : S().pad[static_cast<size_t>(i)];
}
const ButtonState& MouseState(int button) {
  static const ButtonState none;
  return (button < 0 || button >= kMouseButtons) ? none : S().mouse[static_cast<size_t>(button)];
}

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

const Touch& Input::GetTouch(int index) {
  // Out of range reads as a cancelled touch of no finger rather than undefined memory.
  static const Touch none{-1, {0, 0}, {0, 0}, TouchPhase::Canceled};
  if (index < 0 || index >= touchCount()) return none;
  return S().touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }
Vec2 Input::mousePosition() { return S().mousePosition; }
float Input::mouseScrollDelta() { return S().mouseScroll; }
void Input::FeedMouseWheel(float notches) { S().mouseScroll += notches; }
Vec2 Input::primaryPointerPosition() {
  // The front entry is the finger that went down earliest among those still listed, which may be
  // one lifted this frame.
  return S().touches.empty() ? S().mousePosition : S().touches.front().position;
}
bool Input::GetMouseButton(int button) { return MouseState(button).held; }
bool Input::GetMouseButtonDown(int button) { return MouseState(button).down; }
bool Input::GetMouseButtonUp(int button) { return MouseState(button).up; }
bool Input::GetKey(Key key) { return KeyState(key).held; }
bool Input::GetKeyDown(Key key) { return KeyState(key).down; }
bool Input::GetKeyUp(Key key) { return KeyState(key).up; }
bool Input::GetPadButton(PadButton b) { return PadState(b).held; }
bool Input::GetPadButtonDown(PadButton b) { return PadState(b).down; }
bool Input::GetPadButtonUp(PadButton b) { return PadState(b).up; }
float Input::padLeftTrigger() { return S().leftTrigger; }
float Input::padRightTrigger() { return S().rightTrigger; }
Vec2 Input::padLeftStick() { return S().leftStick; }
// Set by keys, mouse buttons, pad buttons and triggers past the threshold; a finger touch alone
// does not set it.
bool Input::anyKeyDown() { return S().anyDown; }

// ---- Feeding ---------------------------------------------------------------------------------------

void Input::NewFrame() {
  InputState& s = S();
  // Finished touches stay listed until here, so readers get to see the final phase. They must go
  // before the replay below, or a queued press of the same finger would be put off again.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), IsOver), s.touches.end());
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0, 0);
  }
  for (auto& b : s.mouse) ClearEdges(b);
  s.mouseScroll = 0.0f;
  for (auto& b : s.keys) ClearEdges(b);
  for (auto& b : s.pad) ClearEdges(b);
  s.anyDown = false;

  std::vector<DeferredTouch> replay;
  // Taken out of the shared list first, since the feed functions look into it and may add to it.
  // Left in place, each replayed event would find its own finger waiting and be deferred once
  // more.
  replay.swap(s.deferred);
  // Two quick taps in one frame queue up, down, up behind the first press. The next frame shows
  // the first lift, the one after it the second press, and the one after that the second lift.
  for (const DeferredTouch& d : replay) {
    switch (d.kind) {
      case DeferredTouch::Kind::Down: FeedTouchDown(d.fingerId, d.position); break;
      case DeferredTouch::Kind::Move: FeedTouchMove(d.fingerId, d.position); break;
      case DeferredTouch::Kind::Up: FeedTouchUp(d.fingerId, d.position); break;
      case DeferredTouch::Kind::Cancel: FeedTouchCancel(d.fingerId); break;
    }
  }
}

void Input::FeedTouchDown(int fingerId, Vec2 position) {
  if (HasDeferred(fingerId)) return Defer(DeferredTouch::Kind::Down, fingerId, position);
  if (Touch* t = FindTouch(fingerId)) {
    // Lifted this frame: the new press shows from the next one. Still down: a repeated press is a move.
    if (IsOver(*t)) return Defer(DeferredTouch::Kind::Down, fingerId, position);
    return FeedTouchMove(fingerId, position);
  }
  S().touches.push_back(Touch{fingerId, position, {0, 0}, TouchPhase::Began});
}

void Input::FeedTouchMove(int fingerId, Vec2 position) {
  if (HasDeferred(fingerId)) return Defer(DeferredTouch::Kind::Move, fingerId, position);
  Touch* t = FindTouch(fingerId);
  // An unchanged position must not turn Stationary into Moved.
  if (!t || IsOver(*t) || t->position == position) return;
  // Adds up over the frame: moves from x 10 to 14 to 20 give a delta of 10, not 6.
  t->deltaPosition += position - t->position;
  t->position = position;
  // A finger that lands and moves in one frame must still read as Began, or readers would miss the
  // press.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::FeedTouchUp(int fingerId, Vec2 position) {
  if (HasDeferred(fingerId)) return Defer(DeferredTouch::Kind::Up, fingerId, position);
  Touch* t = FindTouch(fingerId);
  if (!t || IsOver(*t)) return;
  // The lift may come with a new position, so it is applied as a move first. That keeps Began in
  // place for the next test and leaves the list's size alone, so t stays valid.
  FeedTouchMove(fingerId, position);
  // Ending now would overwrite Began before it was read. The lift waits for the next frame, when
  // NewFrame has made the phase Stationary.
  if (t->phase == TouchPhase::Began) return Defer(DeferredTouch::Kind::Up, fingerId, position);
  t->phase = TouchPhase::Ended;
}

void Input::FeedTouchCancel(int fingerId) {
  if (HasDeferred(fingerId)) return Defer(DeferredTouch::Kind::Cancel, fingerId, {0, 0});
  Touch* t = FindTouch(fingerId);
  if (!t || IsOver(*t)) return;
  if (t->phase == TouchPhase::Began) return Defer(DeferredTouch::Kind::Cancel, fingerId, {0, 0});
  t->phase = TouchPhase::Canceled;
}

void Input::FeedMouseMove(Vec2 position) {
  S().mousePosition = position;
  // The mouse acts as a finger only while button 0 is down; otherwise just the cursor moves.
  if (S().mouse[0].held) FeedTouchMove(kMouseFinger, position);
}

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
  if (button < 0 || button >= kMouseButtons) return;
  S().mousePosition = position;
  // The cursor is updated even when the button state is unchanged, but only a real change goes on
  // to the touch.
  if (!SetButton(S().mouse[static_cast<size_t>(button)], down)) return;
  if (button != 0) return;
  if (down) {
    FeedTouchDown(kMouseFinger, position);
  } else {
    FeedTouchUp(kMouseFinger, position);
  }
}

void Input::FeedKey(Key key, bool down) {
  int i = static_cast<int>(key);
  if (key == Key::Unknown || i < 0 || i >= kKeys) return;
  SetButton(S().keys[static_cast<size_t>(i)], down);
}

void Input::FeedPadButton(PadButton b, bool down) {
  int i = static_cast<int>(b);
  if (i < 0 || i >= kPadButtons) return;
  SetButton(S().pad[static_cast<size_t>(i)], down);
}

void Input::FeedPadAxes(Vec2 leftStick, float leftTrigger, float rightTrigger) {
  InputState& s = S();
  s.leftStick = glm::clamp(leftStick, Vec2(-1.0f), Vec2(1.0f));
  s.leftTrigger = Mathf::Clamp01(leftTrigger);
  s.rightTrigger = Mathf::Clamp01(rightTrigger);
  // The analogue value drives the trigger's button, with one edge per crossing: 0.5 is still up,
  // 0.6 presses. A state fed for the same trigger through FeedPadButton is overwritten here.
  SetButton(s.pad[static_cast<size_t>(PadButton::LeftTrigger)], s.leftTrigger > kTriggerPressed);
  SetButton(s.pad[static_cast<size_t>(PadButton::RightTrigger)], s.rightTrigger > kTriggerPressed);
}

void Input::Reset() {
  Vec2 mouse = S().mousePosition;  // the cursor has not moved; only what was held is let go
  // Touches, queued events and held buttons vanish without an Ended phase or an up edge, so code
  // must not wait for a release across this call. A key still physically held counts as a new
  // press when next reported down.
  S() = InputState{};
  S().mousePosition = mouse;
}

// ---- Names -----------------------------------------------------------------------------------------

const char* Input::KeyName(Key key) {
  for (const auto& e : kKeyNames) {
    if (e.key == key) return e.name;
  }
  return "Unknown";
}

Key Input::KeyFromName(const std::string& name) {
  for (const auto& e : kKeyNames) {
    if (SameName(name, e.name)) return e.key;
  }
  // Reached only when no standard name matched: "esc" in any letter case gives Escape through this
  // table.
  for (const auto& e : kKeyAliases) {
    if (SameName(name, e.name)) return e.key;
  }
  return Key::Unknown;
}

const char* Input::PadButtonName(PadButton b) {
  int i = static_cast<int>(b);
  return (i < 0 || i >= kPadButtons) ? "Unknown" : kPadNames[i];
}

bool Input::PadButtonFromName(const std::string& name, PadButton& out) {
  for (int i = 0; i < kPadButtons; ++i) {
    if (SameName(name, kPadNames[i])) {
      // Written only on a match; on false the caller's value is left as it was.
      out = static_cast<PadButton>(i);
      return true;
    }
  }
  return false;
}

}  // namespace rx
