#pragma once
// A keyboard and controller focus over the shown buttons, for every control no key binding covers.
// The arrow keys, the d-pad and the left stick move it to the nearest button in that direction; Return
// and pad A press the focused button as a finger would (down on the key's down edge, up and click on
// its up edge). The EventSystem runs it after the key bindings: a key that a binding used this frame
// for a shown control neither moves nor presses the focus, so the driving keys keep their meaning.
//
// Only reachable buttons take the focus: shown, enabled and interactable, and not covered (a hit test
// at the button's centre reaches the button), so a pop-up's backdrop keeps the focus on the pop-up.
// The focus appears with the first navigation key, on the reachable button nearest the screen's
// centre, and hides again when a finger or the mouse goes down; BuildUiDrawList frames the focused
// button. A focused button that is gone or no longer reachable loses the focus.
//
// PressCancel clicks the topmost shown button marked `cancelButton` (a page's Back, a pop-up's No)
// that nothing covers: what a phone's back key does where a screen has such a button. One still
// sliding in from off the screen counts, so the key works while a page opens.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class EventSystem;
class GameObject;

class UiFocus {
 public:
  // The virtual pointer of focus presses (key bindings use the ids just above kVirtualPointerBase).
  static constexpr int kPointerOffset = 900;

  explicit UiFocus(EventSystem& events);
  UiFocus(const UiFocus&) = delete;
  UiFocus& operator=(const UiFocus&) = delete;

  // Called by the EventSystem in the input phase, after the key bindings.
  void Run();

  // The focused button while the focus shows, else null.
  GameObject* focused() const;
  // Shows the focus on `button` (a reachable button); false, and nothing changes, otherwise.
  bool SetFocus(GameObject* button);
  void Hide();
  // Moves the focus towards `direction` (screen axes, y up); shows it on the default button first
  // when it is hidden. False when there is nowhere to go.
  bool Move(Vec2 direction);
  // Clicks the topmost uncovered cancel button. False when the screen has none.
  bool PressCancel();

  // Every reachable button, back to front.
  std::vector<GameObject*> Reachable() const;
  static bool IsReachable(const EventSystem& events, GameObject* button);

  // Forgets the focus and any press in progress (a scene change).
  void Reset();

 private:
  GameObject* DefaultButton(const std::vector<GameObject*>& buttons) const;
  void EndPress(bool click);
  int pointerId() const;

  EventSystem& events_;
  Ref<GameObject> focus_;
  Ref<GameObject> pressed_;  // pressed through the focus and not yet released
  bool stickHeld_ = false;   // the left stick is past half travel (it moves once per push)
};

}  // namespace rx
