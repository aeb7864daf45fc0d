#include "level/InstructionHandler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"

namespace rx {

namespace {

using Step = e_INSTRUCTION_STATE;

constexpr int kPointingHand = 0;
constexpr int kHoldingHand = 1;
constexpr int kKeepSprite = -1;

// The pulse: down to 0.8 in 0.25 s after 0.25 s, then back, without end.
constexpr float kPulseScale = 0.8f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseDelay = 0.25f;
// The accelerator's three loops: a quick shrink, a later quicker grow back (which takes over the
// shrink once it starts) and the rise of the hand to height 100 (canvas units) along the slider.
constexpr float kAccelShrinkSeconds = 0.25f;
constexpr float kAccelShrinkDelay = 0.15f;
constexpr float kAccelGrowSeconds = 0.15f;
constexpr float kAccelGrowDelay = 1.4f;
constexpr float kAccelRiseHeight = 100.0f;
constexpr float kAccelRiseSeconds = 1.0f;
constexpr float kAccelRiseDelay = 0.4f;
constexpr float kSwipeSeconds = 1.0f;

template <class T>
T* FindOn(const char* objectName) {
  GameObject* go = GameObject::Find(objectName);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

InstructionHandler* InstructionHandler::Instance() { return instance_.get(); }

void InstructionHandler::Awake() {
  instance_ = this;
  if (!_insText) _insText = FindOn<Text>("InstructionText");
  if (!_insTexture) _insTexture = FindOn<Image>("InsBG");
  if (!_insOkButton) _insOkButton = FindOn<Image>("InsOkButton");
  if (!_insHandTexture) _insHandTexture = GetComponent<Image>();
  if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
  SetBGVisibility(false);
  SetText(NoIns);
  transform()->SetLocalPosition(NoInstructionPos);
}

void InstructionHandler::ChangeInstructionState() {
  DeleteAllTweenScript();
  SetBGVisibility(true);

  switch (GlobalVariables::mInsState) {
    case Step::NoInstruction:
      PlaceHand(kPointingHand, std::nullopt, NoInstructionPos);
      SetText(NoIns);
      SetBGVisibility(false);
      break;
    case Step::Accelration:
      PlaceHand(kPointingHand, AcclerationAnchor, AcclerationPos);
      SetText(AccelrationText);
      AcclerationMotion();
      break;
    case Step::Break:
      PlaceHand(kHoldingHand, BreakAnchor, BreakPos);
      SetText(BreakText);
      Pulse();
      break;
    case Step::CameraButton:
      PlaceHand(kPointingHand, CameraAnchor, CameraPos);
      SetText(GlobalVariables::mInsSubState == Step::CameraFreeHandMode ? CameraText_freeHandView
                                                                         : CameraText_DriverView);
      Pulse();
      break;
    case Step::Horn:
      PlaceHand(kPointingHand, HornAnchor, HornPos);
      SetText(HornText);
      Pulse();
      break;
    case Step::Speed:
      PlaceHand(kPointingHand, SpeedIndicatorAnchor, SpeedIndicatorPos);
      SetText(SpeedText);
      break;
    case Step::XpPoints:
      PlaceHand(kPointingHand, KMAnchor, KMPos);
      SetText(XPText);
      break;
    case Step::TimeForLevels:
      PlaceHand(kPointingHand, TimeAnchor, TimePos);
      SetText(TimerText);
      break;
    case Step::SpeedLimit:
      PlaceHand(kPointingHand, SpeedLimitAnchor, SpeedLimitPos);
      // Once a speed volume has been passed the message is the shorter reminder, for the rest of the
      // process.
      SetText(GlobalVariables::mInsTrigger == e_INSTRUCTION_TRIGGER::SpeedTrigger ? SpeedLimiterTriggerText
                                                                                  : SpeedLimiterText);
      break;
    case Step::ChangeDirection:
      PlaceHand(kHoldingHand, ChangeDirectionAnchor, ChangeDirectionPos);
      if (GlobalVariables::mInsSubState == Step::ChangeDirection_Left) {
        SetText(DirectionLeftText);
        SwipeMotion();
      } else if (GlobalVariables::mInsSubState == Step::ChangeDirection_Right) {
        SetText(DirectionRightText);
        SwipeMotion();
      }
      break;
    case Step::Signals:
      PlaceHand(kKeepSprite, std::nullopt, NoInstructionPos);
      SetText(SignalBreakText);
      break;
    case Step::Reverse:
      PlaceHand(kHoldingHand, ReverseAnchor, ReversePos);
      SetText(ReverseText);
      break;
    default:
      // The sub-steps are never drawn themselves; the hand and its text stay as they are.
      break;
  }
}

void InstructionHandler::SetBGVisibility(bool visible) {
  if (_insOkButton) _insOkButton->SetEnabled(visible);
  if (_insTexture) _insTexture->SetEnabled(visible);
  if (_transpTexture) _transpTexture->SetEnabled(visible);
  if (!visible || !_insOkButton) return;
  const Step step = GlobalVariables::mInsState;
  // These steps go on when the player uses the control the hand points at, so there is nothing to
  // confirm. A brake message shown by a station volume comes up while the state is still GamePlay and
  // is left through the "Halt" control instead.
  const bool throughControl = step == Step::Accelration || step == Step::CameraButton ||
                              (step == Step::Break && GlobalVariables::mGameState == eGAME_STATE::GamePlay);
  if (throughControl) _insOkButton->SetEnabled(false);
}

void InstructionHandler::DeleteAllTweenScript() {
  Tween::Stop(gameObject());
  transform()->SetLocalScale(Vec3(1.0f));
}

void InstructionHandler::PlaceHand(int sprite, std::optional<Vec2> anchor, const Vec3& position) {
  if (sprite >= 0 && _insHandTexture) _insHandTexture->sprite = _handTexture[static_cast<size_t>(sprite)];
  if (anchor && _rectTransform) _rectTransform->SetAnchors(*anchor, *anchor);
  transform()->SetLocalPosition(position);
}

void InstructionHandler::SetText(const std::string& text) {
  if (_insText) _insText->text = text;
}

void InstructionHandler::Pulse() {
  Tween::ScaleTo(gameObject(), Vec3(kPulseScale), kPulseSeconds)
      .Delay(kPulseDelay)
      .Ease(Ease::Linear)
      .Loop(LoopType::PingPong)
      .IgnoreTimeScale();
}

void InstructionHandler::AcclerationMotion() {
  GameObject* hand = gameObject();
  Tween::ScaleTo(hand, Vec3(kPulseScale), kAccelShrinkSeconds)
      .Delay(kAccelShrinkDelay)
      .Ease(Ease::Linear)
      .Loop(LoopType::PingPong);
  Tween::ScaleTo(hand, Vec3(1.0f), kAccelGrowSeconds).Delay(kAccelGrowDelay).Ease(Ease::Linear).Loop(LoopType::PingPong);
  Tween::MoveTo(hand, Vec3(0.0f, kAccelRiseHeight, 0.0f), kAccelRiseSeconds)
      .Local()
      .Axes(Axis::Y)
      .Delay(kAccelRiseDelay)
      .Ease(Ease::Linear)
      .Loop(LoopType::PingPong);
}

void InstructionHandler::SwipeMotion() {
  const float width = _rectTransform ? _rectTransform->sizeDelta.x : 0.0f;
  movePos = transform()->localPosition();
  movePos.x = GlobalVariables::mInsSubState == Step::ChangeDirection_Right ? 2.0f * width : 0.0f;
  Tween::MoveTo(gameObject(), movePos, kSwipeSeconds)
      .Local()
      .Axes(Axis::X)
      .Ease(Ease::Linear)
      .Loop(LoopType::Loop)
      .IgnoreTimeScale();
}

}  // namespace rx
