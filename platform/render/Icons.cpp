#include "platform/render/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

namespace rx {
namespace {

// Icons are drawn as signed distances (pixels; negative inside) in a 128 × 128 cell with y up, and
// covered by clamp(0.5 - d): one sample per pixel gives smooth edges because the distance says how far
// the edge is from the pixel's centre.
constexpr int kCell = 128;
constexpr int kColumns = 8;
constexpr int kRows = 4;

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

using Shape = std::function<float(P)>;

float Circle(P p, P c, float r) { return Len(p - c) - r; }

// A box of half size (hx, hy) with corners rounded by r.
float Box(P p, P c, float hx, float hy, float r = 0.0f) {
  P d{std::fabs(p.x - c.x) - hx + r, std::fabs(p.y - c.y) - hy + r};
  P outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Len(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
}

// A line from a to b, `w` thick, with round ends.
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

// A ring of radius r and width w; with an angle range (degrees, counter-clockwise from +x) only
// that part of it, cut square.
float Ring(P p, P c, float r, float w) { return std::fabs(Len(p - c) - r) - w * 0.5f; }
float Arc(P p, P c, float r, float w, float fromDeg, float toDeg) {
  float ring = Ring(p, c, r, w);
  P d = p - c;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  float mid = (fromDeg + toDeg) * 0.5f, half = (toDeg - fromDeg) * 0.5f;
  float off = std::fabs(Mathf::DeltaAngle(mid, a)) - half;  // degrees outside the range
  float gap = off * kDeg2Rad * Len(d);                      // roughly pixels along the ring
  return std::max(ring, gap);
}

float Union(std::initializer_list<float> ds) { return *std::min_element(ds.begin(), ds.end()); }
float Cut(float a, float b) { return std::max(a, -b); }

P Rotate(P p, float deg) {
  float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  P d = p - P{64, 64};
  return P{d.x * c - d.y * s, d.x * s + d.y * c} + P{64, 64};
}

float ArrowRight(P p) {
  return Union({Box(p, {46, 64}, 30, 11, 4), Polygon(p, {{68, 100}, {114, 64}, {68, 28}}) - 1.0f});
}

float Speaker(P p) { return Union({Box(p, {28, 64}, 12, 16, 3), Polygon(p, {{36, 48}, {36, 80}, {66, 106}, {66, 22}})}); }

float StarShape(P p, P c, float outer, float inner) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    float a = (90.0f + 36.0f * static_cast<float>(i)) * kDeg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]});
}

struct IconDef {
  const char* name;
  Shape shape;
};

