// The level controller's driver controls and speed: the speed read-out and engine sound, the
// accelerator, the direction slider and its junctions, the speed limit and the horn.
#include "level/GamePlayManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "effects/PointerHandler.h"
#include "level/GamePlayManagerHelpers.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "state/SoundController.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {

using gameplay::FindComponentOn;
using gameplay::kRed;
using gameplay::kWhite;
using gameplay::Sound;

void GamePlayManager::UpdatedSpeed() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  if (!GlobalVariables::isEndlessMode) {
    if (PointerHandler* pointer = PointerHandler::Instance()) pointer->UpdateToProcess();
  }

  const int speed = static_cast<int>(train->m_fTrainSpeed);
  // Each band's sound starts once when the band is entered, not every frame.
  if (speed >= 50) {
    if (!goingSpeed) {
      if (SoundController* s = Sound()) s->TrainFastSound();
      goingSpeed = true;
      goingSlow = false;
    }
  } else if (speed >= 1) {
    if (!goingSlow) {
      if (SoundController* s = Sound()) s->TrainSlowSound();
      goingSlow = true;
      crowdSnd = true;
      goingSpeed = false;
    }
  } else if (crowdSnd) {
    crowdSnd = false;
    if (SoundController* s = Sound()) s->playTrainidle();
    goingSlow = false;
    goingSpeed = false;
  }

  if (_gSpeed) {
    std::string reading = std::to_string(speed);
    if (LevelEnabler::TrainDirection != 1) reading.insert(reading.begin(), 'R');  // reversing
    _gSpeed->text = std::move(reading);
    _gSpeed->color = speed > train->m_iSpeedLimiterValue ? _cColorForWaringText : _cColorForNormalText;
  }
  if (LevelEnabler::TrainDirection == -1 && speed == 0) LevelEnabler::ReverseDone = true;
}

void GamePlayManager::TouchHandler() { OnAccelerometerSlider(); }

void GamePlayManager::OnAccelerometerSlider() {
  if (isTutorialCompletePopUpShow || !_gAccelSlider) return;
  if (IsInstructionAvlaiable && GlobalVariables::mInsState != e_INSTRUCTION_STATE::Accelration) return;
  if (isReverse) return;
  const float value = _gAccelSlider->value();
  f_DiffInSpeed = value;
  if (LevelEnabler::TrainDirection == -1 && value <= 0.0f) f_DiffInSpeed = 0.0f;
  if (IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) ChangeInstructionState(e_INSTRUCTION_STATE::Break);
}

void GamePlayManager::OnDirectionChangeSlider() {
  if (isTutorialCompletePopUpShow || mDirectionToChange == eDIRECTION_TO_CHANGE::None) return;
  if (!_gDirectionChangeSlider) return;
  const float value = _gDirectionChangeSlider->value();
  if ((value > 0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Right) ||
      (value < -0.1f && mDirectionToChange == eDIRECTION_TO_CHANGE::Left)) {
    RequestToSwipe();
  }
}

void GamePlayManager::OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }

void GamePlayManager::RequestToSwipe() {
  const int index = mi_DirectionChangeArrayVal;
  auto inside = [index](const std::vector<TrackInfo>& list) { return index >= 0 && index < static_cast<int>(list.size()); };
  // In the endless mode the section under the train holds the switches while the count is inside its
  // list; past its end (and in a level) the level's list is used.
  const std::vector<TrackInfo>* list = nullptr;
  if (GlobalVariables::isEndlessMode) {
    PatternManager* patterns = PatternManager::Instance();
    PatternScript* section = patterns ? patterns->PatternAt(patterns->currentPatternId) : nullptr;
    if (section && inside(section->_scrTrackChange)) list = &section->_scrTrackChange;
  }
  if (!list) {
    LevelManager* level = LevelManager::Instance();
    if (level && inside(level->_scrTrackChange)) list = &level->_scrTrackChange;
  }
  if (list) {
    // The junction's switch is thrown and its direction marker (the switch's first child) hidden.
    if (TrackChangeHandler* junction = (*list)[static_cast<size_t>(index)].trackChanger) {
      junction->OnChangeTrackClick();
      if (junction->transform()->childCount() > 0) junction->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
  }
  mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  ++mi_DirectionChangeArrayVal;
}

void GamePlayManager::ChangeAIDirection(eDIRECTION_TO_CHANGE direction) {
  Debug::Log("--:ChangeAIDirection:=" + ToString(direction));
  if (direction == mDirectionToChange) RequestToSwipe();
}

void GamePlayManager::RequestToResetDirectionChangeValue() {
  mi_DirectionChangeArrayVal = 0;
  // The train is entering the section placed ahead of it: its sky and light rig take over.
  if (PatternManager* patterns = PatternManager::Instance()) patterns->ShowSkyAndLights(patterns->nextPatternId);
}

void GamePlayManager::SetSpeedLimit(int limit) {
  _SpeedLimitText = FindComponentOn<Text>("MaxSpeedText");
  if (!_SpeedLimitText) return;
  // The roundel's white face is sized for two figures; a three-figure limit is set smaller, as on a
  // road sign, so it keeps clear of the red ring.
  if (limitFontSize_ == 0) limitFontSize_ = _SpeedLimitText->fontSize;
  _SpeedLimitText->text = std::to_string(limit);
  _SpeedLimitText->fontSize = limit >= 100 ? limitFontSize_ * 5 / 6 : limitFontSize_;
}

void GamePlayManager::OnHornClick() {
  if (!mb_HornEnabled) return;
  mb_HornEnabled = false;
  mi_XPPoint += 250;
  calculateStarsCountInUpdate();
  SetWarningText("250XP", kWhite, 0);
}

void GamePlayManager::OnResetHornBool(bool enabled) {
  if (!enabled && mb_HornEnabled) {
    // The zone is left without the horn having been blown.
    SetWarningText("- 100XP", kRed, 0);
    mi_XPPoint = std::max(0, mi_XPPoint - 100);
    calculateStarsCountInUpdate();
  }
  mb_HornEnabled = enabled;
}

}  // namespace rx
