// The tutorial: when it starts, the start sequence driven through its controls, what each step draws,
// the hand's motions, the tutorial-complete panel, and the messages of the tutorial volumes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/InstructionHandler.h"
#include "level/InstructionTriggerScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBuild.h"
#include "state/EnumNames.h"
#include "tests/level/LevelFixture.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"

namespace rx::test {
namespace {

using Ins = e_INSTRUCTION_STATE;
using Trigger = e_INSTRUCTION_TRIGGER;
using S = eGAME_STATE;

// Hand positions far enough apart that a wrong one shows.
const Vec3 kCameraPos{-170, -200, 0};
const Vec3 kTimePos{90, -210, 0};
const Vec3 kSpeedLimitPos{-560, 490, 0};
const Vec3 kSpeedPos{510, -220, 0};
const Vec3 kKMPos{290, -230, 0};
const Vec3 kAccelPos{-80, -30, 0};
const Vec3 kBreakPos{-230, -10, 0};
const Vec3 kHornPos{110, -20, 0};
const Vec3 kChangeDirectionPos{100, -50, 0};
// Also fixes where the right-hand swipe ends: twice the width, x = 200.
constexpr float kHandWidth = 100.0f;

// Handles to one loaded tutorial scene. The raw pointers are good only until the next Restart, so
// tests that loop load a new scene in each round.
struct TutorialScene {
  LevelScene s;
  InstructionHandler* hand = nullptr;
  Image* handImage = nullptr;
  Image* bg = nullptr;
  Image* ok = nullptr;
  Image* overlay = nullptr;
  Text* text = nullptr;
  GameObject* panel = nullptr;  // NewTutorialUI
  Image* panelBackdrop = nullptr;
  TrainCollisionHandler* engine = nullptr;
  std::shared_ptr<Sprite> pointing;
  std::shared_ptr<Sprite> holding;
};

// Makes a new object on each call, so tests can tell the two hand pictures apart by pointer.
std::shared_ptr<Sprite> NamedSprite(const std::string& name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  return sprite;
}

// Looks the manager up at the moment of the press, because scenes are rebuilt between runs and a
// stored pointer would go stale. With no manager the press does nothing.
void Dispatch(const std::string& name) {
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->OnButtonClick(name);
}
// The same for the second receiver of button names, LevelEnabler, which has to react to OK, Halt
// and pause as the manager does.
void DispatchTwin(const std::string& name) {
  if (LevelEnabler* twin = LevelEnabler::mee) twin->OnButtonClick(name);
}

class TutorialTest : public LevelFixture {
 protected:
  // The level scene with the driving controls the tutorial teaches, the message panel and the hand,
  // the tutorial-complete panel and an engine trigger handler; one frame run.
  TutorialScene LoadTutorial() {
    TutorialScene t;
    t.s = BuildLevelScene();
    {
      BuildScope scope;
      Canvas* controls = MakeCanvas("TestControls", 10);
      // The controls can share one place because the tests reach them by name.
      const UiPlace place = UiPlace::Centered({80, 80});
      MakeButton(controls, "CameraButton", place, "", nullptr, Vec4(1.0f), Dispatch);
      MakeButton(controls, "Horn", place, "", nullptr, Vec4(1.0f), Dispatch);
      MakeButton(controls, "PauseButton", place, "", nullptr, Vec4(1.0f), Dispatch);
      Button* halt = MakeButton(controls, "Halt", place, "", nullptr, Vec4(1.0f), Dispatch);
      // Halt works through this component on its button, which is why tests hold and release it as
      // well as tapping it.
      halt->gameObject()->AddComponent<TrainBreakScript>();

      Canvas* ins = MakeCanvas("InstructionCanvas", 40);
      t.overlay = MakePanel(ins, "Overlay", UiPlace::Fill(), Vec4(0, 0, 0, 0.4f));
      t.bg = MakePanel(ins, "InsBG", UiPlace::Centered({700, 200}), Vec4(0, 0, 0, 1));
      t.text = MakeText(t.bg, "InstructionText", UiPlace::Fill(), "");
      t.ok = MakeButton(t.bg, "InsOkButton", UiPlace::At(UiAnchor::Bottom, {0, 10}, {150, 60}), "", nullptr, Vec4(1.0f),
                        Dispatch)
                 ->gameObject()
                 ->GetComponent<Image>();
      t.pointing = NamedSprite("pointing");
      t.holding = NamedSprite("holding");
      t.handImage = MakeImage(ins, "Hand", UiPlace::At(UiAnchor::Center, {0, 0}, {kHandWidth, 130}), t.pointing);
      t.hand = t.handImage->gameObject()->AddComponent<InstructionHandler>();
      // Text, backdrop and OK button are left for the hand to find by name.
      t.hand->_transpTexture = t.overlay;
      // The order matters: the pointing hand comes first, the holding hand second.
      t.hand->_handTexture = {t.pointing, t.holding};
      t.hand->CameraPos = kCameraPos;
      t.hand->TimePos = kTimePos;
      t.hand->SpeedLimitPos = kSpeedLimitPos;
      t.hand->SpeedIndicatorPos = kSpeedPos;
      t.hand->KMPos = kKMPos;
      t.hand->AcclerationPos = kAccelPos;
      t.hand->BreakPos = kBreakPos;
      t.hand->HornPos = kHornPos;
      t.hand->ChangeDirectionPos = kChangeDirectionPos;

      t.panel = MakeElement(ins, "TutorialComplete", UiPlace::Fill())->gameObject();
      t.panelBackdrop = MakePanel(t.panel, "Backdrop", UiPlace::Fill(), Vec4(0, 0, 0, 0.5f));
      // Off at the start, so finding it enabled later shows that the panel has come in.
      t.panelBackdrop->SetEnabled(false);
      auto* group = t.panel->AddComponent<ButtonAnims>();
      group->blackScreen = true;
      group->_blackTexture = t.panelBackdrop->gameObject();
      // Continue goes to the twin and not to the manager, so ending the tutorial also tests that
      // path.
      MakeButton(t.panel, "tutorialContinue", place, "", nullptr, Vec4(1.0f), DispatchTwin);
      t.s.manager->NewTutorialUI = t.panel;

      // The engine's trigger handler stands alone, without a train body; EnterVolume calls it
      // directly.
      t.engine = GameObject::Create("Engine")->AddComponent<TrainCollisionHandler>();
      t.engine->IsEngine = true;
    }
    StepFrames(1);
    return t;
  }

