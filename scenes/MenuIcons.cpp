#include "scenes/MenuIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Icons.h"

namespace rx {
namespace {

// Shapes are signed distances in pixels (negative inside) in a 128 × 128 cell with y up; a pixel is
// covered by clamp(0.5 - d), which gives smooth edges with one sample per pixel.
constexpr int kCell = 128;
constexpr int kColumns = 4;
constexpr int kRows = 4;

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

float Circle(P p, P c, float r) { return Len(p - c) - r; }
float Box(P p, P c, float hx, float hy, float r = 0.0f) {
  P d{std::fabs(p.x - c.x) - hx + r, std::fabs(p.y - c.y) - hy + r};
  P outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Len(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
}
float Segment(P p, P a, P b, float w) {
  P pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - w * 0.5f;
}
float Polygon(P p, std::initializer_list<P> list) {
  std::vector<P> v(list);
  float d = Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    P e = v[j] - v[i], w = p - v[i];
    P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}
float Ring(P p, P c, float r, float w) { return std::fabs(Len(p - c) - r) - w * 0.5f; }
// The part of a ring between two angles (degrees, anticlockwise from +x), cut square.
float Arc(P p, P c, float r, float w, float fromDeg, float toDeg) {
  P d = p - c;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  float mid = (fromDeg + toDeg) * 0.5f, half = (toDeg - fromDeg) * 0.5f;
  float off = std::fabs(Mathf::DeltaAngle(mid, a)) - half;
  return std::max(Ring(p, c, r, w), off * kDeg2Rad * Len(d));
}
float Union(std::initializer_list<float> ds) { return *std::min_element(ds.begin(), ds.end()); }
float Cut(float a, float b) { return std::max(a, -b); }
P Turn(P p, float deg) {
  float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  P d = p - P{64, 64};
  return P{d.x * c - d.y * s, d.x * s + d.y * c} + P{64, 64};
}

struct IconDef {
  const char* name;
  std::function<float(P)> shape;
};

std::vector<IconDef> Definitions() {
  return {
      {"gear",
       [](P p) {
         float teeth = Circle(p, {64, 64}, 36);
         for (int i = 0; i < 8; ++i) teeth = std::min(teeth, Box(Turn(p, 45.0f * static_cast<float>(i)), {64, 100}, 10, 13, 3));
         return Cut(teeth, Circle(p, {64, 64}, 15));
       }},
      {"cart",
       [](P p) {
         return Union({Polygon(p, {{26, 96}, {114, 96}, {100, 52}, {38, 52}}), Segment(p, {8, 110}, {28, 98}, 10),
                       Circle(p, {48, 28}, 11), Circle(p, {92, 28}, 11)});
       }},
      {"gift",
       [](P p) {
         float box = Cut(Union({Box(p, {64, 46}, 40, 30, 3), Box(p, {64, 84}, 48, 11, 3)}), Box(p, {64, 60}, 7, 44));
         return Union({box, Ring(p, {48, 106}, 11, 7), Ring(p, {80, 106}, 11, 7)});
       }},
      {"trophy",
       [](P p) {
         float bowl = std::max(Circle(p, {64, 88}, 32), p.y - 106.0f);
         return Union({bowl, Arc(p, {32, 92}, 15, 8, 90, 270), Arc(p, {96, 92}, 15, 8, -90, 90), Box(p, {64, 48}, 7, 14),
                       Box(p, {64, 24}, 28, 8, 3)});
       }},
      {"podium",
       [](P p) { return Union({Box(p, {26, 38}, 19, 24, 3), Box(p, {64, 52}, 18, 38, 3), Box(p, {102, 30}, 19, 16, 3)}); }},
      {"share",
       [](P p) {
         return Union({Circle(p, {96, 100}, 16), Circle(p, {32, 64}, 16), Circle(p, {96, 28}, 16),
                       Segment(p, {32, 64}, {96, 100}, 9), Segment(p, {32, 64}, {96, 28}, 9)});
       }},
      {"power", [](P p) { return Union({Arc(p, {64, 58}, 38, 12, 125, 415), Segment(p, {64, 62}, {64, 112}, 12)}); }},
      {"infinity", [](P p) { return Union({Ring(p, {40, 64}, 22, 12), Ring(p, {88, 64}, 22, 12)}); }},
      {"flag", [](P p) { return Union({Box(p, {28, 64}, 6, 52, 3), Polygon(p, {{34, 114}, {110, 92}, {34, 68}})}); }},
      {"grid",
       [](P p) {
         return Union({Box(p, {40, 88}, 21, 21, 6), Box(p, {88, 88}, 21, 21, 6), Box(p, {40, 40}, 21, 21, 6),
                       Box(p, {88, 40}, 21, 21, 6)});
       }},
      {"user", [](P p) { return Union({Circle(p, {64, 88}, 24), std::max(Circle(p, {64, 22}, 44), 10.0f - p.y)}); }},
      {"thumb",
       [](P p) {
         return Union({Box(p, {26, 48}, 13, 30, 3),
                       Polygon(p, {{46, 18}, {100, 18}, {110, 64}, {76, 64}, {82, 100}, {66, 108}, {46, 66}}) - 2.0f});
       }},
      {"video",
       [](P p) { return Cut(Box(p, {64, 64}, 54, 38, 14), Polygon(p, {{52, 44}, {52, 84}, {86, 64}})); }},
      {"photo",
       [](P p) { return Union({Cut(Box(p, {64, 64}, 48, 48, 16), Box(p, {64, 64}, 38, 38, 9)), Ring(p, {64, 64}, 18, 10),
                               Circle(p, {90, 90}, 6)}); }},
      // The round plate of the menu's buttons, kept clear of the cell's edge so that a scaled-down
      // plate never picks up its neighbour's pixels.
      {"circle", [](P p) { return Circle(p, {64, 64}, 60); }},
      {"back",
       [](P p) { return Union({Segment(p, {30, 64}, {104, 64}, 16), Segment(p, {30, 64}, {64, 98}, 16),
                               Segment(p, {30, 64}, {64, 30}, 16)}); }},
  };
}

struct IconSheet {
  std::shared_ptr<Texture> texture = std::make_shared<Texture>();
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::vector<std::string> names;

  IconSheet() {
    const std::vector<IconDef> defs = Definitions();
    Texture& t = *texture;
    t.name = "MenuIcons";
    t.width = kCell * kColumns;
    t.height = kCell * kRows;
    t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    for (size_t i = 0; i < defs.size(); ++i) {
      const int cx = static_cast<int>(i % kColumns) * kCell;
      const int cy = static_cast<int>(i / kColumns) * kCell;
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
          P p{static_cast<float>(x) + 0.5f, static_cast<float>(kCell - 1 - y) + 0.5f};
          const float cover = std::clamp(0.5f - defs[i].shape(p), 0.0f, 1.0f);
          std::uint8_t* px =
              &t.rgba[(static_cast<size_t>(cy + y) * static_cast<size_t>(t.width) + static_cast<size_t>(cx + x)) * 4];
          px[0] = px[1] = px[2] = 255;
          px[3] = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
        }
      }
      auto s = std::make_shared<Sprite>();
      s->name = defs[i].name;
      s->texture = texture;
      const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
      s->uv = Vec4(static_cast<float>(cx) / w, static_cast<float>(cy) / h, static_cast<float>(cx + kCell) / w,
                   static_cast<float>(cy + kCell) / h);
      s->size = Vec2(kCell, kCell);
      names.push_back(s->name);
      sprites.emplace(s->name, s);
    }
    t.version = 1;
  }
};

const IconSheet& Sheet() {
  static const IconSheet sheet;
  return sheet;
}

}  // namespace

std::shared_ptr<Sprite> MenuIcons::Get(std::string_view name) {
  const IconSheet& sheet = Sheet();
  auto it = sheet.sprites.find(name);
  if (it != sheet.sprites.end()) return it->second;
  return Icons::Get(name);
}

const std::vector<std::string>& MenuIcons::Names() { return Sheet().names; }

}  // namespace rx