std::vector<IconDef> Definitions() {
  return {
      {"arrow_left", [](P p) { return ArrowRight(Rotate(p, 180)); }},
      {"arrow_right", [](P p) { return ArrowRight(p); }},
      {"arrow_up", [](P p) { return ArrowRight(Rotate(p, -90)); }},
      {"arrow_down", [](P p) { return ArrowRight(Rotate(p, 90)); }},
      {"horn",
       [](P p) {
         return Union({Box(p, {20, 64}, 8, 10, 3), Box(p, {38, 64}, 12, 7), Polygon(p, {{48, 57}, {48, 71}, {84, 104}, {84, 24}}),
                       Arc(p, {86, 64}, 18, 8, -42, 42), Arc(p, {86, 64}, 33, 8, -42, 42)});
       }},
      {"brake",
       [](P p) {
         return Union({Ring(p, {64, 64}, 34, 10), Box(p, {64, 72}, 5, 15, 4), Circle(p, {64, 44}, 6),
                       Arc(p, {64, 64}, 52, 8, 135, 225), Arc(p, {64, 64}, 52, 8, -45, 45)});
       }},
      {"camera",
       [](P p) {
         float body = Union({Box(p, {64, 56}, 50, 34, 10), Box(p, {46, 94}, 16, 8, 4)});
         return Union({Cut(body, Circle(p, {64, 56}, 24)), Circle(p, {64, 56}, 15)});
       }},
      {"pause", [](P p) { return Union({Box(p, {44, 64}, 12, 40, 5), Box(p, {84, 64}, 12, 40, 5)}); }},
      {"light",
       [](P p) {
         float lamp = std::max(Circle(p, {50, 64}, 34), p.x - 60.0f);
         return Union({lamp, Segment(p, {74, 92}, {114, 102}, 9), Segment(p, {74, 64}, {116, 64}, 9),
                       Segment(p, {74, 36}, {114, 26}, 9)});
       }},
      {"reverse",
       [](P p) {
         float top = Union({Box(p, {52, 84}, 34, 7, 3), Polygon(p, {{80, 102}, {112, 84}, {80, 66}})});
         float bottom = Union({Box(p, {76, 44}, 34, 7, 3), Polygon(p, {{48, 62}, {16, 44}, {48, 26}})});
         return Union({top, bottom});
       }},
      {"doors_open",
       [](P p) {
         return Union({Box(p, {20, 64}, 10, 48, 3), Box(p, {108, 64}, 10, 48, 3),
                       Polygon(p, {{36, 64}, {58, 84}, {58, 44}}), Polygon(p, {{92, 64}, {70, 84}, {70, 44}})});
       }},
      {"doors_close",
       [](P p) {
         float left = Cut(Box(p, {38, 64}, 24, 48, 3), Polygon(p, {{54, 64}, {34, 80}, {34, 48}}));
         float right = Cut(Box(p, {90, 64}, 24, 48, 3), Polygon(p, {{74, 64}, {94, 80}, {94, 48}}));
         return Union({left, right});
       }},
      {"star", [](P p) { return StarShape(p, {64, 60}, 58, 24); }},
      {"coin",
       [](P p) {
         float disc = Cut(Circle(p, {64, 64}, 56), Ring(p, {64, 64}, 45, 5));
         return Cut(disc, StarShape(p, {64, 62}, 26, 11));
       }},
      {"lock",
       [](P p) {
         float shackle = Union({std::max(Ring(p, {64, 80}, 24, 11), 78.0f - p.y), Box(p, {40, 70}, 5.5f, 10),
                                Box(p, {88, 70}, 5.5f, 10)});
         float body = Cut(Box(p, {64, 42}, 40, 30, 8), Union({Circle(p, {64, 48}, 8), Box(p, {64, 36}, 4, 10, 2)}));
         return Union({shackle, body});
       }},
      {"sound_on",
       [](P p) {
         return Union({Speaker(p), Arc(p, {66, 64}, 22, 8, -45, 45), Arc(p, {66, 64}, 40, 8, -45, 45)});
       }},
      {"sound_off",
       [](P p) {
         return Union({Speaker(p), Segment(p, {80, 48}, {112, 80}, 10), Segment(p, {80, 80}, {112, 48}, 10)});
       }},
      {"play", [](P p) { return Polygon(p, {{44, 30}, {44, 98}, {102, 64}}) - 6.0f; }},
      {"home",
       [](P p) {
         float roof = Polygon(p, {{12, 62}, {64, 112}, {116, 62}}) - 2.0f;
         float body = Cut(Box(p, {64, 42}, 36, 28, 2), Box(p, {64, 30}, 9, 16, 2));
         return Union({roof, body, Box(p, {92, 96}, 7, 14)});
       }},
      {"retry",
       [](P p) {
         return Union({Arc(p, {64, 60}, 38, 12, 100, 400), Polygon(p, {{88, 98}, {62, 118}, {62, 78}})});
       }},
      {"next",
       [](P p) { return Union({Polygon(p, {{24, 26}, {24, 102}, {84, 64}}) - 2.0f, Box(p, {96, 64}, 8, 38, 3)}); }},
      {"close", [](P p) { return Union({Segment(p, {30, 30}, {98, 98}, 18), Segment(p, {30, 98}, {98, 30}, 18)}); }},
      {"circle", [](P p) { return Circle(p, {64, 64}, 62); }},
      {"panel", [](P p) { return Box(p, {64, 64}, 63.5f, 63.5f, 28); }},
      {"white", [](P p) { return Box(p, {64, 64}, 70, 70); }},
  };
}

struct IconSet {
  std::shared_ptr<Texture> texture = std::make_shared<Texture>();
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
  std::vector<std::string> names;

  IconSet() {
    std::vector<IconDef> defs = Definitions();
    Texture& t = *texture;
    t.name = "Icons";
    t.width = kCell * kColumns;
    t.height = kCell * kRows;
    t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    for (size_t i = 0; i < defs.size(); ++i) {
      const int cx = static_cast<int>(i % kColumns) * kCell;
      const int cy = static_cast<int>(i / kColumns) * kCell;  // top row of the cell in the texture
      for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
          // Pixel centres, y up within the cell.
          P p{static_cast<float>(x) + 0.5f, static_cast<float>(kCell - 1 - y) + 0.5f};
          float cover = std::clamp(0.5f - defs[i].shape(p), 0.0f, 1.0f);
          std::uint8_t* px = &t.rgba[(static_cast<size_t>(cy + y) * static_cast<size_t>(t.width) +
                                      static_cast<size_t>(cx + x)) * 4];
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
      if (s->name == "panel") s->border = Vec4(32, 32, 32, 32);
      if (s->name == "white") {
        // The middle only, so that filtering never reaches the neighbouring cells.
        s->uv = Vec4((static_cast<float>(cx) + 32.0f) / w, (static_cast<float>(cy) + 32.0f) / h,
                     (static_cast<float>(cx + kCell) - 32.0f) / w, (static_cast<float>(cy + kCell) - 32.0f) / h);
        s->size = Vec2(64, 64);
      }
      names.push_back(s->name);
      sprites.emplace(s->name, s);
    }
    t.version = 1;
  }
};

const IconSet& Set() {
  static const IconSet set;
  return set;
}

}  // namespace

std::shared_ptr<Sprite> Icons::Get(std::string_view name) {
  const IconSet& s = Set();
  auto it = s.sprites.find(name);
  return it == s.sprites.end() ? nullptr : it->second;
}

const std::vector<std::string>& Icons::Names() { return Set().names; }

std::shared_ptr<Texture> Icons::texture() { return Set().texture; }

}  // namespace rx
