// The brake and reverse buttons (and the computer's brake pair), and the horn button, pressed through
// their pointer hooks against the real level controller, level timer and sound controller.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/GameTimerHandler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "state/SoundController.h"
#include "tests/train/TrainRig.h"
#include "train/HornCheckScript.h"

namespace rx::test {
namespace {

// Lays out the brake, reverse and horn buttons with the controllers they act on, then calls the
// pointer hooks directly, so no pointer or event system takes part. A press shows up in three
// shared places that the tests read back: the level's brake flags and throttles, the static
// direction in LevelEnabler, and the sound sources. Each test calls Begin before its first press;
// most checks follow in the same frame, and frames are stepped only where holding or waiting
// matters.
class TrainBreakTest : public TrainRig {
 protected:
  void SetUp() override {
    BuildScope build;
    accel = Make("Accelerometer")->AddComponent<Slider>();
    level = MakeLevel();
    // One second of a constant sample: 8000 samples at 8000 per second. Looped, it keeps isPlaying
    // true until something stops the source.
    auto clip = std::make_shared<const AudioClip>("tone", 1, 8000, std::vector<std::int16_t>(8000, 1000));
    auto* sound = Make("SoundController")->AddComponent<SoundController>();
    auto source = [&](const char* name) {
      auto* s = Make(name)->AddComponent<AudioSource>();
      s->clip = clip;
      s->loop = true;
      // Silent until asked, so a playing source in a test can only come from a button.
      s->playOnAwake = false;
      return s;
    };
    sound->_BreakSource = source("BreakSource");
    sound->_HornSource = source("HornSource");
    breakSource = sound->_BreakSource;
    hornSource = sound->_HornSource;
    timer = Make("Timer")->AddComponent<GameTimerHandler>();
    timer->mf_LevelCompleteTimer = 1000.0f;
    // Reversing depends on this flag; ReverseNeedsTheRunningTimer clears it to show the refusal.
    timer->isTimmerUpdate = true;

    // The brake before the reverse button, as the level layout makes them.
    GameObject* haltGo = Make("Halt");
    haltGo->AddComponent<Image>();
    brake = haltGo->AddComponent<TrainBreakScript>();
    GameObject* reverseGo = Make("Reverse");
    reverseImage = reverseGo->AddComponent<Image>();
    reverse = reverseGo->AddComponent<TrainBreakScript>();
    reverse->isReverse = true;
    // A separate object per entry, because the tests tell the two pictures apart by pointer: [1]
    // is forwards, [0] backwards.
    for (auto& sprite : reverse->ReverseButtons) sprite = std::make_shared<Sprite>();
    indication = Make("ReverseIndication");
    indication->SetActive(false);
    reverse->reverseIndication = indication;
    horn = Make("Horn")->AddComponent<HornCheckScript>();
  }

  // The frame comes first so that the components have started before the state opens the controls.
  // What Start overwrites must be preset before this call to test the reset, and after it to
  // survive.
  void Begin() {
    StepFrames(1);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  }
  void Press(TrainBreakScript* button) { button->OnPointerDown(PointerEventData{}); }
  void Release(TrainBreakScript* button) { button->OnPointerUp(PointerEventData{}); }