  // The start-station doors have closed in a numbered level.
  static void StartPlay(const TutorialScene& t) {
    // The mode is set before the door calls, and play starts only after the doors step, in the
    // order the level goes through them.
    GlobalVariables::isSinglePlayerMode = true;
    t.s.manager->DoorAfterInitialCameraPos();
    t.s.manager->StartGamePlayAfterInitialCameraPos();
  }

  // A fresh engine and process state, for a table of whole runs.
  void Restart() {
    // The time scale is put back as well, since a run may end with a volume's message still
    // holding time at 0.
    RestartProcess();
    Time::SetTimeScale(1.0f);
  }

  // A press of a named control as a finger makes it, seen in the next frame.
  void Tap(const std::string& name) {
    // A failed ASSERT leaves only this helper, so the calling test carries on and may report
    // further failures.
    ASSERT_TRUE(EventSystem::Current().Tap(name)) << name;
    StepFrames(1);
  }
  void Press(const std::string& name) {
    // The frame between hold and release gives the brake time to see the button held down.
    ASSERT_TRUE(EventSystem::Current().Hold(name)) << name;
    StepFrames(1);
    ASSERT_TRUE(EventSystem::Current().Release(name)) << name;
    StepFrames(1);
  }
  void Slide(const std::string& name, float value) {
    ASSERT_TRUE(EventSystem::Current().DragSlider(name, value)) << name;
    StepFrames(1);
  }

  // The engine enters a tutorial volume of `kind`.
  Collider* EnterVolume(const TutorialScene& t, Trigger kind) {
    GameObject* go = GameObject::Create("TutorialVolume");
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The kind has to be set before the handler is called below, which then has a volume to read.
    // No physics step is involved, so the message starts within this call.
    go->AddComponent<InstructionTriggerScript>()->mTriggerState = kind;
    t.engine->OnTriggerEnter(*box);
    return box;
  }

