#pragma once
// PNG images of 8-bit RGBA pixels, row 0 at the top: screenshots out, test images back in.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/render/Texture.h"

namespace rx {

class PngFile {
 public:
  // Writes width × height RGBA pixels (row 0 at the top). False, with the reason in `error`, when
  // the file cannot be written.
  static bool Write(const std::filesystem::path& path, int width, int height, std::span<const std::uint8_t> rgba,
                    std::string* error = nullptr);
  // Reads an 8-bit, non-interlaced greyscale, RGB or RGBA PNG into RGBA pixels; nullopt, with the
  // reason in `error`, for anything else or a damaged file.
  static std::optional<Texture> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace rx
