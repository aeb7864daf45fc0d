/*
 * Checks sound behaviour through the clip, pitch, play state and one-shot count of the audio
 * sources and through the listener's volume. Load builds a scene whose only content is a
 * SoundController made by SoundControllerTemplate, and the tests then call that controller. Muting
 * acts on the one shared listener volume, driven by the stored CheckForSounds value and, in scenes
 * with the icon, by StaticVariables::soundOff as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "scenes/SoundControllerTemplate.h"
#include "state/EngineSoundFlags.h"
#include "state/SoundController.h"
#include "state/SoundTextureChanger.h"
#include "state/StaticVariables.h"
#include "tests/state/StateFixture.h"

namespace rx {
namespace {

class SoundTest : public test::StateFixture {
 protected:
  // The base fixture has just cleared the scene registry, so these two scenes are the only ones a
  // test can load. They differ in their background clip, which shows whose controller is active.
  SoundTest() {
    RegisterGameClips();
    AudioListener::SetVolume(1.0f);  // as a new process starts
    SceneRegistry::Register("GameUI", [](Scene&) { SoundControllerTemplate(ClipNames::kMenuBG)(); });
    SceneRegistry::Register("Level1", [](Scene&) { SoundControllerTemplate(ClipNames::kPlayBG)(); });
  }
  // A test that ends muted must not pass its volume on to tests outside this fixture.
  ~SoundTest() override { AudioListener::SetVolume(1.0f); }

  // EXPECT_TRUE is used because a fatal ASSERT can't appear in a function that returns a value;
  // after a failed load the caller may get null.
  SoundController* Load(const std::string& scene) {
    EXPECT_TRUE(engine->LoadSceneNow(scene));
    return SoundController::Instance();
  }
};

TEST_F(SoundTest, SoundButtonOnAFreshStoreMutesThenRestores) {
  SoundController* sound = Load("GameUI");
  ASSERT_NE(sound, nullptr);
  StepFrames(1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(sound->_BGSource->isPlaying());
  EXPECT_EQ(sound->_BGSource->clip, AudioClips::Get(ClipNames::kMenuBG));

  // Starting with no stored value counts as sound on, so the first press stores 1 and silences the
  // listener; the second stores 0 and restores it.
  sound->ChangeSoundState();
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  sound->ChangeSoundState();
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

  PlayerPrefs::SetInt("CheckForSounds", 5);  // a foreign value counts as sound on
  SoundController::CheckForSoundEnable();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  // Only 1 means muted, so from 5 the next press mutes and stores 1 rather than going back to 0.
  sound->ChangeSoundState();
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 1);
}

TEST_F(SoundTest, AMutedGameStartedAnewIsSilentFromItsFirstSceneOn) {
  PlayerPrefs::SetInt("CheckForSounds", 1);
  RestartProcess();
  // Full volume is set by hand so that the silence checked below can only come from the stored
  // mute being applied during the load.
  AudioListener::SetVolume(1.0f);

  SoundController* menu = Load("GameUI");
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f) << "silent as soon as the scene exists";
  StepFrames(1);
  EXPECT_TRUE(menu->_BGSource->isPlaying()) << "the music runs, under a silent listener";

  SceneManager::LoadScene("Level1");
  StepFrames(2);
  // The instance is fetched again because Level1 brings its own controller, with the play music
  // instead of the menu's.
  SoundController* level = SoundController::Instance();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->_BGSource->clip, AudioClips::Get(ClipNames::kPlayBG));
  EXPECT_TRUE(level->_BGSource->isPlaying());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(SoundTest, RunningSoundsSwapTheTrainSourceClipAndPitch) {
  SoundController* sound = Load("Level1");
  StepFrames(1);
  // Pairs a method with the member that holds the clip it should put on the train source.
  struct Step {
    void (SoundController::*op)();
    AudioClipPtr SoundController::*clip;
    float pitch;
  };
  // Idle runs at pitch 0.2, and both the fast and the slow sound follow it once. Each call must
  // therefore set the pitch itself, or 0.2 would carry over into the next sound.
  const Step steps[] = {
      {&SoundController::playTrainCrowd, &SoundController::TrainCrowd, 1.0f},
      {&SoundController::playTrainidle, &SoundController::Trainidle, 0.2f},
      {&SoundController::TrainFastSound, &SoundController::TrainSpeed, 1.0f},
      {&SoundController::TrainSlowSound, &SoundController::TrainSlow, 1.0f},
      {&SoundController::playTrainidle, &SoundController::Trainidle, 0.2f},
      {&SoundController::TrainSlowSound, &SoundController::TrainSlow, 1.0f},
  };
  for (const Step& step : steps) {
    (sound->*step.op)();
    AudioSource* train = sound->_TrainSource.get();
    // Two null clips would compare equal, so a missing clip has to be caught first.
    ASSERT_NE(sound->*step.clip, nullptr);
    EXPECT_EQ(train->clip, sound->*step.clip);
    EXPECT_FLOAT_EQ(train->pitch, step.pitch);
    EXPECT_TRUE(train->isPlaying());
    StepFrames(10);
  }
}

TEST_F(SoundTest, OneShotsOverlapAndStartedSourcesRestart) {
  SoundController* sound = Load("Level1");
  StepFrames(1);
  sound->OnButtonClick();
  sound->OnButtonClick();
  sound->OnButtonClick2();
  sound->PlayLevelFailed();
  sound->PlayLevelComplete();
  // One-shots add up on a source instead of replacing each other: two clicks on the first button
  // count 2.
  EXPECT_EQ(sound->_ButtonSource->oneShotCount(), 2);
  EXPECT_EQ(sound->_ButtonSource2->oneShotCount(), 1);
  EXPECT_EQ(sound->_LevelFailed->oneShotCount(), 1);
  EXPECT_EQ(sound->_LevelCompleted->oneShotCount(), 1);

  sound->StartHorn();
  StepFrames(30);
  // 30 frames of 1/60 s are about 0.5 s of play, so the position is well past 0.4 before the
  // restart puts it back to 0.
  EXPECT_GT(sound->_HornSource->time(), 0.4f);
  sound->StartHorn();
  EXPECT_FLOAT_EQ(sound->_HornSource->time(), 0.0f) << "starting a playing source restarts it";
  sound->StopHorn();
  EXPECT_FALSE(sound->_HornSource->isPlaying());

  sound->TrainCrash();
  EXPECT_TRUE(sound->_TrainCrash->isPlaying());
}

TEST_F(SoundTest, TheBrakeSoundSetsTheEngineSoundFlags) {
  SoundController* sound = Load("Level1");
  // Raised beforehand so that the check below sees the brake sound clear it.
  EngineSoundFlags::goingSlow = true;
  sound->PlayBreakSound();
  EXPECT_TRUE(sound->_BreakSource->isPlaying());
  EXPECT_FALSE(EngineSoundFlags::goingSlow);
  EXPECT_TRUE(EngineSoundFlags::goingSpeed);
  EXPECT_TRUE(EngineSoundFlags::crowdSnd);
  sound->StopBreakSound();
  EXPECT_FALSE(sound->_BreakSource->isPlaying());
}

TEST_F(SoundTest, AControllerWithoutSourcesDoesNothing) {
  // Added without the template, so its sources stay unset and every call below has to cope with
  // that.
  auto* sound = Make("SoundController")->AddComponent<SoundController>();
  StepFrames(1);
  for (auto op : {&SoundController::OnButtonClick, &SoundController::OnButtonClick2, &SoundController::StartHorn,
                  &SoundController::StopHorn, &SoundController::PlayBreakSound, &SoundController::StopBreakSound,
                  &SoundController::TrainCrash, &SoundController::playTrainCrowd, &SoundController::TrainSlowSound,
                  &SoundController::TrainFastSound, &SoundController::playTrainidle, &SoundController::PlayLevelFailed,
                  &SoundController::PlayLevelComplete, &SoundController::PlayBG}) {
    (sound->*op)();
  }
  StepFrames(1);
  EXPECT_EQ(SoundController::Instance(), sound);
}

class SoundTextureChangerTest : public SoundTest {
 protected:
  // The sprites and target are set before the frame runs because Start uses them to pick the first
  // picture.
  SoundTextureChanger* MakeIcon() {
    GameObject* go = Make("SoundIcon");
    auto* icon = go->AddComponent<SoundTextureChanger>();
    icon->_soundON = onSprite;
    icon->_soundOFF = offSprite;
    icon->_target = go->AddComponent<Image>();
    StepFrames(1);  // Start
    return icon;
  }
  Image* ImageOf(SoundTextureChanger* icon) { return icon->_target.get(); }

  // Two separate objects, since the tests tell the sprites apart by pointer.
  std::shared_ptr<Sprite> onSprite = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> offSprite = std::make_shared<Sprite>();
};

TEST_F(SoundTextureChangerTest, IconAndVolumeFollowSoundOffWithoutLiftingAStoredMute) {
  struct Case {
    bool soundOff;
    int stored;
    bool showsOn;
    float volume;
  };
  // The sprite follows soundOff alone, while the volume is 1 only when neither soundOff nor the
  // stored value mutes.
  const Case cases[] = {
      {false, 0, false, 1.0f},
      {true, 0, true, 0.0f},
      {false, 1, false, 0.0f},  // a muted player stays muted in a scene with the icon
      {true, 1, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "soundOff " << c.soundOff << ", stored " << c.stored);
    StaticVariables::soundOff = c.soundOff;
    PlayerPrefs::SetInt("CheckForSounds", c.stored);
    // 0.5 is none of the expected volumes, so a start that left the volume alone would fail in
    // every case.
    AudioListener::SetVolume(0.5f);
    SoundTextureChanger* icon = MakeIcon();
    EXPECT_EQ(ImageOf(icon)->sprite, c.showsOn ? onSprite : offSprite);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume);
  }
}

TEST_F(SoundTextureChangerTest, TiltToggleFlipsTheFlagAndTheIcon) {
  SoundTextureChanger* icon = MakeIcon();
  icon->ChangeTiltTexture();
  EXPECT_TRUE(StaticVariables::tilting);
  EXPECT_EQ(ImageOf(icon)->sprite, offSprite);
  icon->ChangeTiltTexture();
  EXPECT_FALSE(StaticVariables::tilting);
  EXPECT_EQ(ImageOf(icon)->sprite, onSprite);
  // Two presses log two states, and only the second is false; the capture is emptied for each
  // test, so the count is exactly 1.
  EXPECT_EQ(Debug::CountContaining("tilting: false"), 1);
}

}  // namespace
}  // namespace rx
