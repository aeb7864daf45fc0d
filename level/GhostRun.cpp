/*
 * Records a run as evenly spaced distances, answers where it was at a time and when it reached a
 * distance, and turns it into text for PlayerPrefs and back. Add feeds two parallel vectors: the
 * raw samples, which DistanceAt and Encode read, and their running maximum, which TimeAt searches.
 * Encode sends rounded differences through PutNumber and Base64; Decode undoes these in reverse
 * order and rebuilds the run through Add, which fills both vectors. SaveIfBetter loads the stored
 * run and compares durations before it writes.
 */
#include "level/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/store/PlayerPrefs.h"

namespace rx {
namespace {

// The stored text: this mark, the sample count, ':' and the payload.
constexpr std::string_view kMark = "ghost1:";
// Samples are kept in whole millimetres.
constexpr double kUnitsToMm = 1000.0;
constexpr size_t kMaxSamples = 60 * 60 * 10;  // an hour of samples: more is not a run of a level
constexpr std::int64_t kMaxMm = 1'000'000'000;  // a thousand kilometres: no route is longer

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters of six bits each. A last group of one or two bytes is filled
// up with "==" or "=", so the length is a multiple of four, which FromBase64 requires.
std::string Base64(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t chunk = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) chunk |= static_cast<std::uint8_t>(bytes[i + 2]);
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t chunk = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      std::uint32_t v = 0;
      // '=' is accepted only as the third or fourth character of the last group and adds zero
      // bits; any other character after it fails the whole text. One '=' leaves two bytes of the
      // group, two leave one.
      if (c == '=' && k >= 2 && i + 4 == text.size()) {
        ++pad;
      } else {
        const size_t at = kAlphabet.find(c);
        if (at == std::string_view::npos || pad > 0) return std::nullopt;
        v = static_cast<std::uint32_t>(at);
      }
      chunk = chunk << 6 | v;
    }
    out += static_cast<char>((chunk >> 16) & 255);
    if (pad < 2) out += static_cast<char>((chunk >> 8) & 255);
    if (pad < 1) out += static_cast<char>(chunk & 255);
  }
  return out;
}

void PutNumber(std::string& out, std::int64_t value) {
  // Zig-zag, so that small negative numbers are small too, then seven bits a byte.
  std::uint64_t v = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
  // The low bits go first, and a set top bit says that another byte follows: 1500 is 3000 after
  // the zig-zag and is written as 0xB8 0x17, while -64 to 63 fit in one byte.
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

// Moves `at` past the bytes it reads, so repeated calls walk the payload. False when the bytes run
// out or the tenth byte still announces another.
bool GetNumber(const std::string& in, size_t& at, std::int64_t& value) {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    const auto byte = static_cast<std::uint8_t>(in[at++]);
    v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) {
      value = static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
      return true;
    }
  }
  return false;
}

}  // namespace

void GhostRun::Add(float distance) {
  samples_.push_back(distance);
  reach_.push_back(reach_.empty() ? distance : std::max(reach_.back(), distance));
}

float GhostRun::duration() const {
  return samples_.size() < 2 ? 0.0f : static_cast<float>(samples_.size() - 1) * kSampleSeconds;
}

float GhostRun::DistanceAt(float seconds) const {
  if (samples_.empty()) return 0.0f;
  // Clamped before the cast, because converting a negative float to an unsigned type is undefined.
  const float at = std::max(0.0f, seconds / kSampleSeconds);
  const size_t i = static_cast<size_t>(at);
  if (i + 1 >= samples_.size()) return samples_.back();
  const float f = at - static_cast<float>(i);
  return samples_[i] + (samples_[i + 1] - samples_[i]) * f;
}

float GhostRun::TimeAt(float distance) const {
  if (reach_.empty() || reach_.back() < distance) return -1.0f;
  // Samples may fall when the train moves back, so the binary search needs the sorted reach_. For
  // samples 0, 2, 1, 4 and distance 3, reach_ is 0, 2, 2, 4 and i is 3; the crossing lies two
  // thirds of the way from 1 to 4, at about 0.27 s.
  const size_t i = static_cast<size_t>(std::lower_bound(reach_.begin(), reach_.end(), distance) - reach_.begin());
  if (i == 0) return 0.0f;
  // The sample before got less far: the run crossed `distance` between the two.
  const float a = samples_[i - 1];
  const float b = samples_[i];
  const float f = b > a ? std::clamp((distance - a) / (b - a), 0.0f, 1.0f) : 1.0f;
  return (static_cast<float>(i - 1) + f) * kSampleSeconds;
}

std::string GhostRun::Encode() const {
  std::string bytes;
  std::int64_t last = 0;
  std::int64_t lastStep = 0;
  for (size_t i = 0; i < samples_.size(); ++i) {
    const auto mm = static_cast<std::int64_t>(std::llround(static_cast<double>(samples_[i]) * kUnitsToMm));
    const std::int64_t step = mm - last;
    // Differences are taken between rounded values, so rounding errors don't add up. Samples 0,
    // 1.5 and 3.1 are 0, 1500 and 3100 mm and are written as 0, 1500, 100: the position, the first
    // step, then the change of step.
    PutNumber(bytes, i == 0 ? mm : step - lastStep);
    lastStep = i == 0 ? 0 : step;
    last = mm;
  }
  return std::string(kMark) + std::to_string(samples_.size()) + ":" + Base64(bytes);
}

std::optional<GhostRun> GhostRun::Decode(std::string_view text) {
  if (text.substr(0, kMark.size()) != kMark) return std::nullopt;
  text.remove_prefix(kMark.size());
  const size_t colon = text.find(':');
  // At most seven digits, so the count can't overflow before its range is checked.
  if (colon == std::string_view::npos || colon == 0 || colon > 7) return std::nullopt;
  size_t count = 0;
  for (char c : text.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<size_t>(c - '0');
  }
  if (count == 0 || count > kMaxSamples) return std::nullopt;
  const std::optional<std::string> bytes = FromBase64(text.substr(colon + 1));
  if (!bytes) return std::nullopt;

  GhostRun run;
  size_t at = 0;
  std::int64_t mm = 0;
  std::int64_t step = 0;
  for (size_t i = 0; i < count; ++i) {
    std::int64_t value = 0;
    // Bounding each value before it is added keeps the sums below far inside 64 bits.
    if (!GetNumber(*bytes, at, value) || value > kMaxMm || value < -kMaxMm) return std::nullopt;
    if (i == 0) {
      mm = value;
    } else {
      step += value;
      mm += step;
      // Damaged text must not run the sums out of range.
      if (step > kMaxMm || step < -kMaxMm || mm > kMaxMm || mm < -kMaxMm) return std::nullopt;
    }
    run.Add(static_cast<float>(static_cast<double>(mm) / kUnitsToMm));
  }
  // Bytes left over mean that the count and the payload disagree.
  if (at != bytes->size()) return std::nullopt;
  return run;
}

std::string GhostRun::StoreKey(int level) { return "GhostRun_Level" + std::to_string(level); }

std::optional<GhostRun> GhostRun::Load(int level) {
  const std::string key = StoreKey(level);
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  return Decode(PlayerPrefs::GetString(key));
}

bool GhostRun::SaveIfBetter(int level, const GhostRun& run) {
  if (run.samples_.size() < 2) return false;
  // Stored text that doesn't decode counts as no run and is replaced; an equal duration keeps the
  // stored one.
  const std::optional<GhostRun> stored = Load(level);
  if (stored && stored->duration() <= run.duration()) return false;
  PlayerPrefs::SetString(StoreKey(level), run.Encode());
  return true;
}

}  // namespace rx
