/*
 * Assembles a level from bare UI objects and hands tests raw pointers to its parts.
 * BuildLevelScene creates each parent before its children and sets their fields, and its build
 * scope wakes the components as the function returns. LevelFixture::Load then adds the frame in
 * which they start, so a test can act on the returned LevelScene at once. The scene struct owns
 * nothing: its pointers hold only as long as the engine keeps the objects.
 */
#pragma once
// A small level scene for the level controller's tests: every UI object the controller binds by name,
// the level's reward data, the timer, a sound controller with named clips, and optionally a bare train
// (a TrainMovementScript without wheels, whose speed the test writes).
#include <memory>
#include <string>

#include "frontend/ButtonAnims.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"
#include "tests/support/GameFixture.h"
#include "train/TrainMovementScript.h"

namespace rx::test {

// The clip is 800 zero samples at a rate of 8000, a tenth of a second of silence. Only its name
// matters, since TrainClip tells clips apart by it.
inline AudioClipPtr NamedClip(const std::string& name) {
  return std::make_shared<AudioClip>(name, 1, 8000, std::vector<std::int16_t>(800, 0));
}

struct LevelSceneOptions {
  bool withTrain = true;
  bool withCrashPopUp = true;
  // The last two numbers are the minimum and maximum rewards. LevelData derives XP thresholds of
  // 500, 850 and 1000 from the 1000, and coin rewards of 501, 851 and 1001 from the 1001, so a
  // test that mixes up XP and coins shows different numbers.
  LevelInfo info{3, 120, 2, 1000, 1001};
};

// Handles to what the tests look at.
struct LevelScene {
  GamePlayManager* manager = nullptr;
  GameTimerHandler* timer = nullptr;
  LevelData* data = nullptr;
  // Stays null when withTrain is false, just as crashed does when withCrashPopUp is false.
  TrainMovementScript* train = nullptr;
  SoundController* sound = nullptr;
  Slider* accel = nullptr;
  Slider* direction = nullptr;
  Text* warning = nullptr;
  Text* speed = nullptr;
  Text* limit = nullptr;
  Text* xp = nullptr;
  Text* timerText = nullptr;
  Canvas* gamePlayUI = nullptr;
  Canvas* hud = nullptr;
  Canvas* catchTrain = nullptr;
  Canvas* pause = nullptr;
  Canvas* crashed = nullptr;
  Canvas* failed = nullptr;
  GameObject* snow = nullptr;
  GameObject* rain = nullptr;
};

// Builds the scene inside a build scope, so every field is set before the components wake.
inline LevelScene BuildLevelScene(const LevelSceneOptions& options = {}) {
  LevelScene s;
  // Declared before the first object and alive until the return, so the order in which objects are
  // made below does not decide what a waking component can find.
  BuildScope scope;
  auto make = [](const std::string& name, Transform* parent = nullptr) { return GameObject::Create(name, parent); };
  auto canvasObject = [&](const std::string& name) {
    GameObject* go = make(name);
    return go->AddComponent<Canvas>();
  };
  auto text = [&](const std::string& name, Transform* parent) { return make(name, parent)->AddComponent<Text>(); };

  GameObject* soundGo = make("SoundController");
  s.sound = soundGo->AddComponent<SoundController>();
  // Four differently named clips let a test see which one the train source was given.
  s.sound->TrainCrowd = NamedClip("crowd");
  s.sound->TrainSlow = NamedClip("slow");
  s.sound->TrainSpeed = NamedClip("fast");
  s.sound->Trainidle = NamedClip("idle");
  AudioSource* trainSource = make("TrainSource", soundGo->transform())->AddComponent<AudioSource>();
  // Keeps the source from starting by itself, so a playing train sound comes from the code under
  // test.
  trainSource->playOnAwake = false;
  s.sound->_TrainSource = trainSource;

  s.snow = make("Snow");
  s.rain = make("Rain_Drop");

  Canvas* gameplay = canvasObject("GamePlayUICanvas");
  s.gamePlayUI = gameplay;
  s.accel = make("Accelerometer", gameplay->transform())->AddComponent<Slider>();
  s.direction = make("DirectionChangeSlider", gameplay->transform())->AddComponent<Slider>();
  // Lets the slider take values on both sides of zero.
  s.direction->minValue = -1.0f;
  make("Sound", gameplay->transform())->AddComponent<Image>();

  s.hud = canvasObject("HUD-Display");
  s.warning = text("WarningText", s.hud->transform());
  // A known starting height, set before waking, from which a test can measure the message's
  // movement.
  s.warning->transform()->SetLocalPosition(Vec3(0.0f, 100.0f, 0.0f));
  s.speed = text("SpeedText", s.hud->transform());
  s.limit = text("MaxSpeedText", s.hud->transform());
  s.xp = text("XPGained", s.hud->transform());
  GameObject* timerGo = make("Timer", s.hud->transform());
  s.timerText = timerGo->AddComponent<Text>();
  s.timer = timerGo->AddComponent<GameTimerHandler>();

  s.catchTrain = canvasObject("Catch-LeaveTrain");

  // A pop-up is a root canvas with a ButtonAnims on the same object.
  auto popUp = [&](const std::string& name) {
    Canvas* c = canvasObject(name);
    c->gameObject()->AddComponent<ButtonAnims>();
    return c;
  };
  Canvas* complete = popUp("LevelComplete");
  for (const char* star : {"LC_Star1", "LC_Star2", "LC_Star3"}) make(star, complete->transform())->AddComponent<Image>();
  // The placeholder "old" lets a test tell a text that was rewritten from one that was left alone.
  text("LC_XPEarned", complete->transform())->text = "old";
  text("LC_RewardEarned", complete->transform())->text = "old";
  s.failed = popUp("LevelFailed");
  text("LF_Coins", s.failed->transform());
  text("LF_Distance", s.failed->transform());
  // Without this block no object named LevelCrashed or CrashResetAlert exists, which gives the
  // level controller a scene that lacks the crash pop-up.
  if (options.withCrashPopUp) {
    s.crashed = popUp("LevelCrashed");
    text("CrashResetAlert", s.crashed->transform());
  }
  s.pause = popUp("PausePopUp");
  popUp("ExitCanvas");
  popUp("RateCanvas");
  popUp("ShareCanvas");

  GameObject* dataGo = make("LevelData");
  s.data = dataGo->AddComponent<LevelData>();
  // Assigned while the scope is still open, because LevelData reads the record on waking.
  s.data->_levelInfo = {options.info};

  make("LevelEnabler")->AddComponent<LevelEnabler>();
  s.manager = make("GamePlayManager")->AddComponent<GamePlayManager>();

  if (options.withTrain) s.train = make("Train")->AddComponent<TrainMovementScript>();
  return s;
}

// The engine with the game's statics at their process-start values (GameFixture) and time running at
// its normal rate.
class LevelFixture : public GameFixture {
 protected:
  // The time scale outlives a single test, so it is set on entry and again in the destructor; a
  // test that pauses the game cannot freeze the next one.
  LevelFixture() { Time::SetTimeScale(1.0f); }
  ~LevelFixture() override { Time::SetTimeScale(1.0f); }

  // Builds the scene and runs one frame, so every Start has run.
  LevelScene Load(const LevelSceneOptions& options = {}) {
    LevelScene s = BuildLevelScene(options);
    StepFrames(1);
    return s;
  }

  // Gives the name of the clip on the train source, or an empty string when the source is gone or
  // has no clip. It tells which clip is assigned, not whether it is playing.
  static std::string TrainClip(const LevelScene& s) {
    AudioSource* source = s.sound->_TrainSource.get();
    return source && source->clip ? source->clip->name() : std::string();
  }
};

}  // namespace rx::test
