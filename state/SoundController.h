#pragma once
// Plays every sound of a scene: its music, the two button clicks, horn, brake, crash, the running
// sounds of the player's train and the level jingles, and applies the player's one sound setting
// (stored "CheckForSounds": 1 muted, anything else on) to the global listener volume. Each scene that
// makes sound holds its own controller, sources and clips (see scenes/SoundControllerTemplate.h); it
// is not kept across scene loads. A missing source makes the operations that use it do nothing.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace rx {

class SoundController : public Behaviour {
 public:
  // Clips.
  AudioClipPtr _ButtonClick;
  AudioClipPtr _ButtonClick2;
  AudioClipPtr _LFClip;  // level failed
  AudioClipPtr _LCClip;  // level complete
  AudioClipPtr TrainCrowd;
  AudioClipPtr TrainSlow;
  AudioClipPtr TrainSpeed;
  AudioClipPtr Trainidle;

  // Sources.
  Ref<AudioSource> _ButtonSource;
  Ref<AudioSource> _ButtonSource2;
  Ref<AudioSource> _HornSource;
  Ref<AudioSource> _BreakSource;
  Ref<AudioSource> _BGSource;     // the scene's music is its clip
  Ref<AudioSource> _TrainSource;  // the train's running sound; the operations swap its clip
  Ref<AudioSource> _LevelFailed;
  Ref<AudioSource> _LevelCompleted;
  Ref<AudioSource> _TrainCrash;

  static constexpr float kIdlePitch = 0.2f;

  // The controller of the loaded scene; looked up again once the recorded one has gone with its
  // scene. Null in a scene without one.
  static SoundController* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = {}; }

  // The setting is applied as soon as the controller exists, so a muted game makes no sound in this
  // scene even from a source that plays on awake.
  void Awake() override;
  // Starts the scene's music once every object of the scene is in place.
  void Start() override;

  // Global volume 0 when the stored setting is 1 (muted), else 1. Needs no controller.
  static void CheckForSoundEnable();
  // Toggles the stored setting (1 becomes 0, anything else 1) and applies it. On a fresh store the
  // first toggle mutes.
  void ChangeSoundState();

  // Button clicks; overlapping plays are allowed.
  void OnButtonClick();
  void OnButtonClick2();
  // Horn held and released.
  void StartHorn();
  void StopHorn();
  // Also records, in the level's engine-sound flags, that the brake now stands for the running sound:
  // slow cleared, fast and crowd set.
  void PlayBreakSound();
  void StopBreakSound();
  void TrainCrash();
  // The train's running sound: each swaps the clip of _TrainSource and starts it at once.
  void playTrainCrowd();
  void TrainSlowSound();
  void TrainFastSound();
  void playTrainidle();
  void PlayLevelFailed();
  void PlayLevelComplete();
  void PlayBG();

 private:
  void PlayRunningSound(const AudioClipPtr& clip, float pitch);

  static inline InstanceCache<SoundController> instance_;
};

}  // namespace rx
