/*
 * Fixes the points in Start, so changing level afterwards does not alter what ScoreOnDestroy adds.
 */
#include "effects/ballDestroy.h"

#include "effects/ScoreManager.h"
#include "platform/store/PlayerPrefs.h"

namespace rx {

void ballDestroy::Start() { score_ = level == 2 ? 20 : 10; }

void ballDestroy::ScoreOnDestroy() {
  ScoreManager::score += score_;
  PlayerPrefs::SetInt("Score", PlayerPrefs::GetInt("Score", 0) + score_);
}

}  // namespace rx
