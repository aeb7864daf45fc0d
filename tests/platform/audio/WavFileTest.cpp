/*
 * Builds WAV files byte by byte in memory and checks what WavFile::Decode makes of them, so no
 * test touches the disk. The Put helpers append fields to a buffer, Wav() assembles them into a
 * whole file from a Format, and the tests vary one Format or payload at a time. Accepted files
 * must come out as 16-bit samples, rejected ones as a null clip with an error text. The last test
 * feeds the encoder's output back to the decoder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"

namespace rx {
namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order; bits above the
// lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so shorter tags need their padding space, as
// in "fmt ".
void PutTag(std::vector<std::uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// The tests fill this by position, so the order of the fields matters: {1, 1, 8000, 16, 1, 2} sets
// blockAlignDelta to 2.
struct Format {
  unsigned code = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  unsigned channels = 1;
  std::uint32_t rate = 8000;
  unsigned bits = 16;
  unsigned subFormat = 1;  // for extensible
  // Added to the true block size to make the header contradict itself; 0 keeps it consistent.
  int blockAlignDelta = 0;
};

// A WAV file: RIFF header, an optional LIST chunk before fmt (readers must skip unknown chunks),
// fmt, then data with `payload` (and a claimed size `dataSize`, the payload size when negative).
std::vector<std::uint8_t> Wav(const Format& f, const std::vector<std::uint8_t>& payload, long dataSize = -1,
                              bool withFmt = true, bool withData = true) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "LIST");
  // The size excludes the pad byte, so a reader that skips just 3 bytes lands one short of the
  // next chunk.
  Put32(b, 3);
  for (char ch : {'a', 'b', 'c', '\0'}) b.push_back(static_cast<std::uint8_t>(ch));  // odd size plus its pad byte
  if (withFmt) {
    const bool ext = f.code == 0xFFFE;
    PutTag(b, "fmt ");
    // The extensible form adds a 2-byte length and the 22 bytes it announces: 16 + 2 + 22 = 40.
    Put32(b, ext ? 40 : 16);
    Put16(b, f.code);
    Put16(b, f.channels);
    Put32(b, f.rate);
    // Bytes per frame over all channels: 2 channels of 24 bits give 6.
    unsigned align = f.channels * f.bits / 8 + static_cast<unsigned>(f.blockAlignDelta);
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    if (ext) {
      // The 22 bytes that follow are 2 for the bits, 4 for the zero field, 2 for the sub-format
      // code and 14 zeros.
      Put16(b, 22);
      Put16(b, f.bits);
      Put32(b, 0);
      Put16(b, f.subFormat);
      for (int i = 0; i < 14; ++i) b.push_back(0);
    }
  }
  if (withData) {
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(dataSize < 0 ? static_cast<long>(payload.size()) : dataSize));
    b.insert(b.end(), payload.begin(), payload.end());
  }
  // The RIFF size counts what follows it, so the 8 bytes of the tag and the size itself are left
  // out. It can be set only now that all chunks are in.
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(&b[4], &riff, 4);
  return b;
}

std::vector<std::uint8_t> Bytes16(std::initializer_list<int> v) {
  std::vector<std::uint8_t> b;
  // The mask keeps the two's complement pattern, so -1 becomes FF FF.
  for (int s : v) Put16(b, static_cast<unsigned>(s) & 0xFFFF);
  return b;
}
std::vector<std::uint8_t> BytesFloat(std::initializer_list<float> v) {
  std::vector<std::uint8_t> b;
  for (float f : v) {
    std::uint32_t u;
    // Copies the bit pattern; a cast would convert the value and turn 0.5 into 0.
    std::memcpy(&u, &f, 4);
    Put32(b, u);
  }
  return b;
}

TEST(WavFileTest, DecodesEverySupportedSampleFormatTo16Bit) {
  struct Case {
    const char* what;
    Format format;
    std::vector<std::uint8_t> payload;
    std::vector<std::int16_t> expected;
  };
  // Unsigned 8-bit is centred on 128, so 255 gives 127 * 256 and 0 gives -32768. In 24-bit, BA DC
  // FE is 0xFEDCBA, whose top 16 bits 0xFEDC read as -292. Floats scale by 32767: 0.5 gives
  // 16383.5, rounded to 16384, and 2.0 is clamped.
  const std::vector<Case> cases = {
      {"16-bit mono", {1, 1, 8000, 16}, Bytes16({0, 1000, -1000, 32767, -32768}), {0, 1000, -1000, 32767, -32768}},
      {"8-bit unsigned", {1, 1, 8000, 8}, {128, 255, 0}, {0, 127 << 8, -32768}},
      {"24-bit stereo keeps the top 16 bits", {1, 2, 44100, 24}, {0x56, 0x34, 0x12, 0xBA, 0xDC, 0xFE}, {0x1234, -292}},
      {"32-bit integer", {1, 1, 8000, 32}, {0x00, 0x00, 0x00, 0x40}, {0x4000}},
      {"32-bit float, clamped", {3, 1, 8000, 32}, BytesFloat({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
      {"extensible PCM stereo", {0xFFFE, 2, 22050, 16, 1}, Bytes16({7, -7}), {7, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    AudioClipPtr clip = WavFile::Decode(Wav(c.format, c.payload), "x", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), static_cast<int>(c.format.channels));
    EXPECT_EQ(clip->frequency(), static_cast<int>(c.format.rate));
    EXPECT_EQ(clip->data(), c.expected);
  }
}

TEST(WavFileTest, RejectsBrokenFilesWithAReason) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const auto pcm = Bytes16({1, 2, 3, 4});
  std::vector<std::uint8_t> notRiff(64, 0x41);
  std::vector<std::uint8_t> cutShort = Wav({}, pcm);
  // The data chunk comes last, so the cut falls in the samples: 8 bytes claimed, 5 present.
  cutShort.resize(cutShort.size() - 3);  // data chunk claims more than the file holds
  // Except for the first two, each entry departs from a valid file in one respect. The
  // three-channel file, for example, holds exactly one full frame, so only its channel count can
  // be at fault.
  const std::vector<Case> cases = {
      {"not a RIFF file", notRiff},
      {"empty", {}},
      {"data runs past the end", cutShort},
      {"no fmt chunk", Wav({}, pcm, -1, false, true)},
      {"no data chunk", Wav({}, pcm, -1, true, false)},
      {"three channels", Wav({1, 3, 8000, 16}, Bytes16({1, 2, 3}))},
      {"ADPCM", Wav({2, 1, 8000, 4}, pcm)},
      {"12-bit PCM", Wav({1, 1, 8000, 12}, pcm)},
      {"block size does not match", Wav({1, 1, 8000, 16, 1, 2}, pcm)},
      {"no samples", Wav({}, {})},
      {"extensible with an ADPCM sub-format", Wav({0xFFFE, 1, 8000, 16, 2}, pcm)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(WavFile::Decode(c.bytes, "x", &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(WavFileTest, EncodeThenDecodeRoundTrips) {
  AudioClip clip("round", 2, 11025, {1, -1, 300, -300, 32767, -32768});
  AudioClipPtr back = WavFile::Decode(WavFile::Encode(clip), "round", nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_EQ(back->frequency(), 11025);
  // samples() counts per channel: six values over two channels make three.
  EXPECT_EQ(back->samples(), 3);
  EXPECT_EQ(back->data(), clip.data());
}

}  // namespace
}  // namespace rx
