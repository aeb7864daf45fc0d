#pragma once
// Reading and writing RIFF/WAVE files. Reads PCM at 8, 16, 24 or 32 bits and 32-bit float, mono or
// stereo (plain or WAVE_FORMAT_EXTENSIBLE headers), converted to 16-bit; writes 16-bit PCM.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rx {

class WavFile {
 public:
  // The clip in `bytes`, or null with the reason in `error` (a short phrase such as "no data chunk").
  static AudioClipPtr Decode(std::span<const std::uint8_t> bytes, std::string name, std::string* error);
  // Reads and decodes `file`; null with the reason in `error` when it cannot be read or decoded.
  static AudioClipPtr Load(const std::filesystem::path& file, std::string name, std::string* error);

  static std::vector<std::uint8_t> Encode(const AudioClip& clip);
  // False when the file cannot be written.
  static bool Save(const std::filesystem::path& file, const AudioClip& clip);
};

}  // namespace rx
