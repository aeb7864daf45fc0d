#include "scenes/GameControls.h"

#include <string>

namespace rx {

std::vector<ControlBinding> GameControlTable() {
  using A = ControlAction;
  using B = ControlBinding;
  const std::string accel = "Accelerometer";
  const std::string steer = "DirectionChangeSlider";
  // The accelerator crosses its range in a second; the steering slider, which springs back, in half.
  return {
      B::OnKey(Key::W, accel, A::Increase),
      B::OnKey(Key::Up, accel, A::Increase),
      B::OnPad(PadButton::RightTrigger, accel, A::Increase),
      B::OnKey(Key::S, accel, A::Decrease),
      B::OnKey(Key::Down, accel, A::Decrease),
      B::OnPad(PadButton::LeftTrigger, accel, A::Decrease),
      B::OnKey(Key::A, steer, A::Decrease, 2.0f),
      B::OnKey(Key::Left, steer, A::Decrease, 2.0f),
      B::OnPad(PadButton::DPadLeft, steer, A::Decrease, 2.0f),
      B::OnKey(Key::D, steer, A::Increase, 2.0f),
      B::OnKey(Key::Right, steer, A::Increase, 2.0f),
      B::OnPad(PadButton::DPadRight, steer, A::Increase, 2.0f),
      B::OnKey(Key::Space, "Halt", A::Press),
      B::OnPad(PadButton::A, "Halt", A::Press),
      B::OnKey(Key::H, "Horn", A::Press),
      B::OnPad(PadButton::X, "Horn", A::Press),
      B::OnKey(Key::C, "CameraButton", A::Press),
      B::OnPad(PadButton::Y, "CameraButton", A::Press),
      B::OnKey(Key::L, "Light", A::Press),
      B::OnPad(PadButton::RightShoulder, "Light", A::Press),
      B::OnKey(Key::R, "Reverse", A::Press),
      B::OnPad(PadButton::Back, "Reverse", A::Press),
      B::OnKey(Key::P, "PauseButton", A::Press),
      B::OnPad(PadButton::Start, "PauseButton", A::Press),
      // The pause key leaves the pause again.
      B::OnKey(Key::P, "Resume", A::Press),
      B::OnPad(PadButton::Start, "Resume", A::Press),
      // At a station the door button is the one thing to press; the driving controls are hidden.
      B::OnKey(Key::E, "DoorOpen", A::Press),
      B::OnKey(Key::Return, "DoorOpen", A::Press),
      B::OnPad(PadButton::A, "DoorOpen", A::Press),
      B::OnKey(Key::E, "DoorClose", A::Press),
      B::OnKey(Key::Return, "DoorClose", A::Press),
      B::OnPad(PadButton::A, "DoorClose", A::Press),
      // The tutorial's messages sit over the driving screen, whose arrows and pad A are bound, so their
      // buttons have keys of their own.
      B::OnKey(Key::Return, "InsOkButton", A::Press),
      B::OnPad(PadButton::A, "InsOkButton", A::Press),
      B::OnKey(Key::Return, "tutorialContinue", A::Press),
      B::OnPad(PadButton::A, "tutorialContinue", A::Press),
      B::OnKey(Key::Escape, "Back", A::Callback),
      B::OnPad(PadButton::B, "Back", A::Callback),
  };
}

void RegisterGameControls() {
  static bool done = false;
  if (done) return;
  done = true;
  ControlBindings::SetDefaultTable(GameControlTable());
}

}  // namespace rx
