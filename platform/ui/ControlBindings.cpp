#include "platform/ui/ControlBindings.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"

namespace rx {

namespace {

std::vector<ControlBinding>& TheDefaultTable() {
  static std::vector<ControlBinding> table;
  return table;
}

// Whether a finger at the control's centre would press the control itself.
bool Uncovered(const EventSystem& events, GameObject* control) {
  UiFrame f;
  if (!UiLayout::FrameOf(control, f)) return false;
  return EventSystem::PressTargetOf(events.Raycast(f.toScreen.Apply(f.rect.center()))) ==
         EventSystem::PressTargetOf(control);
}

}  // namespace

ControlBindings::ControlBindings(EventSystem& events) : events_(events) {
 SetTable(DefaultTable()); }

void ControlBindings::SetDefaultTable(std::vector<ControlBinding> table) { TheDefaultTable() = std::move(table); }

std::vector<ControlBinding> ControlBindings::DefaultTable() { return TheDefaultTable(); }

void ControlBindings::SetTable(std::vector<ControlBinding> table) {
  ReleaseAll();
  table_ = std::move(table);
  active_.assign(table_.size(), Active{});
}

void ControlBindings::SetCallback(const std::string& name, std::function<void()> fn) {
  if (fn) {
    callbacks_[name] = std::move(fn);
  } else {
    callbacks_.erase(name);
  }
}

bool ControlBindings::SourceHeld(const ControlBinding& b) const {
  return b.source == ControlBinding::Source::Key ? Input::GetKey(b.key) : Input::GetPadButton(b.pad);
}

bool ControlBindings::SourceWentDown(const ControlBinding& b) const {
  return b.source == ControlBinding::Source::Key ? Input::GetKeyDown(b.key) : Input::GetPadButtonDown(b.pad);
}

bool ControlBindings::SourceWentUp(const ControlBinding& b) const {
  return b.source == ControlBinding::Source::Key ? Input::GetKeyUp(b.key) : Input::GetPadButtonUp(b.pad);
}

int ControlBindings::PointerOf(size_t index) const { return EventSystem::kVirtualPointerBase + static_cast<int>(index); }

bool ControlBindings::Used(Key key) const {
  return std::find(usedKeys_.begin(), usedKeys_.end(), key) != usedKeys_.end();
}

bool ControlBindings::Used(PadButton button) const {
  return std::find(usedPads_.begin(), usedPads_.end(), button) != usedPads_.end();
}

void ControlBindings::MarkUsed(const ControlBinding& b) {
  if (b.source == ControlBinding::Source::Key) {
    usedKeys_.push_back(b.key);
  } else {
    usedPads_.push_back(b.pad);
  }
}

void ControlBindings::Run(float unscaledDt) {
  usedKeys_.clear();
  usedPads_.clear();
  for (size_t i = 0; i < table_.size(); ++i) {
    const ControlBinding& b = table_[i];
    // A press starts on the key's down edge only: a key already held when its control appears, or
    // held across a scene change, does nothing until it is pressed again.
    if (!active_[i].held && SourceWentDown(b)) Begin(i);
    if (!active_[i].held) continue;
    MarkUsed(b);
    if (SourceHeld(b)) {
      Move(i, unscaledDt);
    } else {
      // Released (a tap within one frame begins and ends here), or let go by Input::Reset on focus
      // loss, which like a cancelled touch lifts without a click.
      End(i, SourceWentUp(b));
    }
  }
}

void ControlBindings::Begin(size_t i) {
  const ControlBinding& b = table_[i];
  if (b.action == ControlAction::Callback) {
    auto it = callbacks_.find(b.control);
    if (it != callbacks_.end()) {
      MarkUsed(b);
      auto fn = it->second;  // the callback may rebind itself
      fn();
    }
    return;
  }
  GameObject* control = events_.FindShown(b.control);
  if (!control || !Uncovered(events_, control)) return;
  Active& a = active_[i];
  if (b.action == ControlAction::Increase || b.action == ControlAction::Decrease) {
    Slider* slider = control->GetComponent<Slider>();
    if (!slider || !slider->interactable || !slider->isActiveAndEnabled()) return;
    a.slider = slider;
    a.carry = 0.0f;
  }
  if (!events_.PressControl(control, PointerOf(i))) return;
  a.held = true;
}

void ControlBindings::Move(size_t i, float unscaledDt) {
  const ControlBinding& b = table_[i];
  Active& a = active_[i];
  Slider* slider = a.slider.get();
  if (!slider) return;
  const float lo = std::min(slider->minValue, slider->maxValue);
  const float hi = std::max(slider->minValue, slider->maxValue);
  const float sign = b.action == ControlAction::Increase ? 1.0f : -1.0f;
  const float before = slider->value();
  const float wanted = Mathf::Clamp(before + a.carry + sign * b.rate * (hi - lo) * unscaledDt, lo, hi);
  events_.DragSliderTo(PointerOf(i), wanted);
  // A whole-number slider moves one step once the small per-frame steps add up to one.
  a.carry = (wanted == lo || wanted == hi) ? 0.0f : wanted - slider->value();
}

void ControlBindings::End(size_t i, bool click) {
  Active& a = active_[i];
  a.held = false;
  a.slider = nullptr;
  a.carry = 0.0f;
  events_.ReleasePointer(PointerOf(i), click);
}

void ControlBindings::ReleaseAll() {
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i].held) End(i, false);
  }
}

}  // namespace rx