  // Also checks that the dimming overlay and the message backdrop agree, so each use covers both.
  static bool PanelShown(const TutorialScene& t) {
    const bool bg = t.bg->enabled();
    EXPECT_EQ(t.overlay->enabled(), bg);
    return bg;
  }
};

// ---- When the start sequence runs ----

TEST_F(TutorialTest, StartSequenceRunsOnlyOnAFreshNumberedLevel) {
  struct Case {
    const char* name;
    bool endless;
    bool race;
    int stored;
    bool tutorial;
  };
  const std::vector<Case> cases{
      {"fresh numbered level", false, false, 0, true},
      {"tutorial done", false, false, 1, false},
      {"endless mode", true, false, 0, false},
      {"race", false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // The zero rows leave the key unset, as on a first start.
    if (c.stored) PlayerPrefs::SetInt("Kivra_TutorialDone", c.stored);
    TutorialScene t = LoadTutorial();
    GlobalVariables::isEndlessMode = c.endless;
    // The race sets its flag after the level controller has started.
    GlobalVariables::isMultiPlayerMode = c.race;
    StartPlay(t);
    EXPECT_EQ(t.s.manager->isTutorialMode, c.tutorial);
    EXPECT_EQ(t.s.manager->IsInstructionAvlaiable, c.tutorial);
    EXPECT_EQ(GlobalVariables::mInsState, c.tutorial ? Ins::CameraButton : Ins::NoInstruction);
    // The clock is the inverse of the tutorial: the start sequence holds it until its last step is
    // done.
    EXPECT_EQ(t.s.timer->isTimmerUpdate, !c.tutorial);
    EXPECT_EQ(PanelShown(t), c.tutorial);
    if (!c.tutorial) {
      EXPECT_EQ(t.hand->transform()->localPosition(), t.hand->NoInstructionPos);
      EXPECT_TRUE(t.text->text.empty());
      // Play runs on: the timer counts and the accelerator drives.
      const float before = t.s.timer->mf_LevelCompleteTimer;
      // Below the half that the accelerator step asks for, so this is plain driving.
      t.s.accel->SetValue(0.3f);
      Step(1.0f);
      EXPECT_LT(t.s.timer->mf_LevelCompleteTimer, before);
      EXPECT_FLOAT_EQ(t.s.manager->f_DiffInSpeed, 0.3f);
    }
  }
}

// ---- The start sequence ----

TEST_F(TutorialTest, StartSequenceGoesStepByStepThroughItsControls) {
  TutorialScene t = LoadTutorial();
  InstructionHandler& h = *t.hand;
  StartPlay(t);

  // One row is a step as drawn, the player's action and the step expected next. That next step is
  // also the following row's `step`, so the table is one continuous run and the rows cannot be
  // reordered.
  struct Row {
    Ins step;
    // What the step draws.
    const std::string* text;
    bool ok;
    const Sprite* sprite;
    Vec2 anchor;
    Vec3 position;
    // What the player does.
    std::function<void()> act;
    Ins next;
  };
  // The camera step takes two taps, with its own text for each, and the horn step is left by OK
  // and not by the horn. Both therefore appear twice with the state unchanged after the first
  // action.
  const std::vector<Row> rows{
      {Ins::CameraButton, &h.CameraText_freeHandView, false, t.pointing.get(), UiAnchor::TopRight, kCameraPos,
       [&] { Tap("CameraButton"); }, Ins::CameraButton},
      {Ins::CameraButton, &h.CameraText_DriverView, false, t.pointing.get(), UiAnchor::TopRight, kCameraPos,
       [&] { Tap("CameraButton"); }, Ins::TimeForLevels},
      {Ins::TimeForLevels, &h.TimerText, true, t.pointing.get(), UiAnchor::TopLeft, kTimePos,
       [&] { Tap("InsOkButton"); }, Ins::SpeedLimit},
      {Ins::SpeedLimit, &h.SpeedLimiterText, true, t.pointing.get(), UiAnchor::BottomRight, kSpeedLimitPos,
       [&] { Tap("InsOkButton"); }, Ins::Speed},
      {Ins::Speed, &h.SpeedText, true, t.pointing.get(), UiAnchor::TopLeft, kSpeedPos, [&] { Tap("InsOkButton"); },
       Ins::XpPoints},
      {Ins::XpPoints, &h.XPText, true, t.pointing.get(), UiAnchor::TopLeft, kKMPos, [&] { Tap("InsOkButton"); },
       Ins::Accelration},
      // The OK button is hidden here; a tap on where it was changes nothing.
      {Ins::Accelration, &h.AccelrationText, false, t.pointing.get(), UiAnchor::BottomRight, kAccelPos,
       [&] {
         Tap("InsOkButton");
         EXPECT_EQ(GlobalVariables::mInsState, Ins::Accelration);
         // Above the half that this step needs.
         Slide("Accelerometer", 0.8f);
       },
       Ins::Break},
      {Ins::Break, &h.BreakText, false, t.holding.get(), UiAnchor::BottomRight, kBreakPos, [&] { Press("Halt"); },
       Ins::Horn},
      {Ins::Horn, &h.HornText, true, t.pointing.get(), UiAnchor::BottomLeft, kHornPos, [&] { Tap("Horn"); }, Ins::Horn},
      {Ins::Horn, &h.HornText, true, t.pointing.get(), UiAnchor::BottomLeft, kHornPos, [&] { Tap("InsOkButton"); },
       Ins::NoInstruction},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(testing::Message() << "row " << i << ": " << ToString(r.step));
    // Stops at the first wrong step, since each later action would be made on the wrong control.
    ASSERT_EQ(GlobalVariables::mInsState, r.step);
    EXPECT_TRUE(t.s.manager->IsInstructionAvlaiable);
    EXPECT_EQ(t.text->text, *r.text);
    EXPECT_TRUE(PanelShown(t));
    EXPECT_EQ(t.ok->enabled(), r.ok);
    EXPECT_EQ(t.handImage->sprite.get(), r.sprite);
    // Minimum and maximum are the same corner, so the hand keeps its size and its position counts
    // from that corner.
    EXPECT_EQ(h._rectTransform->anchorMin, r.anchor);
    EXPECT_EQ(h._rectTransform->anchorMax, r.anchor);
    EXPECT_EQ(t.hand->transform()->localPosition(), r.position);
    // The level clock stands through the whole sequence, including the steps where the player
    // drives.
    EXPECT_FALSE(t.s.timer->isTimmerUpdate);
    r.act();
    EXPECT_EQ(GlobalVariables::mInsState, r.next);
  }
  // The brake of the brake step stopped the throttle and put the slider back.
  EXPECT_EQ(t.s.accel->value(), 0.0f);

  // After the horn step: the panel comes in, the timer runs, the message has gone.
  EXPECT_TRUE(t.s.manager->isTutorialCompletePopUpShow);
  EXPECT_TRUE(t.panelBackdrop->enabled());
  EXPECT_TRUE(t.s.timer->isTimmerUpdate);
  EXPECT_FALSE(PanelShown(t));
  EXPECT_FALSE(t.ok->enabled());
  EXPECT_EQ(t.hand->transform()->localPosition(), h.NoInstructionPos);
  // Reaching the panel does not store the tutorial as done. A player who quits here gets it again;
  // Continue below stores it.
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_TutorialDone"), 0);

  Tap("tutorialContinue");
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_TutorialDone"), 1);
  EXPECT_FALSE(t.panel->activeSelf());
  EXPECT_FALSE(t.s.manager->isTutorialCompletePopUpShow);
  EXPECT_FALSE(t.s.manager->isTutorialMode);
  EXPECT_FALSE(t.s.manager->IsInstructionAvlaiable);
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_TRUE(t.s.timer->isTimmerUpdate);
}

TEST_F(TutorialTest, AcceleratorMovesTheTutorialOnOnlyAboveHalfAndOnlyAtItsStep) {
  struct Case {
    Ins step;
    float value;
    Ins next;
    float throttle;
  };
  // Exactly 0.5 is not enough and 0.51 is. At the speed step even a full slider neither advances
  // the tutorial nor reaches the throttle, which stays 0.
  const std::vector<Case> cases{
      {Ins::Accelration, 0.5f, Ins::Accelration, 0.5f},
      {Ins::Accelration, 0.51f, Ins::Break, 0.51f},
      {Ins::Speed, 1.0f, Ins::Speed, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.step) << " at " << c.value);
    Restart();
    TutorialScene t = LoadTutorial();
    StartPlay(t);
    // Jumps to the step under test without playing through the ones before it.
    t.s.manager->ChangeInstructionState(c.step);
    t.s.accel->SetValue(c.value);
    StepFrames(2);
    EXPECT_EQ(GlobalVariables::mInsState, c.next);
    EXPECT_FLOAT_EQ(t.s.manager->f_DiffInSpeed, c.throttle);
  }
}

TEST_F(TutorialTest, SecondCameraTapEndsOnTheFreeHandViewWhateverTheFirstChose) {
  using Mode = e_CAMERA_MODE;
  // The first tap takes the next view as usual: 0 gives the front view, 1 the full view, and 2
  // goes round to the free-hand view.
  struct Case {
    int viewBefore;
    Mode afterFirstTap;
  };
  for (const Case& c : {Case{0, Mode::FrontView}, Case{1, Mode::TrainFullView}, Case{2, Mode::FreeHandView}}) {
    SCOPED_TRACE(testing::Message() << "view " << c.viewBefore);
    Restart();
    TutorialScene t = LoadTutorial();
    StartPlay(t);
    t.s.manager->iCameraCurrentView = c.viewBefore;
    Tap("CameraButton");
    EXPECT_EQ(GlobalVariables::mCameraMode, c.afterFirstTap);
    EXPECT_EQ(GlobalVariables::mInsSubState, Ins::CameraDriverMode);
    // The second tap does not take the next view. Starting from 0, the first tap gives the front
    // view and a normal second one would give the full view, yet the free-hand view is expected.
    Tap("CameraButton");
    EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FreeHandView);
    EXPECT_EQ(t.s.manager->iCameraCurrentView, 0);
    EXPECT_EQ(GlobalVariables::mInsState, Ins::TimeForLevels);
    // The sub-state is back at its first value, so the camera step would begin with its first text
    // again.
    EXPECT_EQ(GlobalVariables::mInsSubState, Ins::CameraFreeHandMode);
  }
}

TEST_F(TutorialTest, CompletePanelHoldsEverythingBackUntilContinue) {
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  // OK on the horn step is what ends the sequence and opens the panel.
  t.s.manager->ChangeInstructionState(Ins::Horn);
  Tap("InsOkButton");
  ASSERT_TRUE(t.s.manager->isTutorialCompletePopUpShow);

  // Slider and horn are made ready to act, so that their silence below comes from the panel and
  // not from missing input.
  t.s.accel->SetValue(1.0f);
  t.s.manager->mb_HornEnabled = true;
  const int xp = t.s.manager->mi_XPPoint;
  Tap("Horn");
  Tap("PauseButton");
  // Pause is tried through both receivers of button names, as either could let it through.
  DispatchTwin("PauseButton");
  Step(1.0f);
  EXPECT_EQ(t.s.manager->f_DiffInSpeed, 0.0f);
  EXPECT_EQ(t.s.manager->mi_XPPoint, xp);
  // The horn is still ready: the tap was dropped, not used up.
  EXPECT_TRUE(t.s.manager->mb_HornEnabled);
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_FALSE(t.s.pause->enabled());
  EXPECT_EQ(Time::timeScale(), 1.0f);

  Tap("tutorialContinue");
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_TutorialDone"), 1);
  // Everything works again.
  StepFrames(1);
  // The slider was left at 1, so the throttle picks it up without being moved again.
  EXPECT_EQ(t.s.manager->f_DiffInSpeed, 1.0f);
  Tap("Horn");
  EXPECT_EQ(t.s.manager->mi_XPPoint, xp + 250);
  Tap("PauseButton");
  // A pause first passes through the Station state before it reaches Pause.
  EXPECT_EQ(GlobalVariables::mGameState, S::Station);
}

// ---- Tutorial volumes ----

TEST_F(TutorialTest, SpeedLimitMessageTurnsToTheReminderOnceASpeedVolumeIsPassed) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  // Before a speed volume has been passed, the step shows its first wording.
  t.s.manager->ChangeInstructionState(Ins::SpeedLimit);
  EXPECT_EQ(t.text->text, t.hand->SpeedLimiterText);
  t.s.manager->ChangeInstructionState(Ins::NoInstruction);

