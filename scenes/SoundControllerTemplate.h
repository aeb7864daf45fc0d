#pragma once
// The sound controller that every scene builder places: an object "SoundController" holding the
// controller, with one child object per audio source, and the game's clips from the clip library.
// Every source starts silent (none plays on awake); the controller starts the music when the scene
// starts and the game starts everything else.
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/core/Engine.h"
#include "scenes/GameClips.h"

namespace rx {

// `musicClip` is the scene's music: ClipNames::kMenuBG in the menu scenes, ClipNames::kPlayBG in a
// level. Use as Instantiate(SoundControllerTemplate(ClipNames::kPlayBG)) or call the result inside a
// builder.
Template SoundControllerTemplate(std::string musicClip);

}  // namespace rx
