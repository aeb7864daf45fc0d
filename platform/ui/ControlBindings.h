#pragma once
// Keys and controller buttons that work the on-screen controls the way a finger would. Components still
// see only touches and UI events: a bound key presses the named control (OnPointerDown on key down,
// OnPointerUp and a click on key up) or moves the named slider while held (value changes and drag
// events, OnPointerUp on release, so a spring-back still works). A bound control that is not in the
// scene or not shown is ignored; so is one that something else lies over at its centre (a pop-up's
// backdrop over the screen under it), as a finger could not reach it either, and a slider that is not
// interactable. Focus loss (Input::Reset) lets go of whatever is held, without a click.
//
// The table is data: each event system starts with the default table that the program registered
// (SetDefaultTable, at start, before the first canvas appears) and can be given another (SetTable).
// With none registered, nothing is bound.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace rx {

class EventSystem;
class Slider;

enum class ControlAction {
  Press,     // hold the control down while the key is held
  Increase,  // move a slider towards maxValue while held
  Decrease,  // move a slider towards minValue while held
  Callback,  // call the callback named `control` when the key goes down
};

struct ControlBinding {
  enum class Source { Key, Pad } source = Source::Key;
  Key key = Key::Unknown;
  PadButton pad = PadButton::A;
  std::string control;  // object name of the control, or the callback's name
  ControlAction action = ControlAction::Press;
  float rate = 1.0f;  // Increase/Decrease: fraction of the slider's range per second (unscaled time)

  static ControlBinding OnKey(Key k, std::string control, ControlAction action, float rate = 1.0f) {
    return {Source::Key, k, PadButton::A, std::move(control), action, rate};
  }
  static ControlBinding OnPad(PadButton b, std::string control, ControlAction action, float rate = 1.0f) {
    return {Source::Pad, Key::Unknown, b, std::move(control), action, rate};
  }
};

class ControlBindings {
 public:
  explicit ControlBindings(EventSystem& events);
  ControlBindings(const ControlBindings&) = delete;
  ControlBindings& operator=(const ControlBindings&) = delete;

  // The table that event systems created from now on start with.
  static void SetDefaultTable(std::vector<ControlBinding> table);
  static std::vector<ControlBinding> DefaultTable();
  const std::vector<ControlBinding>& table() const { return table_; }
  // Replaces the table; controls held through the old one are released first.
  void SetTable(std::vector<ControlBinding> table);
  // Binds the function a Callback entry calls ("Back" for the back key); empty unbinds.
  void SetCallback(const std::string& name, std::function<void()> fn);

  // Called by the EventSystem in the input phase: starts, moves and ends bound presses.
  void Run(float unscaledDt);
  // Lets go of everything held; a key still down acts again only after it is pressed again.
  void ReleaseAll();
  // Whether a binding of this key or button acted this frame (pressed, moved or released a shown
  // control, or called a callback). The UI focus leaves such keys alone.
  bool Used(Key key) const;
  bool Used(PadButton button) const;

 private:
  struct Active {
    bool held = false;
    Ref<Slider> slider;
    float carry = 0.0f;  // part of a slider step lost to rounding, kept for the next frame
  };
  bool SourceHeld(const ControlBinding& b) const;
  bool SourceWentDown(const ControlBinding& b) const;
  bool SourceWentUp(const ControlBinding& b) const;
  void Begin(size_t index);
  void Move(size_t index, float unscaledDt);
  void End(size_t index, bool click);
  int PointerOf(size_t index) const;
  void MarkUsed(const ControlBinding& b);

  EventSystem& events_;
  std::vector<ControlBinding> table_;
  std::vector<Active> active_;
  std::map<std::string, std::function<void()>> callbacks_;
  std::vector<Key> usedKeys_;       // this frame's
  std::vector<PadButton> usedPads_;
};

}  // namespace rx
