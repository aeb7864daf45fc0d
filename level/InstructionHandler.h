#pragma once
// The tutorial's pointing hand and its message panel: one component, on the hand's image. It draws the
// current tutorial step (GlobalVariables::mInsState) whenever the level controller changes it
// (GamePlayManager::ChangeInstructionState): the hand's picture, the screen point its position is
// relative to and the position itself, the message, and the hand's motion (a pulse, the drag up the
// accelerator, the swipe along the direction slider). The panel's backdrop, the dark overlay and the
// OK button show with every step but NoInstruction; the OK button stays hidden on the steps the player
// leaves through the control itself (the accelerator, the camera button, and the brake while driving).
//
// The hand never hides: NoInstruction (and the signal message, which points at nothing) park it at
// NoInstructionPos, which the scene puts off the screen.
//
// Positions are the hand's anchored position (canvas units) relative to the step's anchor, a point of
// the screen given as fractions of its width and height (UiAnchor). The anchors default to the corners
// the steps are taught at; a layout that keeps a control in the middle of an edge sets that step's
// anchor to that edge, so the hand stays on the control at every window size. Two steps keep whatever
// anchor the hand has unless their anchor is set.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "state/Enums.h"

namespace rx {

class Image;
class Text;
struct Sprite;

class InstructionHandler : public Behaviour {
 public:
  // ---- Texts and images (set by the scene builder; the named ones are found when left unset) ----
  Ref<Text> _insText;                 // "InstructionText"
  Ref<Image> _insTexture;             // the panel's backdrop, "InsBG"
  Ref<Image> _insOkButton;            // the OK button's image, "InsOkButton"
  Ref<Image> _insHandTexture;         // the hand: the image on this object
  Ref<Image> _transpTexture;          // the dark overlay over the whole screen
  Ref<RectTransform> _rectTransform;  // the hand's rectangle: this object's
  // Element 0 a pointing hand, element 1 the hand that holds, swipes and shows the reverse button.
  std::array<std::shared_ptr<Sprite>, 2> _handTexture{};

  // ---- Hand positions (anchored positions, canvas units) ----
  Vec3 AcclerationPos{0.0f};
  Vec3 BreakPos{0.0f};
  Vec3 CameraPos{0.0f};
  Vec3 HornPos{0.0f};
  Vec3 NoInstructionPos{-5000.0f, -5000.0f, 0.0f};
  Vec3 SpeedIndicatorPos{0.0f};
  Vec3 KMPos{0.0f};
  Vec3 TimePos{0.0f};
  Vec3 SpeedLimitPos{0.0f};
  Vec3 ChangeDirectionPos{0.0f};
  Vec3 ReversePos{0.0f};
  // Where the swipe motion goes (set when a swipe starts).
  Vec3 movePos{0.0f};

  // ---- The screen point each step's position is relative to ----
  Vec2 AcclerationAnchor = UiAnchor::BottomRight;
  Vec2 BreakAnchor = UiAnchor::BottomRight;
  Vec2 CameraAnchor = UiAnchor::TopRight;
  Vec2 HornAnchor = UiAnchor::BottomLeft;
  Vec2 SpeedIndicatorAnchor = UiAnchor::TopLeft;
  Vec2 KMAnchor = UiAnchor::TopLeft;
  Vec2 TimeAnchor = UiAnchor::TopLeft;
  Vec2 SpeedLimitAnchor = UiAnchor::BottomRight;
  // Unset: the step keeps the hand's current anchor.
  std::optional<Vec2> ChangeDirectionAnchor;
  std::optional<Vec2> ReverseAnchor;

  // ---- Messages ("\n" breaks a line) ----
  std::string AccelrationText = "Drag this slider up \n to accelerate the train.";
  std::string BreakText = "Touch and hold this button \n to stop the train.";
  std::string CameraText_freeHandView = "Tap this icon to change the Camera View.\n Touch and drag to change the angle.";
  std::string CameraText_DriverView = "Tap again to change the camera view.";
  std::string HornText = "Use this to blow the Horn at\nthe crossing and  earn 250 Coins.";
  std::string NoIns;
  std::string SpeedLimiterText = "Watch out for the speed limit and drive \n responsibly.";
  std::string SpeedLimiterTriggerText = "Keep an eye on the speed always!";
  std::string SpeedText = "Monitor the speed of the train and stay\nwithin the speed limit.";
  std::string XPText = "You can check distance Traveled here.";
  std::string ReverseText = "Use this button to Forward/Reverse";
  std::string TimerText = "Reach the Station in time and get Coins.";
  std::string DirectionLeftText = "Swipe Left to direct train to left direction";
  std::string DirectionRightText = "Swipe Right to direct train to Right direction";
  std::string SignalBreakText = "Watch out signals carefully and apply break to \n avoid crashing with other trains";

  // The hand of the loaded scene, set when it is created; null once it is gone.
  static InstructionHandler* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = nullptr; }

  // Finds the unset references and hides the panel, so a level shows nothing until a step is drawn.
  void Awake() override;

  // Draws GlobalVariables::mInsState.
  void ChangeInstructionState();
  // False hides the OK button, the backdrop and the overlay; true shows them, then hides the OK button
  // again on the steps that continue through a control.
  void SetBGVisibility(bool visible);
  // Stops every motion of the hand and puts its scale back to 1.
  void DeleteAllTweenScript();

 private:
  // Sprite `sprite` (-1 keeps the current one), the anchor (none keeps it), then the position.
  void PlaceHand(int sprite, std::optional<Vec2> anchor, const Vec3& position);
  void SetText(const std::string& text);
  // Shrinks to 0.8 and back every 0.25 s after 0.25 s, on real time (it goes on while time stands).
  void Pulse();
  // The drag up the accelerator: two scale loops and a rise to height 100, on game time.
  void AcclerationMotion();
  // Along x to movePos in 1 s, then back at once and again, on real time.
  void SwipeMotion();

  static inline Ref<InstructionHandler> instance_;
};

}  // namespace rx
