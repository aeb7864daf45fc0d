#include <gtest/gtest.h>

#include <set>

#include "platform/render/Icons.h"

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

TEST(IconsTest, EveryControlHasADistinctIcon) {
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

TEST(IconsTest, PanelSpritesFillTheirShape) {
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

}  // namespace
}  // namespace rx
