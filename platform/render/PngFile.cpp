/*
 * Converts between RGBA pixels and PNG files, with zlib doing the compression and checksums. Write
 * filters the rows, compresses them into one stream, wraps that in checksummed chunks and opens
 * the output only once encoding has succeeded. Read walks the chunks, joins the image data,
 * unpacks it, undoes the row filters and widens grey or RGB to RGBA.
 */
#include "platform/render/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace rx {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

// PNG stores integers with the most significant byte first, whatever the machine's own order: 258
// becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[5], const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The length field counts the data alone, while the checksum covers type and data, so its range
  // starts after the length.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

// Returns false so that Write can return the call directly; Read ignores the result and returns
// nullopt. A null `error` drops the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Picks whichever of left, above and upper left is nearest to a + b - c, with ties going in that
// order. For 10, 20 and 12 the estimate is 18 and the distances are 8, 2 and 6, so the result is
// 20.
int Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                    std::string* error) {
  // The product is formed in size_t because width × height × 4 can exceed an int; bytes beyond the
  // picture are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    return Fail(error, "no pixels to write");
  }
  const size_t stride = static_cast<size_t>(width) * 4;
  // Each row is stored with the "up" filter (difference to the row above), which suits rendered
  // pictures with large even areas; zlib does the rest.
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<size_t>(y) * stride;
    // Each row starts with its filter number; the first has no row above it and is stored plain.
    raw.push_back(y == 0 ? 0 : 2);
    for (size_t i = 0; i < stride; ++i) {
      // Differences wrap modulo 256: 5 below 250 is stored as 11, and the reader gets 11 + 250 =
      // 261, which is 5 again.
      raw.push_back(y == 0 ? row[i] : static_cast<std::uint8_t>(row[i] - row[i - stride]));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return Fail(error, "compression failed");
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Fail(error, "cannot open " + path.string() + " for writing");
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Closing flushes the buffered bytes, so a failed last write still shows up in the check below.
  out.close();
  if (!out) return Fail(error, "cannot write " + path.string());
  return true;
}

std::optional<Texture> PngFile::Read(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot open " + path.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
    Fail(error, path.string() + " is not a PNG file");
    return std::nullopt;
  }
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> packed;
  size_t pos = 8;
  bool ended = false;
  while (pos + 12 <= file.size()) {
    const std::uint32_t len = GetU32(&file[pos]);
    // A length running past the end of the file leaves `ended` false, so the file is reported as
    // incomplete.
    if (pos + 12 + len > file.size()) break;
    const std::uint8_t* type = &file[pos + 4];
    const std::uint8_t* data = &file[pos + 8];
    uLong crc = crc32(0L, type, static_cast<uInt>(len + 4));
    if (crc != GetU32(data + len)) {
      Fail(error, path.string() + ": damaged chunk");
      return std::nullopt;
    }
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "IHDR" && len >= 13) {
      width = static_cast<int>(GetU32(data));
      height = static_cast<int>(GetU32(data + 4));
      const int depth = data[8], colorType = data[9], interlace = data[12];
      channels = colorType == 6 ? 4 : colorType == 2 ? 3 : colorType == 0 ? 1 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) {
        Fail(error, path.string() + ": only 8-bit grey, RGB or RGBA without interlace is read");
        return std::nullopt;
      }
    } else if (name == "IDAT") {
      // The compressed stream may be split across several chunks at any byte, so the pieces are
      // joined before unpacking.
      packed.insert(packed.end(), data, data + len);
    } else if (name == "IEND") {
      ended = true;
      break;
    }
    pos += 12 + len;
  }
  // Sizes of 2^31 and up became negative in the cast and are refused here, as is a file without a
  // header.
  if (!ended || width <= 0 || height <= 0 || packed.empty()) {
    Fail(error, path.string() + ": incomplete PNG");
    return std::nullopt;
  }
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
  // Every row carries one filter byte: 2 × 2 RGB pixels need (6 + 1) × 2 = 14 bytes, and the
  // unpacked size must match exactly.
  std::vector<std::uint8_t> raw((stride + 1) * static_cast<size_t>(height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    Fail(error, path.string() + ": damaged image data");
    return std::nullopt;
  }
  std::vector<std::uint8_t> pixels(stride * static_cast<size_t>(height));
  const size_t bpp = static_cast<size_t>(channels);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* src = &raw[y * (stride + 1) + 1];
    std::uint8_t* dst = &pixels[y * stride];
    const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // Filters build on bytes already decoded: the same channel to the left, above and above
      // left, each 0 outside the picture.
      int a = i >= bpp ? dst[i - bpp] : 0;
      int b = up ? up[i] : 0;
      int c = up && i >= bpp ? up[i - bpp] : 0;
      int v = src[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += Paeth(a, b, c); break;
        default:
          Fail(error, path.string() + ": unknown row filter");
          return std::nullopt;
      }
      dst[i] = static_cast<std::uint8_t>(v);
    }
  }
  Texture t;
  t.name = path.filename().string();
  t.width = width;
  t.height = height;
  t.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
    for (size_t ch = 0; ch < 4; ++ch) {
      std::uint8_t v = 255;
      // Grey is repeated in red, green and blue; a missing alpha becomes opaque.
      if (channels == 1) v = ch < 3 ? pixels[i] : 255;
      else if (ch < bpp) v = pixels[i * bpp + ch];
      t.rgba[i * 4 + ch] = v;
    }
  }
  t.version = 1;
  return t;
}

}  // namespace rx
