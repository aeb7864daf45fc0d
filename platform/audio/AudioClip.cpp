/*
 * Checks and trims the samples once, at construction.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

namespace rx {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : name_(std::move(name)) {
  // Leaving here keeps the default frequency of 1, so length() divides 0 by 1.
  if ((channels != 1 && channels != 2) || frequency <= 0) return;
  channels_ = channels;
  frequency_ = frequency;
  // Integer division: 7 stereo samples make 3 frames, and the resize drops the seventh.
  frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  samples.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels));  // whole frames only
  data_ = std::move(samples);
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }

}  // namespace rx
