/*
 * Stores the volume that AudioSystem multiplies into each voice's gain.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

namespace rx {
namespace {
float gVolume = 1.0f;
}  // namespace

float AudioListener::volume() { return gVolume; }

// Comparing with itself catches not-a-number, which clamp would pass on.
void AudioListener::SetVolume(float value) { gVolume = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

}  // namespace rx
