/*
 * Keeps a highlight on one shown button and turns Return and pad A into pointer presses sent
 * through the EventSystem. Run handles a frame in a fixed order: a new touch hides the focus, an
 * unreachable button loses it, directions move it, and an old press ends before a new one starts.
 * The focused and the pressed button are held apart, so a release can tell whether the focus is
 * still where the press began. Reachable buttons are worked out anew at each use, not stored.
 */
#include "platform/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"

namespace rx {
namespace {

Button* ButtonOf(GameObject* go) {
  Button* b = go ? go->GetComponent<Button>() : nullptr;
  return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

// Falls back to (0, 0), the bottom-left corner of the screen, when no canvas lies above the
// object.
Vec2 CentreOf(const GameObject* go) {
  UiFrame f;
  return UiLayout::FrameOf(go, f) ? f.toScreen.Apply(f.rect.center()) : Vec2(0.0f);
}

struct Direction {
  Key key;
  PadButton pad;
  Vec2 dir;
};
// Unit vectors with y up: Move takes the dot product with them as a distance in pixels.
constexpr Direction kDirections[] = {
    {Key::Up, PadButton::DPadUp, {0.0f, 1.0f}},
    {Key::Down, PadButton::DPadDown, {0.0f, -1.0f}},
    {Key::Left, PadButton::DPadLeft, {-1.0f, 0.0f}},
    {Key::Right, PadButton::DPadRight, {1.0f, 0.0f}},
};

}  // namespace

UiFocus::UiFocus(EventSystem& events) : events_(events) {}

int UiFocus::pointerId() const { return EventSystem::kVirtualPointerBase + kPointerOffset; }

bool UiFocus::IsReachable(const EventSystem& events, GameObject* button) {
  if (!ButtonOf(button) || !UiLayout::IsShown(button)) return false;
  UiFrame f;
  // UiRect::Contains counts the edges as inside, so an empty rect would contain its own centre;
  // such a button is refused before the hit test.
  if (!UiLayout::FrameOf(button, f) || f.rect.size.x <= 0.0f || f.rect.size.y <= 0.0f) return false;
  return EventSystem::PressTargetOf(events.Raycast(f.toScreen.Apply(f.rect.center()))) == button;
}

std::vector<GameObject*> UiFocus::Reachable() const {
  std::vector<UiNode> nodes;
  events_.CollectShown(nodes);
  std::vector<GameObject*> out;
  for (const UiNode& n : nodes) {
    if (ButtonOf(n.object) && IsReachable(events_, n.object)) out.push_back(n.object);
  }
  return out;
}

GameObject* UiFocus::focused() const { return focus_.get(); }

bool UiFocus::SetFocus(GameObject* button) {
  if (!IsReachable(events_, button)) return false;
  // Going to another button ends the press without a click; setting the focus on the same button
  // leaves its press running.
  if (focus_.get() != button) EndPress(false);
  focus_ = button;
  return true;
}

void UiFocus::Hide() {
  EndPress(false);
  focus_ = nullptr;
}

// Unlike Hide, this sends no release to the EventSystem; the press is only forgotten here.
void UiFocus::Reset() {
  focus_ = nullptr;
  pressed_ = nullptr;
  stickHeld_ = false;
}

// Null for an empty list. At equal distances the earlier entry wins, which is the one further
// back.
GameObject* UiFocus::DefaultButton(const std::vector<GameObject*>& buttons) const {
  const Vec2 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* b : buttons) {
    const float d = glm::length(CentreOf(b) - centre);
    if (d < bestDistance) {
      bestDistance = d;
      best = b;
    }
  }
  return best;
}

bool UiFocus::Move(Vec2 direction) {
  const std::vector<GameObject*> buttons = Reachable();
  if (buttons.empty()) {
    Hide();
    return false;
  }
  GameObject* from = focus_.get();
  // Without a usable starting point the direction is ignored and the focus appears on the default
  // button, which counts as a move.
  if (!from || !IsReachable(events_, from)) {
    focus_ = DefaultButton(buttons);
    return true;
  }
  // The button ahead that is both near and in line: the largest (distance ahead) / (distance)², so
  // a button straight below wins over a nearer one far off to the side.
  const Vec2 origin = CentreOf(from);
  GameObject* best = nullptr;
  float bestScore = 0.0f;
  for (GameObject* b : buttons) {
    if (b == from) continue;
    const Vec2 d = CentreOf(b) - origin;
    const float ahead = glm::dot(d, direction);
    // Drops buttons behind or level with the origin, and keeps the divisor below above zero. With
    // a zero direction no button passes, so the focus stays put.
    if (ahead <= 1.0f) continue;
    // A button 100 pixels straight ahead scores 100 / 10000 = 0.01; one 40 ahead and 60 aside is
    // nearer but scores 40 / 5200, about 0.0077.
    const float score = ahead / glm::dot(d, d);
    if (score > bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (!best) return false;
  EndPress(false);
  focus_ = best;
  return true;
}

bool UiFocus::PressCancel() {
  std::vector<UiNode> nodes;
  events_.CollectShown(nodes);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    Button* b = ButtonOf(it->object);
    if (!b || !b->cancelButton) continue;
    // Covered by a panel in front (a pop-up's backdrop over the page): not this one. Another button
    // passing over it (sliding in as a page opens) does not count, nor does a button still off the
    // screen, so the back key works while a page opens; the scan runs front to back, so a pop-up's
    // own cancel button is always found before the page's.
    const Vec2 centre = it->frame.toScreen.Apply(it->frame.rect.center());
    GameObject* target = EventSystem::PressTargetOf(events_.Raycast(centre));
    if (target && target != it->object && !target->GetComponent<Selectable>()) continue;
    // An id of its own keeps this click apart from a focus press that may still be held.
    const int id = pointerId() + 1;
    if (!events_.PressControl(it->object, id)) return false;
    events_.ReleasePointer(id, true);
    return true;
  }
  return false;
}

void UiFocus::EndPress(bool click) {
  if (!pressed_.get()) return;
  // Cleared before the release, so code run by the click that calls Hide or SetFocus finds no
  // press and cannot release it twice.
  pressed_ = nullptr;
  events_.ReleasePointer(pointerId(), click);
}

void UiFocus::Run() {
  // Read before the navigation keys, so a direction pressed in the same frame brings the focus
  // back on the default button.
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) {
      Hide();
      break;
    }
  }
  GameObject* current = focus_.get();
  if (current && !IsReachable(events_, current)) {
    EndPress(false);
    focus_ = nullptr;
  }

