/*
 * Turns button presses into brake flags, throttle values and a travel direction, which it leaves
 * in GamePlayManager and LevelEnabler. A press goes through UseBreak and a release through
 * PostBreak; UseAIBreak and PostAIBreak do the same for the computer's train with separate flags.
 * The static waitForbreak is shared by every instance, so a change of direction on the reverse
 * button also affects what a release on the brake button does.
 */
#include "train/TrainBreakScript.h"

#include <string>

#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"

namespace rx {
namespace {

// The element of ReverseButtons shown while reversing and while driving forwards.
constexpr int kReversingLook = 0;
constexpr int kForwardLook = 1;

void StopBrakeSound() {
  if (SoundController* sound = SoundController::Instance()) {
    if (AudioSource* source = sound->_BreakSource) source->Stop();
  }
}

void PlayBrakeSound() {
  if (SoundController* sound = SoundController::Instance()) sound->PlayBreakSound();
}

}  // namespace

TrainBreakScript* TrainBreakScript::Instance() { return _instance.Get(); }

void TrainBreakScript::Start() {
  waitForbreak = false;
  // Direction is static and outlives a scene, so each button puts it back to forwards when it
  // starts.
  LevelEnabler::TrainDirection = 1;
  if (isReverse) ShowReverseLook(kForwardLook);
}

void TrainBreakScript::OnPointerDown(const PointerEventData& /*e*/) { UseBreak(); }

void TrainBreakScript::OnPointerUp(const PointerEventData& /*e*/) { PostBreak(); }

void TrainBreakScript::UseBreak() {
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm || GlobalVariables::mGameState != eGAME_STATE::GamePlay || gpm->levelCrashed) return;

  if (!isReverse) {
    if (gpm->IsInstructionAvlaiable) {
      // During the tutorial the brake works only at its own step, which it completes.
      if (GlobalVariables::mInsState != e_INSTRUCTION_STATE::Break) return;
      gpm->ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
      // The tutorial press only cuts the throttle value to 0, while a normal press sets it to -1.
      gpm->f_DiffInSpeed = 0.0f;
    } else {
      gpm->f_DiffInSpeed = -1.0f;
    }
    ApplyBreak();
    return;
  }

  GameTimerHandler* timer = GameTimerHandler::Instance();
  // Reversing is refused unless the level timer exists and is running; the direction and brake are
  // then left as they were.
  if (!timer || !timer->isTimmerUpdate) {
    Debug::Log("reverse dont work");
    return;
  }
  LevelEnabler::ReverseDone = false;
  // The sign flips on each accepted press: 1 becomes -1, and the next press makes it 1 again.
  LevelEnabler::TrainDirection = -LevelEnabler::TrainDirection;
  if (LevelEnabler::TrainDirection == -1) {
    ApplyBreak();
    ShowReverseLook(kReversingLook);
    if (reverseIndication) reverseIndication->SetActive(true);
  } else if (LevelEnabler::TrainDirection == 1) {
    // Back to forwards: the train brakes for a moment whether or not the button is still held.
    if (reverseIndication) reverseIndication->SetActive(false);
    // Set so that the coming release cannot end the brake early. On a tap of 0.1 s, PostBreak
    // finds the flag set and leaves mb_IsBreak on; pickup clears it at 0.5 s.
    waitForbreak = true;
    gpm->mb_IsBreak = true;
    if (gpm->_gAccelSlider) gpm->_gAccelSlider->SetValue(0.0f);
    ShowReverseLook(kForwardLook);
    Invoke(&TrainBreakScript::pickup, kForwardBrakeSeconds);
  }
  Debug::Log("train direction : " + std::to_string(LevelEnabler::TrainDirection));
}

// Shared by the brake button and the switch into reverse. It does not write f_DiffInSpeed itself;
// UseBreak does that for the brake button alone.
void TrainBreakScript::ApplyBreak() {
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm) return;
  if (gpm->_gAccelSlider) gpm->_gAccelSlider->SetValue(0.0f);
  gpm->mb_IsBreak = true;
  PlayBrakeSound();
}

void TrainBreakScript::PostBreak() {
  if (!waitForbreak) {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->mb_IsBreak = false;
  }
  // The sound stops on release even when waitForbreak keeps the brake on.
  StopBrakeSound();
}

void TrainBreakScript::pickup() {
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->mb_IsBreak = false;
  waitForbreak = false;
}

void TrainBreakScript::UseAIBreak() {
  GamePlayManager* gpm = GamePlayManager::Instance();
  // Ignored on the reverse button, so the call has to go to the brake button's instance.
  if (!gpm || GlobalVariables::mGameState != eGAME_STATE::GamePlay || isReverse) return;
  if (GlobalVariables::isMultiPlayerMode) {
    // A race has no tutorial: the computer brakes, and the tutorial's state is left alone whatever
    // level number was played last.
    ApplyAIBreak();
  } else {
    // Level 3 ends the tutorial here, so the check below lets the computer brake at once. On other
    // levels with a tutorial running, it brakes only at the Break step and moves the tutorial on
    // to Horn.
    if (GlobalVariables::iCurrentLevel == 3) gpm->IsInstructionAvlaiable = false;
    if (!gpm->IsInstructionAvlaiable) {
      ApplyAIBreak();
    } else if (GlobalVariables::mInsState == e_INSTRUCTION_STATE::Break) {
      gpm->ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
      ApplyAIBreak();
    }
  }
  Debug::Log(std::string("--UseAIBreak::") + (gpm->mb_IsAIBreak ? "True" : "False"));
}

void TrainBreakScript::ApplyAIBreak() {
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm) return;
  // Only the computer's throttle and flag are written, so the player's train keeps its own speed
  // setting.
  gpm->f_DiffInSpeed_AI = 0.0f;
  gpm->mb_IsAIBreak = true;
  PlayBrakeSound();
}

void TrainBreakScript::PostAIBreak() {
  if (!waitForbreak) {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->mb_IsAIBreak = false;
  }
  StopBrakeSound();
  Debug::Log("--PostAIBreak..");
}

void TrainBreakScript::ShowReverseLook(int index) {
  // The index is not checked, so callers must pass kReversingLook or kForwardLook. Without an
  // Image or a sprite for that look, the picture stays as it is.
  const auto& sprite = ReverseButtons[static_cast<size_t>(index)];
  Image* image = GetComponent<Image>();
  if (image && sprite) image->sprite = sprite;
}

}  // namespace rx
