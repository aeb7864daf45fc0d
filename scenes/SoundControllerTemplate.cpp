#include "scenes/SoundControllerTemplate.h"

#include <algorithm>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "state/SoundController.h"

namespace rx {

namespace {

constexpr float kMusicVolume = 0.5f;  // under the clicks and the train, which carry the game

bool ClipLoops(std::string_view name) {
  const auto& clips = AudioClips::BuiltIns();
  auto it = std::find_if(clips.begin(), clips.end(), [&](const BuiltInClip& c) { return name == c.name; });
  return it != clips.end() && it->loops;
}

// A child object of `parent` named `name` with a source that holds `clipName` (none when empty).
AudioSource* AddSource(GameObject* parent, const char* name, std::string_view clipName, bool loop, float volume = 1.0f) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  source->volume = volume;
  if (!clipName.empty()) source->clip = AudioClips::Get(clipName);
  return source;
}

}  // namespace

Template SoundControllerTemplate(std::string musicClip) {
  return [musicClip = std::move(musicClip)]() -> GameObject* {
    BuildScope scope;
    GameObject* root = GameObject::Create("SoundController");
    auto* sound = root->AddComponent<SoundController>();

    sound->_ButtonClick = AudioClips::Get(ClipNames::kButtonClick);
    sound->_ButtonClick2 = AudioClips::Get(ClipNames::kButtonClick2);
    sound->_LFClip = AudioClips::Get(ClipNames::kLevelFailed);
    sound->_LCClip = AudioClips::Get(ClipNames::kLevelComplete);
    sound->TrainCrowd = AudioClips::Get(ClipNames::kTrainCrowd);
    sound->TrainSlow = AudioClips::Get(ClipNames::kTrainSlow);
    sound->TrainSpeed = AudioClips::Get(ClipNames::kTrainSpeed);
    sound->Trainidle = AudioClips::Get(ClipNames::kTrainidle);

    // The clicks and jingles are played as one-shots, so their sources hold no clip of their own.
    sound->_ButtonSource = AddSource(root, "ButtonSource", "", false);
    sound->_ButtonSource2 = AddSource(root, "ButtonSource2", "", false);
    sound->_HornSource = AddSource(root, "HornSource", ClipNames::kHorn, ClipLoops(ClipNames::kHorn));
    sound->_BreakSource = AddSource(root, "BreakSource", ClipNames::kBreak, ClipLoops(ClipNames::kBreak));
    sound->_BGSource = AddSource(root, "BGSource", musicClip, ClipLoops(musicClip), kMusicVolume);
    // Every running sound of the train is a loop; the controller swaps the clip.
    sound->_TrainSource = AddSource(root, "TrainSource", ClipNames::kTrainCrowd, true);
    sound->_LevelFailed = AddSource(root, "LevelFailed", "", false);
    sound->_LevelCompleted = AddSource(root, "LevelCompleted", "", false);
    sound->_TrainCrash = AddSource(root, "TrainCrash", ClipNames::kTrainCrash, false);
    return root;
  };
}

}  // namespace rx
