#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/Icons.h"
#include "scenes/GameIcons.h"

namespace rx {
namespace {

// Share of the sprite's pixels that are mostly covered, and a digest of its alpha.
struct Coverage {
  float filled = 0.0f;
  std::vector<std::uint8_t> alpha;
};

Coverage Measure(const Sprite& s) {
  const Texture& t = *s.texture;
  const int x0 = static_cast<int>(s.uv.x * static_cast<float>(t.width) + 0.5f);
  const int y0 = static_cast<int>(s.uv.y * static_cast<float>(t.height) + 0.5f);
  const int x1 = static_cast<int>(s.uv.z * static_cast<float>(t.width) + 0.5f);
  const int y1 = static_cast<int>(s.uv.w * static_cast<float>(t.height) + 0.5f);
  Coverage c;
  int filled = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      std::uint8_t a = t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3];
      c.alpha.push_back(a);
      if (a > 128) ++filled;
    }
  }
  c.filled = static_cast<float>(filled) / static_cast<float>((x1 - x0) * (y1 - y0));
  return c;
}

// The game's icon set, registered as the program registers it at start.
class IconsTest : public ::testing::Test {
 protected:
  IconsTest() { RegisterGameIcons(); }
};

TEST_F(IconsTest, EveryControlHasADistinctIcon) {
  const char* names[] = {"arrow_left", "arrow_right", "arrow_up", "arrow_down", "horn",      "brake",
                         "camera",     "pause",       "light",    "reverse",    "doors_open", "doors_close",
                         "star",       "coin",        "lock",     "sound_on",   "sound_off", "play",
                         "home",       "retry",       "next",     "close"};
  std::set<std::uint64_t> seen;  // digests of the icons' alpha
  for (const char* name : names) {
    std::shared_ptr<Sprite> s = Icons::Get(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(s->texture, Icons::texture());
    EXPECT_EQ(s->size, Vec2(128, 128));
    Coverage c = Measure(*s);
    // A recognisable figure: neither a speck nor a filled square.
    EXPECT_GT(c.filled, 0.08f) << name;
    EXPECT_LT(c.filled, 0.75f) << name;
    // Nothing touches the cell's edge, so neighbours never bleed into each other when filtered.
    for (int i = 0; i < 128; ++i) {
      EXPECT_EQ(c.alpha[static_cast<size_t>(i)], 0) << name << " top row";
      EXPECT_EQ(c.alpha[static_cast<size_t>(127 * 128 + i)], 0) << name << " bottom row";
    }
    std::uint64_t digest = 1469598103934665603ull;  // FNV-1a
    for (std::uint8_t a : c.alpha) digest = (digest ^ a) * 1099511628211ull;
    EXPECT_TRUE(seen.insert(digest).second) << name << " looks like another icon";
  }
  EXPECT_EQ(Icons::Get("no_such_icon"), nullptr);
}

TEST_F(IconsTest, PanelSpritesFillTheirShape) {
  std::shared_ptr<Sprite> panel = Icons::Get("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->border, Vec4(32, 32, 32, 32));
  Coverage p = Measure(*panel);
  EXPECT_GT(p.filled, 0.9f);
  EXPECT_EQ(p.alpha.front(), 0);             // a rounded corner
  EXPECT_GT(p.alpha[64 * 128 + 0], 100);  // the straight edges reach the cell's border (stretched when sliced)
  EXPECT_EQ(p.alpha[64 * 128 + 1], 255);
  EXPECT_NEAR(Measure(*Icons::Get("circle")).filled, kPi / 4.0f * (124.0f / 128.0f) * (124.0f / 128.0f), 0.02f);
  EXPECT_EQ(Measure(*Icons::Get("white")).filled, 1.0f);
  EXPECT_EQ(Icons::Names().size(), 25u);
}

TEST(IconAtlasTest, RowsAreAddedAsIconsAreRegisteredAndARedrawReachesSpritesHandedOut) {
  IconAtlas atlas;
  auto disc = [](float r) { return IconDrawing{[r](IconPoint p) { return icon::Circle(p, {64, 64}, r); }}; };
  for (int i = 0; i < IconAtlas::kColumns; ++i) atlas.Register("icon" + std::to_string(i), disc(20.0f + i));
  // One icon counts how often it is drawn: a registration elsewhere leaves its pixels as they are.
  int drawnPixels = 0;
  atlas.Register("icon1", IconDrawing{[&drawnPixels](IconPoint p) {
                   ++drawnPixels;
                   return icon::Circle(p, {64, 64}, 30.0f);
                 }});
  std::shared_ptr<Texture> texture = atlas.texture();
  const int onePicture = drawnPixels;
  const Coverage second = Measure(*atlas.Get("icon1"));
  EXPECT_EQ(texture->width, IconAtlas::kColumns * kIconCellSize);
  EXPECT_EQ(texture->height, kIconCellSize);
  std::shared_ptr<Sprite> first = atlas.Get("icon0");
  ASSERT_NE(first, nullptr);
  const float small = Measure(*first).filled;
  const int version = texture->version;

  // A ninth icon opens a second row; a new drawing under an old name keeps the name's cell.
  atlas.Register("extra", IconDrawing{[](IconPoint p) { return icon::Box(p, {64, 64}, 50, 50); }, Vec4(8.0f), 16.0f});
  atlas.Register("icon0", disc(50.0f));
  EXPECT_EQ(atlas.names().size(), static_cast<size_t>(IconAtlas::kColumns + 1));
  EXPECT_EQ(atlas.names().front(), "icon0");
  std::shared_ptr<Sprite> extra = atlas.Get("extra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(atlas.texture(), texture);
  EXPECT_GT(texture->version, version) << "the backend must upload the redrawn pixels";
  EXPECT_EQ(texture->height, 2 * kIconCellSize);
  EXPECT_EQ(atlas.Get("icon0"), first);
  EXPECT_GT(Measure(*first).filled, small) << "a sprite handed out shows the new drawing";
  EXPECT_FLOAT_EQ(first->uv.w, 0.5f);  // the first row is now the top half of the texture
  EXPECT_EQ(extra->border, Vec4(8.0f));
  EXPECT_EQ(extra->size, Vec2(static_cast<float>(kIconCellSize - 32)));
  EXPECT_EQ(Measure(*extra).filled, 1.0f);  // the inset keeps the sprite inside the drawn square
  EXPECT_EQ(drawnPixels, onePicture) << "an icon registered once is drawn once";
  EXPECT_EQ(Measure(*atlas.Get("icon1")).alpha, second.alpha) << "and keeps its pixels as rows are added";
}

}  // namespace
}  // namespace rx