  Slider* accel = nullptr;
  AudioSource* breakSource = nullptr;
  AudioSource* hornSource = nullptr;
  GameTimerHandler* timer = nullptr;
  TrainBreakScript* brake = nullptr;
  TrainBreakScript* reverse = nullptr;
  Image* reverseImage = nullptr;
  GameObject* indication = nullptr;
  HornCheckScript* horn = nullptr;
};

TEST_F(TrainBreakTest, InstanceIsTheBrakeButtonAndStartLooksForwards) {
  // Static, so it outlives any one button; the wrong value beforehand proves that Start writes the
  // 1.
  LevelEnabler::TrainDirection = -1;
  Begin();
  EXPECT_EQ(TrainBreakScript::Instance(), brake);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_EQ(reverseImage->sprite, reverse->ReverseButtons[1]);
}

TEST_F(TrainBreakTest, BrakePressAndRelease) {
  Begin();
  // Slider and throttle both begin away from their braking values. They part ways on the press:
  // the slider drops to 0 while the throttle goes to -1.
  accel->SetValue(0.8f);
  level->f_DiffInSpeed = 0.8f;
  Press(brake);
  EXPECT_TRUE(level->mb_IsBreak);
  EXPECT_EQ(level->f_DiffInSpeed, -1.0f);
  EXPECT_EQ(accel->value(), 0.0f);
  EXPECT_TRUE(breakSource->isPlaying());
  Release(brake);
  EXPECT_FALSE(level->mb_IsBreak);
  EXPECT_FALSE(breakSource->isPlaying());
}

// Presses are ignored outside GamePlay, after a crash, and during the tutorial except at its brake
// step, which the press completes (throttle 0 instead of -1).
TEST_F(TrainBreakTest, BrakePressesThatDoNothingOrTeach) {
  const struct {
    const char* name;
    eGAME_STATE state;
    bool crashed;
    bool tutorial;
    e_INSTRUCTION_STATE step;
    // Also the expected state of the brake sound, and whether the slider falls from 0.5 to 0.
    bool brakes;
    float throttle;
    e_INSTRUCTION_STATE stepAfter;
  } cases[] = {
      {"station", eGAME_STATE::Station, false, false, e_INSTRUCTION_STATE::NoInstruction, false, 0.5f,
       e_INSTRUCTION_STATE::NoInstruction},
      {"paused", eGAME_STATE::Pause, false, false, e_INSTRUCTION_STATE::NoInstruction, false, 0.5f,
       e_INSTRUCTION_STATE::NoInstruction},
      {"crashed", eGAME_STATE::GamePlay, true, false, e_INSTRUCTION_STATE::NoInstruction, false, 0.5f,
       e_INSTRUCTION_STATE::NoInstruction},
      {"tutorial accelerating", eGAME_STATE::GamePlay, false, true, e_INSTRUCTION_STATE::Accelration, false, 0.5f,
       e_INSTRUCTION_STATE::Accelration},
      {"tutorial brake step", eGAME_STATE::GamePlay, false, true, e_INSTRUCTION_STATE::Break, true, 0.0f,
       e_INSTRUCTION_STATE::Horn},
  };
  Begin();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalVariables::mGameState = c.state;
    level->levelCrashed = c.crashed;
    level->IsInstructionAvlaiable = c.tutorial;
    GlobalVariables::mInsState = c.step;
    // Brake, throttle and slider are set afresh for each row, so an ignored press must leave
    // exactly false, 0.5 and 0.5 behind.
    level->mb_IsBreak = false;
    level->f_DiffInSpeed = 0.5f;
    accel->SetValue(0.5f);
    Press(brake);
    EXPECT_EQ(level->mb_IsBreak, c.brakes);
    EXPECT_EQ(level->f_DiffInSpeed, c.throttle);
    EXPECT_EQ(accel->value(), c.brakes ? 0.0f : 0.5f);
    EXPECT_EQ(breakSource->isPlaying(), c.brakes);
    EXPECT_EQ(GlobalVariables::mInsState, c.stepAfter);
    // Ends the brake and its sound, so a braking row cannot leak into one added after it.
    Release(brake);
  }
}

TEST_F(TrainBreakTest, ReverseFlipsTheDirectionAndBrakesWhileHeld) {
  Begin();
  Press(reverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_TRUE(level->mb_IsBreak);
  EXPECT_TRUE(indication->activeSelf());
  EXPECT_EQ(reverseImage->sprite, reverse->ReverseButtons[0]);
  EXPECT_EQ(Debug::CountContaining("train direction : -1"), 1);
  // A full second outlasts the 0.5 s minimum hold checked below, so the brake is still on because
  // the button is held, and the release drops it at once.
  Step(1.0f);
  EXPECT_TRUE(level->mb_IsBreak);
  Release(reverse);
  EXPECT_FALSE(level->mb_IsBreak);

  // Back to forwards: the brake holds for 0.5 s even when the button is let go at once.
  Press(reverse);
  Release(reverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_TRUE(level->mb_IsBreak);
  EXPECT_TRUE(TrainBreakScript::waitForbreak);
  EXPECT_FALSE(indication->activeSelf());
  EXPECT_EQ(reverseImage->sprite, reverse->ReverseButtons[1]);
  // 0.4 s falls short of the 0.5 s hold and the next step brings it to 0.6 s, which keeps both
  // checks clear of the exact frame in which it ends. No second release follows: the wait itself
  // lets the brake go.
  Step(0.4f);
  EXPECT_TRUE(level->mb_IsBreak);
  Step(0.2f);
  EXPECT_FALSE(level->mb_IsBreak);
  EXPECT_FALSE(TrainBreakScript::waitForbreak);
}

TEST_F(TrainBreakTest, ReverseNeedsTheRunningTimer) {
  Begin();
  timer->isTimmerUpdate = false;
  Press(reverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(level->mb_IsBreak);
  EXPECT_EQ(Debug::CountContaining("reverse dont work"), 1);
}

TEST_F(TrainBreakTest, ComputerBrakePair) {
  Begin();
  level->f_DiffInSpeed_AI = 0.7f;
  reverse->UseAIBreak();  // only the brake button brakes the computer
  EXPECT_FALSE(level->mb_IsAIBreak);
  TrainBreakScript::Instance()->UseAIBreak();
  EXPECT_TRUE(level->mb_IsAIBreak);
  // The computer's throttle is cut to 0, not to the -1 of the player's brake, and the player's own
  // brake flag stays off.
  EXPECT_EQ(level->f_DiffInSpeed_AI, 0.0f);
  EXPECT_FALSE(level->mb_IsBreak);
  // One message for two calls: the reverse button's refused call logged nothing under this text.
  EXPECT_EQ(Debug::CountContaining("--UseAIBreak::True"), 1);
  TrainBreakScript::Instance()->PostAIBreak();
  EXPECT_FALSE(level->mb_IsAIBreak);
  EXPECT_EQ(Debug::CountContaining("--PostAIBreak.."), 1);
}

TEST_F(TrainBreakTest, HornButtonBlowsWhileHeld) {
  Begin();
  // Set by hand in place of driving through a horn volume.
  level->mb_HornEnabled = true;  // inside a horn zone
  // Read after Begin, so the reward is measured from whatever the started level holds.
  const int xp = level->mi_XPPoint;
  horn->OnPointerDown(PointerEventData{});
  EXPECT_TRUE(hornSource->isPlaying());
  StepFrames(3);
  // Three held frames still add 250, not 750.
  EXPECT_EQ(level->mi_XPPoint, xp + 250);  // rewarded once
  horn->OnPointerUp(PointerEventData{});
  EXPECT_FALSE(horn->isHornClick);
  EXPECT_FALSE(hornSource->isPlaying());
}

}  // namespace
}  // namespace rx::test
