#include "level/GameTimerHandler.h"

#include <cmath>
#include <cstdio>

#include "level/GamePlayManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"

namespace rx {

namespace {
// The last seconds in which the countdown flashes.
constexpr float kAlertSeconds = 5.0f;
}  // namespace

GameTimerHandler* GameTimerHandler::Instance() { return instance_.Get(); }

void GameTimerHandler::Awake() {
  if (!timerText) timerText = GetComponent<Text>();
}

void GameTimerHandler::Start() {
  if (!timerText) return;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", min, sec);
  timerText->text = buffer;
}

void GameTimerHandler::Update() {
  if (!isTimmerUpdate) return;
  mf_LevelCompleteTimer -= Time::deltaTime();
  if (mf_LevelCompleteTimer < 0.0f) {
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    GamePlayManager* level = GamePlayManager::Instance();
    if (level) {
      level->mb_isTimeUp = true;
      level->OnLevelFailed();
    }
    isTimmerUpdate = false;
    // The colour and the read-out below still follow in this frame.
  }
  isColorChange = mf_LevelCompleteTimer <= kAlertSeconds;
  if (!isColorChange) {
    if (timerText) timerText->color = BaseColor;
  } else {
    _fColorChnageTimeCu += Time::deltaTime();
    if (_fColorChnageTimeCu >= _fColorChnageTime) {
      if (timerText) timerText->color = colorVal == 0 ? AlertColor : BaseColor;
      _fColorChnageTimeCu = 0.0f;
      colorVal = colorVal == 0 ? 1 : 0;
    }
  }
  ShowTime();
}

void GameTimerHandler::UpdateTime(int seconds) {
  mf_LevelCompleteTimer = static_cast<float>(seconds);
  ShowTime();
}

void GameTimerHandler::ShowTime() {
  // Rounded up first, so 90.2 s left reads 01:31 and the last fraction of a second reads 00:01.
  const int whole = static_cast<int>(std::ceil(mf_LevelCompleteTimer));
  min = whole / 60;
  sec = whole % 60;
  if (!timerText) return;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", min, sec);
  timerText->text = buffer;
}

}  // namespace rx
