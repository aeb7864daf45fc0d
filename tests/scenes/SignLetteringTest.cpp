// The lettering of boards and signs: each glyph's lit pixels covered exactly once by its rectangles,
// read left to right from the face the sign shows, and the name boards sized to their names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/LevelMeshes.h"
#include "scenes/LevelTheme.h"
#include "scenes/Scenery.h"
#include "scenes/SignLettering.h"

namespace rx {
namespace {

// How many rectangles of `m` (lettering set at the origin, 7 units tall, so a pixel is one unit)
// cover the middle of each pixel, as rows of digits from the top; the text starts at x = -width / 2.
std::vector<std::string> Coverage(const Mesh& m, int columns) {
  std::vector<std::string> rows(7, std::string(static_cast<size_t>(columns), '0'));
  const float left = -static_cast<float>(columns) * 0.5f;
  for (size_t q = 0; q + 3 < m.vertices.size(); q += 4) {
    Vec3 lo(1e9f), hi(-1e9f);
    for (size_t k = q; k < q + 4; ++k) {
      lo = glm::min(lo, m.vertices[k].position);
      hi = glm::max(hi, m.vertices[k].position);
    }
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < columns; ++c) {
        const float x = left + static_cast<float>(c) + 0.5f, y = 3.5f - static_cast<float>(r) - 0.5f;
        if (x > lo.x && x < hi.x && y > lo.y && y < hi.y) ++rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      }
    }
  }
  return rows;
}

TEST(SignLetteringTest, EachLitPixelIsCoveredOnceAndTheTextReadsFromTheFront) {
  struct Case {
    std::string text;
    std::vector<std::string> picture;  // 1: lit, 0: dark; the gap column between glyphs included
  };
  const Case cases[] = {
      {"R", {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
      {"7", {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
      {"lo", {"10000001110", "10000010001", "10000010001", "10000010001", "10000010001", "10000010001", "11111001110"}},
      {"4'", {"00010000100", "00110000100", "01010001000", "10010000000", "11111000000", "00010000000", "00010000000"}},
      {"T T", {"11111000000011111", "00100000000000100", "00100000000000100", "00100000000000100", "00100000000000100",
               "00100000000000100", "00100000000000100"}},
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    AddLettering(b, Mat4(1.0f), c.text, 7.0f, Vec4(1.0f));
    MeshPtr m = b.Build("Lettering");
    const int columns = static_cast<int>(c.picture[0].size());
    EXPECT_FLOAT_EQ(LetteringWidth(c.text, 7.0f), static_cast<float>(columns)) << c.text;
    EXPECT_EQ(Coverage(*m, columns), c.picture) << c.text;
    for (const Vertex& v : m->vertices) {
      EXPECT_FLOAT_EQ(v.normal.z, -1.0f) << c.text << ": the lettering faces -Z, the side a sign shows";
    }
  }
}

TEST(SignLetteringTest, NameBoardsGrowWithTheNameUpToTheirLargestSize) {
  ThemeDef theme;
  auto width = [&](const std::string& name) {
    MeshBuilder b;
    AddNameBoard(b, Mat4(1.0f), name, theme);
    return b.Build("Board")->bounds().size().x;
  };
  const float shortName = width("Vesper"), longer = width("Grand Terminus"), longest = width("Desert Night Mail");
  EXPECT_GT(shortName, LetteringWidth("Vesper", 0.42f));
  EXPECT_GT(longer, shortName);
  EXPECT_LT(longest, 5.3f);
  EXPECT_GE(longest, longer);
  EXPECT_FALSE(HasGlyph('#'));
  EXPECT_TRUE(HasGlyph('q'));
}

// The approach board before a platform is a name board made larger and set on longer legs: its
// face and letters grow by the size, its legs still stand on its foot and hold the board's middle
// where asked.
TEST(SignLetteringTest, ALargerBoardGrowsItsFaceAndItsLegsReachDownToItsFoot) {
  ThemeDef theme;
  auto bounds = [&](float size, float middle) {
    MeshBuilder b;
    AddNameBoard(b, Mat4(1.0f), "Brookfield", theme, size, middle);
    return b.Build("Board")->bounds();
  };
  const Bounds platform = bounds(1.0f, 2.45f), approach = bounds(1.8f, 5.0f);
  EXPECT_NEAR(approach.size().x, platform.size().x * 1.8f, 1e-3f);
  EXPECT_NEAR(approach.min().y, 0.0f, 1e-3f);
  EXPECT_NEAR(platform.min().y, 0.0f, 1e-3f);
  EXPECT_NEAR(approach.max().y, 5.0f + 0.41f * 1.8f, 1e-3f);
}

}  // namespace
}  // namespace rx
