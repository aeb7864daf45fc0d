// The HUD's cues in a real level scene: the junction's call on the direction slider and its
// confirmation, and the countdown panel's warning in the last ten seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "level/GameTimerHandler.h"
#include "level/JunctionCue.h"
#include "level/LightsCue.h"
#include "level/TimerWarning.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/EnumNames.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

class HudCuesTest : public EngineFixture {
 protected:
  HudCuesTest() {
    ResetGameStatics();
    GlobalVariables::isSinglePlayerMode = true;
    RegisterGameContent();
    RegisterLevelScenes();
    PlayerPrefs::SetInt(std::string(ProgressKeys::kKivraTutorialDone), 1);
  }

  // Level `number`, boarded at its start station and driving for a second.
  GamePlayManager* Drive(int number = 1) {
    EXPECT_TRUE(engine->LoadSceneNow("Level" + std::to_string(number)));
    StepFrames(2);
    GamePlayManager* level = GamePlayManager::Instance();
    if (!level) return nullptr;
    level->DoorAfterInitialCameraPos();
    level->OnButtonClick("DoorOpen");
    level->OnButtonClick("DoorClose");
    Step(1.1f);
    return level;
  }

  static std::string Call() { return GameObject::Find("JunctionCall")->GetComponent<Text>()->text; }
  static Vec4 ArrowColor(const char* name) { return GameObject::Find(name)->GetComponent<Image>()->color; }
};

TEST_F(HudCuesTest, AJunctionOfferIsCalledOnItsSideAndATakenSwitchConfirmed) {
  struct Case {
    eDIRECTION_TO_CHANGE side;
    const char* called;
    const char* other;
    const char* call;
    const char* confirmation;
  };
  const Case cases[] = {
      {eDIRECTION_TO_CHANGE::Left, "ArrowLeft", "ArrowRight", "SWIPE LEFT", "SWITCHED LEFT"},
      {eDIRECTION_TO_CHANGE::Right, "ArrowRight", "ArrowLeft", "SWIPE RIGHT", "SWITCHED RIGHT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.side));
    GamePlayManager* level = Drive();
    ASSERT_NE(level, nullptr);
    const JunctionCue* cue = GameObject::Find("DirectionChangeSlider")->GetComponent<JunctionCue>();
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(Call(), "");

    // An offer that passes untaken: called while it lasts, then nothing to confirm.
    level->mDirectionToChange = c.side;
    StepFrames(1);
    EXPECT_EQ(Call(), c.call);
    EXPECT_EQ(ArrowColor(c.called), cue->callColor);
    EXPECT_EQ(ArrowColor(c.other), cue->idleColor);
    level->mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    StepFrames(1);
    EXPECT_EQ(Call(), "");
    EXPECT_EQ(ArrowColor(c.called), cue->idleColor);

    // An offer taken: confirmed for a moment, then the line clears.
    level->mDirectionToChange = c.side;
    StepFrames(1);
    level->RequestToSwipe();
    StepFrames(1);
    EXPECT_EQ(Call(), c.confirmation);
    EXPECT_EQ(ArrowColor(c.called), cue->idleColor);
    Step(JunctionCue::kConfirmSeconds + 0.1f);
    EXPECT_EQ(Call(), "");
  }
}

TEST_F(HudCuesTest, TheCountdownPanelWarnsAndBeatsInTheLastTenSecondsOnly) {
  ASSERT_NE(Drive(), nullptr);
  GameTimerHandler* timer = GameTimerHandler::Instance();
  ASSERT_NE(timer, nullptr);
  GameObject* panel = GameObject::Find("TimePanel");
  const TimerWarning* warning = panel->GetComponent<TimerWarning>();
  ASSERT_NE(warning, nullptr);
  const Image* plate = panel->GetComponent<Image>();
  // The panel's colour and its largest size over one second from `secondsLeft` on.
  auto second = [&](float secondsLeft, bool running) {
    timer->mf_LevelCompleteTimer = secondsLeft;
    timer->isTimmerUpdate = running;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      StepFrames(1);
      largest = std::max(largest, panel->transform()->localScale().x);
    }
    return std::make_pair(plate->color, largest);
  };

  const auto calm = second(12.5f, true);
  EXPECT_EQ(calm.first, warning->calmColor);
  EXPECT_FLOAT_EQ(calm.second, 1.0f);
  const auto warned = second(10.0f, true);
  EXPECT_EQ(warned.first, warning->alarmColor);
  EXPECT_GT(warned.second, 1.03f);
  // A stopped countdown (a station stop) keeps the colour and stands still.
  const auto stopped = second(6.5f, false);
  EXPECT_EQ(stopped.first, warning->alarmColor);
  EXPECT_FLOAT_EQ(stopped.second, 1.0f);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.0f);
}

// On a night run (level 9) the lights button beats while the lights are off, and a few seconds in the
// floating message asks for them, once; lights on, the button is itself again. By day (level 1) it
// never calls.
TEST_F(HudCuesTest, ANightRunCallsForTheHeadLightsUntilTheyAreOn) {
  GamePlayManager* level = Drive(9);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  GameObject* button = GameObject::Find("Light");
  const LightsCue* cue = button->GetComponent<LightsCue>();
  ASSERT_NE(cue, nullptr);
  EXPECT_TRUE(cue->calling());
  Step(0.4f);  // a third of a beat: the plate is on its way to gold and larger
  EXPECT_NE(button->GetComponent<Image>()->color, cue->idleColor);
  EXPECT_GT(button->transform()->localScale().x, 1.0f);
  Step(LightsCue::kHintAfter);
  EXPECT_TRUE(cue->hinted());
  EXPECT_EQ(level->_WarningText->text, LightsCue::kHint);

  level->OnButtonClick("Light");
  StepFrames(1);
  EXPECT_TRUE(level->isLightsOn);
  EXPECT_FALSE(cue->calling());
  EXPECT_EQ(button->GetComponent<Image>()->color, cue->idleColor);
  EXPECT_EQ(button->transform()->localScale(), Vec3(1.0f));

  GamePlayManager* day = Drive(1);
  ASSERT_NE(day, nullptr);
  Step(LightsCue::kHintAfter + 1.0f);
  const LightsCue* dayCue = GameObject::Find("Light")->GetComponent<LightsCue>();
  EXPECT_FALSE(dayCue->calling());
  EXPECT_FALSE(dayCue->hinted());
}

}  // namespace
}  // namespace rx::test