  Collider* volume = EnterVolume(t, Trigger::SpeedTrigger);
  // The volume is switched off once entered, so it cannot start its message twice.
  EXPECT_FALSE(volume->enabled());
  EXPECT_EQ(GlobalVariables::mInsTrigger, Trigger::SpeedTrigger);
  EXPECT_EQ(GlobalVariables::mInsState, Ins::SpeedLimit);
  EXPECT_EQ(t.text->text, t.hand->SpeedLimiterTriggerText);
  // Waits until the message has stopped time; OK leaves a volume's message from that point on.
  Step(0.25f);
  Tap("InsOkButton");
  ASSERT_EQ(GlobalVariables::mInsState, Ins::NoInstruction);

  // For the rest of the process.
  t.s.manager->ChangeInstructionState(Ins::SpeedLimit);
  EXPECT_EQ(t.text->text, t.hand->SpeedLimiterTriggerText);
}

TEST_F(TutorialTest, VolumeMessageStopsTimeAfterAFifthOfASecondUntilOkOrHalt) {
  // Each way out is tried through the manager's button and through the twin.
  struct Case {
    const char* name;
    bool twin;
  };
  for (const Case& c : {Case{"InsOkButton", false}, Case{"Halt", false}, Case{"InsOkButton", true}, Case{"Halt", true}}) {
    SCOPED_TRACE(testing::Message() << c.name << (c.twin ? " (twin)" : ""));
    Restart();
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
    TutorialScene t = LoadTutorial();
    StartPlay(t);
    EnterVolume(t, Trigger::AITrainSignalTrigger);
    EXPECT_EQ(GlobalVariables::mInsState, Ins::Signals);
    EXPECT_TRUE(PanelShown(t));
    // Up to 0.2 s the level drives on normally. The checks at 0.15 s and 0.25 s bracket the moment
    // time stops.
    Step(0.15f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
    Step(0.1f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GlobalVariables::mGameState, S::Instruction);
    // Time stays stopped, and the timer with it.
    const float left = t.s.timer->mf_LevelCompleteTimer;
    // Frames still run at time scale 0, but the level timer must not count them.
    Step(1.0f);
    EXPECT_EQ(t.s.timer->mf_LevelCompleteTimer, left);

    if (c.twin) {
      // No frame runs after this call, so the checks below need its effect at once; a tap includes
      // one frame.
      DispatchTwin(c.name);
    } else {
      Tap(c.name);
    }
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
    EXPECT_EQ(GlobalVariables::mInsState, Ins::NoInstruction);
    EXPECT_FALSE(t.s.manager->IsInstructionAvlaiable);
    EXPECT_FALSE(PanelShown(t));
  }
}

TEST_F(TutorialTest, EachVolumeKindDrawsItsLessonAndTheHandMovesWhileTimeStands) {
  // Pulse changes the hand's size in place, and Swipe moves it sideways with its size left
  // unchecked.
  enum class Motion { None, Pulse, Swipe };
  struct Case {
    Trigger kind;
    Ins shown;
    // A pointer to a member and not to a string, because each round builds a new hand.
    std::string InstructionHandler::*text;
    bool ok;
    bool holdingHand;
    Motion motion;
    // The x where a swipe ends, read only for Swipe rows: 0 to the left, 200 to the right.
    float swipeTo;
  };
  using H = InstructionHandler;
  const std::vector<Case> cases{
      {Trigger::SpeedTrigger, Ins::SpeedLimit, &H::SpeedLimiterTriggerText, true, false, Motion::None, 0},
      {Trigger::ChangeDirectionLeft_Trigger, Ins::ChangeDirection, &H::DirectionLeftText, true, true, Motion::Swipe, 0},
      {Trigger::ChangeDirectionRight_Trigger, Ins::ChangeDirection, &H::DirectionRightText, true, true, Motion::Swipe,
       2 * kHandWidth},
      {Trigger::HornTrigger, Ins::Horn, &H::HornText, true, false, Motion::Pulse, 0},
      // Drawn while still driving: the OK button stays hidden and "Halt" leaves the message.
      {Trigger::StationStopTrigger, Ins::Break, &H::BreakText, false, true, Motion::Pulse, 0},
      {Trigger::AITrainSignalTrigger, Ins::Signals, &H::SignalBreakText, true, false, Motion::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    Restart();
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
    TutorialScene t = LoadTutorial();
    StartPlay(t);
    EnterVolume(t, c.kind);
    EXPECT_EQ(GlobalVariables::mInsState, c.shown);
    EXPECT_EQ(t.text->text, t.hand->*c.text);
    EXPECT_TRUE(PanelShown(t));
    EXPECT_EQ(t.ok->enabled(), c.ok);
    EXPECT_EQ(t.handImage->sprite, c.holdingHand ? t.holding : t.pointing);
    // This lesson has no control to point at, so the hand stays at its waiting place.
    if (c.kind == Trigger::AITrainSignalTrigger) {
      EXPECT_EQ(t.hand->transform()->localPosition(), t.hand->NoInstructionPos);
    }

    // Taken before time stops, as the reference for the movement checks below.
    const Vec3 start = t.hand->transform()->localPosition();
    Step(0.25f);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Game time is at 0 here, so a change in these 0.2 s shows that the motion runs on real time.
    Step(0.2f);
    const Vec3 now = t.hand->transform()->localPosition();
    const float scale = t.hand->transform()->localScale().x;
    switch (c.motion) {
      case Motion::None:
        EXPECT_EQ(now, start);
        EXPECT_EQ(scale, 1.0f);
        break;
      case Motion::Pulse:
        EXPECT_EQ(now, start);
        // The bounds catch the pulse partway: it has clearly begun to shrink but stays above 0.8.
        EXPECT_LT(scale, 0.95f);
        EXPECT_GT(scale, 0.8f);
        break;
      case Motion::Swipe: {
        // Under way from the waiting place to the swipe's end, y kept.
        const float done = (now.x - start.x) / (c.swipeTo - start.x);
        // The share of the swipe already covered, which works in both directions. From x = 100,
        // reaching 50 on the way to 0 gives 0.5, and so does reaching 150 on the way to 200. The
        // wide bounds leave room for easing and frame rounding.
        EXPECT_GT(done, 0.3f);
        EXPECT_LT(done, 0.7f);
        EXPECT_EQ(now.y, start.y);
        EXPECT_EQ(t.hand->movePos.x, c.swipeTo);
        break;
      }
    }
  }
}

TEST_F(TutorialTest, AcceleratorMotionRunsOnGameTimeAndAnyRedrawStopsIt) {
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  GameObject* hand = t.hand->gameObject();
  t.s.manager->ChangeInstructionState(Ins::Accelration);
  // Unlike the motions in volume messages, this one must stand still while game time does.
  Time::SetTimeScale(0.0f);
  Step(1.0f);
  EXPECT_EQ(hand->transform()->localPosition(), kAccelPos);
  EXPECT_EQ(hand->transform()->localScale().x, 1.0f);

  Time::SetTimeScale(1.0f);
  Step(0.9f);  // half-way up: the rise starts after 0.4 s and takes 1 s
  const float y = hand->transform()->localPosition().y;
  // After 0.9 s, 0.5 s of the 1 s rise is done. Going from y = -30 to 100, half-way is 35, with 6
  // units allowed either side.
  EXPECT_NEAR(y, kAccelPos.y + 0.5f * (100.0f - kAccelPos.y), 6.0f);
  EXPECT_NE(hand->transform()->localScale().x, 1.0f);

  // Drawing another step has to drop the running motion and restore the size at once, before a
  // frame runs.
  t.s.manager->ChangeInstructionState(Ins::Speed);
  EXPECT_EQ(hand->transform()->localScale(), Vec3(1.0f));
  Step(1.0f);
  // After another second no tween is left on the hand. One that had survived would have pulled it
  // away from the new step's place.
  EXPECT_EQ(Tween::Count(hand), 0);
  EXPECT_EQ(hand->transform()->localPosition(), kSpeedPos);
}

// A horn volume's message is still in GamePlay for 0.2 s; OK then must not end the tutorial, which
// would put the tutorial-complete panel under stopped time with nothing to close it.
TEST_F(TutorialTest, OkInTheFirstMomentOfAHornMessageOpensNoCompletePanel) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  EnterVolume(t, Trigger::HornTrigger);
  // The tap takes one frame, well within the 0.2 s before time stops.
  Tap("InsOkButton");
  EXPECT_FALSE(t.s.manager->isTutorialCompletePopUpShow);
  EXPECT_FALSE(t.panelBackdrop->enabled());
  // The early OK is ignored, and the message stays up for a second OK.
  EXPECT_EQ(GlobalVariables::mInsState, Ins::Horn);
  Step(0.25f);
  ASSERT_EQ(GlobalVariables::mGameState, S::Instruction);
  Tap("InsOkButton");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  // Closing the message leaves the stored tutorial mark as it was.
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_TutorialDone"), 1);
}

// ---- A volume's message meets another change of the level ----

// Pausing a few frames before a tutorial volume: the pause takes effect as asked and resumes, and the
// volume's message waits for driving to go on rather than stopping time under the pause pop-up.
TEST_F(TutorialTest, VolumePassedWhileThePauseComesInShowsItsMessageAfterResume) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  Tap("PauseButton");
  // The pause has been accepted but has not yet taken hold, which is the moment this test needs.
  ASSERT_EQ(GlobalVariables::mGameState, S::Station);
  StepFrames(3);
  EnterVolume(t, Trigger::SpeedTrigger);
  // Long enough for the pause to finish coming in and for the message's 0.2 s to have passed.
  Step(1.0f);
  EXPECT_EQ(GlobalVariables::mGameState, S::Pause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(PanelShown(t));
  // Sent by name, as this scene has no resume button of its own.
  Dispatch("Resume");
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  StepFrames(1);
  EXPECT_EQ(GlobalVariables::mInsState, Ins::SpeedLimit);
  EXPECT_TRUE(PanelShown(t));
  // The 0.2 s count only from the moment the message is drawn after the resume.
  Step(0.25f);
  EXPECT_EQ(GlobalVariables::mGameState, S::Instruction);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Tap("InsOkButton");
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The back key in the moment before a volume's message stops time opens no exit pop-up: the message
// stops time as usual and its OK lets the level go on.
TEST_F(TutorialTest, BackKeyJustBeforeAVolumeMessageLeavesTheMessageInCharge) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  EnterVolume(t, Trigger::AITrainSignalTrigger);
  // Two frames are well short of 0.2 s, so time is still running when the back key arrives.
  StepFrames(2);
  t.s.manager->EnableExitPopUp();
  Step(1.0f);
  // Looked up by name because the scene handles do not include the exit pop-up.
  EXPECT_FALSE(GameObject::Find("ExitCanvas")->GetComponent<Canvas>()->enabled());
  EXPECT_EQ(GlobalVariables::mGameState, S::Instruction);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Tap("InsOkButton");
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// During the first-run tutorial (brake step not done), a horn volume's OK tapped at once opens no
// tutorial-complete panel under the time stop that follows: the message stops time and its OK ends it.
TEST_F(TutorialTest, OkAtOnceOnAHornVolumeInTheTutorialLeavesNoPanelUnderStoppedTime) {
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  // Nothing has been stored, so this is the first run; a finished tutorial would make the test
  // pass for the wrong reason.
  ASSERT_TRUE(t.s.manager->isTutorialMode);
  t.s.manager->ChangeInstructionState(Ins::Break);
  EnterVolume(t, Trigger::HornTrigger);
  Tap("InsOkButton");
  // Past the 0.2 s, so a panel opened by the early OK would now be standing under stopped time.
  Step(0.5f);
  EXPECT_FALSE(t.s.manager->isTutorialCompletePopUpShow);
  EXPECT_FALSE(t.panelBackdrop->enabled());
  EXPECT_EQ(GlobalVariables::mGameState, S::Instruction);
  Tap("InsOkButton");
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A volume passed while the tutorial-complete panel shows keeps its message until the panel's
// continue button has ended the tutorial.
TEST_F(TutorialTest, VolumePassedUnderTheCompletePanelWaitsForIt) {
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  t.s.manager->ChangeInstructionState(Ins::Horn);
  Tap("InsOkButton");
  ASSERT_TRUE(t.s.manager->isTutorialCompletePopUpShow);
  EnterVolume(t, Trigger::SpeedTrigger);
  // More than twice the usual 0.2 s, and time still runs: the message is waiting, not merely late.
  Step(0.5f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  Tap("tutorialContinue");
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_TutorialDone"), 1);
  // One frame after the panel has closed, the message held back is drawn.
  StepFrames(1);
  EXPECT_EQ(GlobalVariables::mInsState, Ins::SpeedLimit);
  Step(0.25f);
  EXPECT_EQ(GlobalVariables::mGameState, S::Instruction);
  Tap("InsOkButton");
  EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A crash in the moment before a volume's message stops time takes the message down: time runs, and
// the crash pop-up's controls, which the tutorial holds back, work.
TEST_F(TutorialTest, CrashJustAfterAVolumeTakesItsMessageDown) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  EnterVolume(t, Trigger::SpeedTrigger);
  StepFrames(2);
  // The state is set before the call, so the level has already failed when the crash is handled.
  GlobalVariables::mGameState = S::LevelFailed;
  t.s.manager->OnLevelFailed();
  ASSERT_TRUE(t.s.manager->levelCrashed);
  // Passes the point where the message would have stopped time; the scale must still be 1.
  Step(0.5f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GlobalVariables::mGameState, S::LevelFailed);
  EXPECT_FALSE(PanelShown(t));
  EXPECT_FALSE(t.s.manager->IsInstructionAvlaiable);
  // This works only if the message no longer holds the controls back. The failed screen follows
  // within 0.6 s.
  Dispatch("CloseCrash");
  Step(0.6f);
  EXPECT_TRUE(t.s.failed->enabled());
}

TEST_F(TutorialTest, OkControlLeavingTheTutorialRestartsTimeAndFreesTheControls) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  TutorialScene t = LoadTutorial();
  StartPlay(t);
  EnterVolume(t, Trigger::AITrainSignalTrigger);
  Step(0.25f);
  ASSERT_EQ(Time::timeScale(), 0.0f);
  // Moving on to another step redraws the message but keeps time stopped; only the change to
  // NoInstruction below starts it again.
  t.s.manager->OnInstructionOkButtonClick(Ins::Speed);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(t.text->text, t.hand->SpeedText);
  t.s.manager->OnInstructionOkButtonClick(Ins::NoInstruction);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(t.s.manager->IsInstructionAvlaiable);
  EXPECT_FALSE(PanelShown(t));
}

}  // namespace
}  // namespace rx::test
