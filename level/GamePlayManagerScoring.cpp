// The level controller's scoring: XP while driving and its stars, and the level result (stars stored,
// coins paid, the result pop-up's star animation).
#include "level/GamePlayManager.h"

#include <algorithm>
#include <string>

#include "level/GamePlayManagerHelpers.h"
#include "level/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "train/TrainMovementScript.h"

namespace rx {

using gameplay::AddStoredCoins;
using gameplay::kRed;
using gameplay::TextOf;

namespace {

// The result is filled in this long (s) after completion.
constexpr float kResultDelay = 0.9f;
// A completion without stars still pays this much.
constexpr int kStarlessCoins = 1000;
// Each result star comes in shrinking from this scale to its own.
constexpr Vec3 kStarStartScale{2.0f, 2.0f, 1.0f};
constexpr float kStarSeconds = 0.1f;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Scoring while driving

void GamePlayManager::OnUpdatedXPValues() {
  mf_TimerToCalculateXP += Time::deltaTime();
  if (mf_TimerToCalculateXP < mf_TimerTargetToCalculateXP) return;
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train) return;
  const int speed = static_cast<int>(train->m_fTrainSpeed);
  // Not reset while the condition fails, so the first frame in which it holds again pays at once.
  if (speed > 10 && speed <= train->m_iSpeedLimiterValue) {
    mf_TimerToCalculateXP = 0.0f;
    mi_XPPoint += 5;
    calculateStarsCountInUpdate();
  }
}

void GamePlayManager::calculateStarsCountInUpdate() {
  if (_XPText) _XPText->text = std::to_string(mi_XPPoint);
  // Three stars, once reached, stay even if XP drops again.
  if (previousStarsCount == 3) return;
  int stars = 0;
  if (mi_XPPoint >= requiredXP3) {
    stars = 3;
  } else if (mi_XPPoint >= requiredXP2) {
    stars = 2;
  } else if (mi_XPPoint >= requiredXP1) {
    stars = 1;
  }
  previousStarsCount = stars;
  unlockedStars = stars;
}

void GamePlayManager::OnSignalBroke() {
  SetWarningText("Signal broke -100xp", kRed, 0);
  mi_XPPoint = std::max(0, mi_XPPoint - 100);
  calculateStarsCountInUpdate();
}

// ---------------------------------------------------------------------------------------------------
// Level result

void GamePlayManager::calculateStarsAndCoinsGained() {
  const std::string levelKey = ProgressKeys::StarsGainedInEachLevel(GlobalVariables::iCurrentLevel);
  if (PlayerPrefs::GetInt(levelKey) < unlockedStars) PlayerPrefs::SetInt(levelKey, unlockedStars);
  int total = 0;
  for (int level = 1; level <= GlobalVariables::iTotalLevels; ++level) {
    total += PlayerPrefs::GetInt(ProgressKeys::StarsGainedInEachLevel(level));
  }
  PlayerPrefs::SetInt(GlobalVariables::sTotalStarsGained, total);
  coinsColledted = _scrLevelData ? _scrLevelData->CoinRewardForStars(unlockedStars) : 0;
  resultPending_ = true;
  Invoke(&GamePlayManager::SetXPandStarsCount, kResultDelay);
}

void GamePlayManager::calculateRacePrize() {
  coinsColledted = _scrLevelData ? _scrLevelData->mi_CoinReward3 : 0;
  resultPending_ = true;
  Invoke(&GamePlayManager::SetXPandStarsCount, kResultDelay);
}

void GamePlayManager::SetXPandStarsCount() {
  if (!resultPending_) return;
  resultPending_ = false;
  if (Text* xp = TextOf(_LC_XP)) xp->text = std::to_string(mi_XPPoint) + " Km";
  // A race shows the stars its XP earned and pays its prize, and stores nothing else.
  const bool race = GlobalVariables::isMultiPlayerMode;
  // A level finished without a star still pays and shows two stars (the per-level star key, written
  // before, keeps 0).
  if (!race && coinsColledted == 0) {
    coinsColledted = kStarlessCoins;
    unlockedStars = 2;
  }
  if (Text* reward = TextOf(_LC_Rewards)) reward->text = std::to_string(coinsColledted);
  AddStoredCoins(coinsColledted);
  if (!race) {
    const std::string buttonKey = ProgressKeys::KivraStarLevel(GlobalVariables::iCurrentLevel);
    if (PlayerPrefs::GetInt(buttonKey) < unlockedStars) PlayerPrefs::SetInt(buttonKey, unlockedStars);
  }
  GameManager::Checkpoint();  // the level's results are all written

  auto disable = [](GameObject* star) {
    if (Image* image = star ? star->GetComponent<Image>() : nullptr) image->SetEnabled(false);
  };
  switch (unlockedStars) {
    case 1:
      AnimateStar(_LC_S1, nullptr);
      disable(_LC_S2);
      disable(_LC_S3);
      break;
    case 2:
      AnimateStar(_LC_S1, &GamePlayManager::OnStar2_Case2);
      disable(_LC_S3);
      break;
    case 3:
      AnimateStar(_LC_S1, &GamePlayManager::OnStar2_Case3);
      break;
    default:
      disable(_LC_S1);
      disable(_LC_S2);
      disable(_LC_S3);
      break;
  }
  // The level-selection page's "returned from a completed level" flag (LevelSelectionHandler::
  // FromComplete) is not set here.
}

void GamePlayManager::AnimateStar(GameObject* star, void (GamePlayManager::*next)()) {
  if (!star) {
    if (next) (this->*next)();
    return;
  }
  if (Image* image = star->GetComponent<Image>()) image->SetEnabled(true);
  Tween tween = Tween::ScaleFrom(star, kStarStartScale, kStarSeconds).Ease(Ease::Linear).Owner(this);
  if (next) tween.OnComplete([this, next] { (this->*next)(); });
}

void GamePlayManager::OnStar2_Case2() { AnimateStar(_LC_S2, nullptr); }
void GamePlayManager::OnStar2_Case3() { AnimateStar(_LC_S2, &GamePlayManager::OnStar3_Case3); }
void GamePlayManager::OnStar3_Case3() { AnimateStar(_LC_S3, nullptr); }

void GamePlayManager::FinishPendingResult() {
  if (!resultPending_) return;
  CancelInvoke(&GamePlayManager::SetXPandStarsCount);
  SetXPandStarsCount();
}

void GamePlayManager::RecordEndlessDistance() {
  if (!GlobalVariables::isEndlessMode) return;
  const std::string key(ProgressKeys::kBestEndlessDistance);
  if (mi_XPPoint > PlayerPrefs::GetInt(key)) PlayerPrefs::SetInt(key, mi_XPPoint);
}

}  // namespace rx
