/*
 * Converts between WAV bytes and 16-bit clips. Load checks the size, reads the whole file and
 * hands it to Decode, which first walks the chunks, then validates the format and only after that
 * converts samples. Loading failures return null and put a reason in `error` if the caller gave
 * one. Save writes what Encode builds: 16-bit PCM behind a 44-byte header, whatever format the
 * clip was read from.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>

namespace rx {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Larger files are not sound effects; refusing them keeps a stray file from eating memory.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

// Built from single bytes, so the little-endian fields read the same on any host and need no
// alignment.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::int16_t FromFloat(float v) {
  // NaN has to be caught first, because clamp lets it through and rounding it has no defined
  // result.
  if (!(v == v)) return 0;  // NaN
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// One sample at `p` in the given format, as 16-bit.
std::int16_t ReadSample(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == kFormatFloat) {
    float f;
    std::uint32_t u = U32(p);
    std::memcpy(&f, &u, sizeof f);
    return FromFloat(f);
  }
  switch (bits) {
    // Shifts the midpoint 128 to 0, so 0 becomes -32768 and 255 becomes 32512.
    case 8: return static_cast<std::int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
    case 16: return static_cast<std::int16_t>(U16(p));
    case 24: return static_cast<std::int16_t>(U16(p + 1));  // keep the top 16 bits
    default: return static_cast<std::int16_t>(U16(p + 2));
  }
}

}  // namespace

AudioClipPtr WavFile::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
  auto fail = [error](const char* why) -> AudioClipPtr {
    if (error) *error = why;
    return nullptr;
  };
  if (bytes.size() < 12 || !Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE")) {
    return fail("not a RIFF/WAVE file");
  }
  const std::uint8_t* fmt = nullptr;
  std::uint32_t fmtSize = 0;
  const std::uint8_t* data = nullptr;
  std::uint32_t dataSize = 0;
  size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a remainder is ignored.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::uint32_t size = U32(chunk + 4);
    size_t body = pos + 8;
    // Compared with what is left rather than by adding to the position, so a huge size cannot
    // overflow. The loop condition keeps `body` within the buffer, so the subtraction cannot wrap
    // either.
    if (size > bytes.size() - body) {
      if (Tag(chunk, "data")) return fail("data chunk runs past the end of the file");
      return fail("chunk runs past the end of the file");
    }
    // The first chunk of each kind counts and later ones are skipped; the two may come in either
    // order.
    if (Tag(chunk, "fmt ") && !fmt) {
      fmt = chunk + 8;
      fmtSize = size;
    } else if (Tag(chunk, "data") && !data) {
      data = chunk + 8;
      dataSize = size;
    }
    // A 5-byte chunk is followed by one pad byte. If the pad is absent at the end of the file, the
    // position passes the end by one and the loop stops.
    pos = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!fmt) return fail("no fmt chunk");
  if (fmtSize < 16) return fail("fmt chunk too short");
  if (!data) return fail("no data chunk");

  std::uint16_t format = U16(fmt);
  int channels = U16(fmt + 2);
  std::uint32_t rate = U32(fmt + 4);
  int blockAlign = U16(fmt + 12);
  int bits = U16(fmt + 14);
  if (format == kFormatExtensible) {
    // The sub-format starts at offset 24 and takes 16 bytes, hence 40.
    if (fmtSize < 40) return fail("extensible fmt chunk too short");
    format = U16(fmt + 24);  // first two bytes of the sub-format GUID
  }
  if (format != kFormatPcm && format != kFormatFloat) return fail("not PCM or float samples");
  if (format == kFormatPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return fail("unsupported bits per sample");
  }
  if (format == kFormatFloat && bits != 32) return fail("unsupported float sample size");
  if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
  if (rate == 0 || rate > 384000) return fail("bad sample rate");
  // With the checks above this also makes blockAlign at least 1, so the division below is defined.
  if (blockAlign != channels * bits / 8) return fail("block size does not match the format");

  // Rounds down, dropping an incomplete last frame: 10 bytes of 4-byte frames give 2 frames. The
  // sample reads below therefore stay inside the data chunk.
  size_t frames = dataSize / static_cast<size_t>(blockAlign);
  if (frames == 0) return fail("no samples");
  const int bytesPerSample = bits / 8;
  std::vector<std::int16_t> pcm(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = ReadSample(data + i * bytesPerSample, format, bits);
  return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(pcm));
}

AudioClipPtr WavFile::Load(const std::filesystem::path& file, std::string name, std::string* error) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    if (error) *error = "cannot read the file";
    return nullptr;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    if (error) *error = "file too large";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  // A short read counts as a failure. An empty file passes here and is turned down by Decode for
  // lacking a header.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    if (error) *error = "cannot read the file";
    return nullptr;
  }
  return Decode(bytes, std::move(name), error);
}

std::vector<std::uint8_t> WavFile::Encode(const AudioClip& clip) {
  const std::uint32_t channels = static_cast<std::uint32_t>(clip.channels());
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.data().size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data header
  // and then the samples. With 100 bytes of samples it holds 136 and the file has 144. Samples are
  // 2 bytes each, so no pad byte is needed.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, channels);
  Put32(out, static_cast<std::uint32_t>(clip.frequency()));
  // Bytes per second: 44100 Hz stereo gives 44100 · 2 · 2 = 176400.
  Put32(out, static_cast<std::uint32_t>(clip.frequency()) * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (std::int16_t s : clip.data()) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WavFile::Save(const std::filesystem::path& file, const AudioClip& clip) {
  std::vector<std::uint8_t> bytes = Encode(clip);
  // Replaces an existing file. If it cannot be opened, the stream is already in a failed state,
  // the write does nothing and the result is false.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace rx
