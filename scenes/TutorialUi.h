#pragma once
// The tutorial's part of the in-level UI: the dark overlay, the message panel "InsBG" with its text
// "InstructionText" and its OK button "InsOkButton", the pointing hand (InstructionHandler) and the
// tutorial-complete panel with its "tutorialContinue" button.
//
// The hand's place for every step is taken from the control it teaches, found by name in the scene
// ("CameraButton", "TimerText", "MaxSpeedText", "SpeedText", "XPGained", "Accelerometer", "Halt",
// "Horn", "DirectionChangeSlider", "Reverse"): its anchor is the screen point that control keeps to, so
// the finger stays on the control at any window size and aspect ratio. A control that is missing is
// logged and its step shows the message without the hand.
#include <array>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace rx {

class Canvas;
class InstructionHandler;
struct Sprite;

// The hand's rectangle (canvas units), its pivot (the middle of the wrist) and where the fingertip of
// both pictures is, seen from the pivot.
inline constexpr Vec2 kTutorialHandSize{110.0f, 151.0f};
inline constexpr Vec2 kTutorialHandPivot{0.5f, 0.0f};
inline constexpr Vec2 kTutorialFingertip{0.0f, 132.0f};
// The message panel "InsBG", centred on the screen (canvas units).
inline constexpr Vec2 kTutorialPanelSize{680.0f, 200.0f};

struct TutorialUiObjects {
  InstructionHandler* hand = nullptr;
  // The tutorial-complete panel, for GamePlayManager::NewTutorialUI: an element with a canvas of its
  // own, which the level controller keeps switched off until the panel shows. It stays active (its
  // slide-in waits below the middle) until "tutorialContinue" deactivates it.
  GameObject* tutorialComplete = nullptr;
};

// Adds the tutorial to `canvas`, a root canvas drawn above the driving controls, the HUD and the
// pop-ups; it is enabled here and must stay enabled (the hand hides its own parts). Build the driving
// controls and the HUD first. "InsOkButton" reports to the level controller's dispatcher,
// "tutorialContinue" to the twin dispatcher (LevelEnabler). Nothing on the canvas but the two
// buttons and the tutorial-complete panel's backdrop catches a finger, so the controls the hand
// points at stay usable under the overlay.
TutorialUiObjects BuildTutorialUi(Canvas* canvas);

// The hand's two pictures (0 pointing, 1 holding), drawn once per process.
const std::array<std::shared_ptr<Sprite>, 2>& TutorialHandSprites();

}  // namespace rx
