/*
 * Writes images to a temporary directory and reads them back, expecting identical pixels, and
 * checks that damaged, missing or unwritable files fail with a message naming the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/render/PngFile.h"

namespace rx {
namespace {

class PngFileTest : public ::testing::Test {
 protected:
  // Process id and test name make the directory unique, so tests running at the same time don't
  // delete each other's files.
  PngFileTest() {
    dir = std::filesystem::temp_directory_path() /
          ("rx_png_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  ~PngFileTest() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(PngFileTest, PixelsSurviveARoundTrip) {
  const int w = 37, h = 21;  // odd sizes catch stride mistakes
  std::vector<std::uint8_t> px(static_cast<size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
      // Each channel follows its own pattern, so swapped channels or axes show up. x * 7 reaches
      // 252 and y * 12 reaches 240, both within a byte; x * y reaches 720 and needs the mask.
      p[0] = static_cast<std::uint8_t>(x * 7);
      p[1] = static_cast<std::uint8_t>(y * 12);
      p[2] = static_cast<std::uint8_t>((x * y) & 0xFF);
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  }
  std::string error;
  ASSERT_TRUE(PngFile::Write(dir / "a.png", w, h, px, &error)) << error;
  std::optional<Texture> back = PngFile::Read(dir / "a.png", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, w);
  EXPECT_EQ(back->height, h);
  EXPECT_EQ(back->rgba, px);
}

TEST_F(PngFileTest, DamagedAndMissingFilesAreRefusedWithAReason) {
  std::vector<std::uint8_t> px(16 * 16 * 4, 200);
  ASSERT_TRUE(PngFile::Write(dir / "b.png", 16, 16, px));
  {
    // Opening for both reading and writing keeps the contents; out alone would empty the file. The
    // block closes it, so the changed byte is on disk before Read.
    std::fstream f(dir / "b.png", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40);
    f.put('\x55');
  }
  std::string error;
  EXPECT_FALSE(PngFile::Read(dir / "b.png", &error));
  EXPECT_NE(error.find("b.png"), std::string::npos);
  EXPECT_FALSE(PngFile::Read(dir / "none.png", &error));
  EXPECT_FALSE(PngFile::Write(dir / "no" / "such" / "dir.png", 16, 16, px, &error));
  EXPECT_NE(error.find("dir.png"), std::string::npos);
}

}  // namespace
}  // namespace rx