  const ControlBindings& bindings = events_.bindings();
  for (const Direction& d : kDirections) {
    const bool key = Input::GetKeyDown(d.key) && !bindings.Used(d.key);
    const bool pad = Input::GetPadButtonDown(d.pad) && !bindings.Used(d.pad);
    if (key || pad) Move(d.dir);
  }
  const Vec2 stick = Input::padLeftStick();
  // Two thresholds make one push one move: the stick must pass 0.6 to move and drop below 0.35
  // before it can move again, so wavering around 0.6 does not repeat it.
  if (glm::length(stick) < 0.35f) {
    stickHeld_ = false;
  } else if (!stickHeld_ && glm::length(stick) > 0.6f) {
    stickHeld_ = true;
    // The longer axis wins and a tie goes to the vertical one: (0.5, 0.5) moves up.
    Move(std::fabs(stick.x) > std::fabs(stick.y) ? Vec2(stick.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                                 : Vec2(0.0f, stick.y > 0.0f ? 1.0f : -1.0f));
  }

  const bool pressDown = (Input::GetKeyDown(Key::Return) && !bindings.Used(Key::Return)) ||
                         (Input::GetPadButtonDown(PadButton::A) && !bindings.Used(PadButton::A));
  const bool pressHeld = Input::GetKey(Key::Return) || Input::GetPadButton(PadButton::A);
  if (pressed_.get() && !pressHeld) {
    // Clicks only if the focus is still on the pressed button and it can still be reached;
    // otherwise the pointer is released without a click.
    EndPress(pressed_.get() == focus_.get() && IsReachable(events_, pressed_.get()));
  }
  if (pressDown && !pressed_.get()) {
    if (GameObject* target = focus_.get()) {
      if (events_.PressControl(target, pointerId())) pressed_ = target;
    } else {
      // With the focus hidden, the first press only shows it; a second one is needed to press the
      // button.
      Move(Vec2(0.0f));
    }
  }
}

}  // namespace rx
