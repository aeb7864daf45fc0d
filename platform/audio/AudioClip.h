#pragma once
// A sound: 16-bit PCM, mono or stereo, interleaved, at any sample rate. Immutable once made, so the
// device backend can upload it once and share it between every source that plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rx {

class AudioClip {
 public:
  // `samples` holds frames × channels values, channel 0 first in each frame. Channels must be 1 or 2
  // and frequency positive; anything else makes an empty clip (length 0).
  AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // frames per second
  int samples() const { return frames_; }       // frames, i.e. samples per channel
  float length() const;                         // seconds
  const std::vector<std::int16_t>& data() const { return data_; }

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 1;
  int frames_ = 0;
  std::vector<std::int16_t> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rx
