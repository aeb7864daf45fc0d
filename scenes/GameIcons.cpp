/*
 * Draws the game's icons as formulas rather than image files. Each table entry pairs a name with a
 * function that takes a point and returns a signed distance, negative inside the shape, on a
 * canvas centred on (64, 64) with y pointing up. Shapes are built by joining, cutting and
 * intersecting simple ones, and registration hands each function over with its border and inset.
 */
#include "scenes/GameIcons.h"

#include <algorithm>

#include "platform/render/IconShapes.h"
#include "platform/render/Icons.h"

namespace rx {
namespace {

using namespace icon;

// The other three arrows reuse this by rotating the sample point. Subtracting 1 from the distance
// grows the head by one unit and rounds its corners.
float ArrowRight(IconPoint p) {
  return Union({Box(p, {46, 64}, 30, 11, 4), Polygon(p, {{68, 100}, {114, 64}, {68, 28}}) - 1.0f});
}

float Speaker(IconPoint p) { return Union({Box(p, {28, 64}, 12, 16, 3), Polygon(p, {{36, 48}, {36, 80}, {66, 106}, {66, 22}})}); }

// The shape is a plain function pointer, so the lambdas in the table must stay captureless.
struct GameIcon {
  const char* name;
  float (*shape)(IconPoint);
  float border = 0.0f;  // on every side, for sliced drawing
  float inset = 0.0f;
};

// In the order they sit in the atlas.
constexpr GameIcon kIcons[] = {
    {"arrow_left", [](IconPoint p) { return ArrowRight(Rotate(p, 180)); }},
    {"arrow_right", [](IconPoint p) { return ArrowRight(p); }},
    {"arrow_up", [](IconPoint p) { return ArrowRight(Rotate(p, -90)); }},
    {"arrow_down", [](IconPoint p) { return ArrowRight(Rotate(p, 90)); }},
    {"horn",
     [](IconPoint p) {
       return Union({Box(p, {20, 64}, 8, 10, 3), Box(p, {38, 64}, 12, 7), Polygon(p, {{48, 57}, {48, 71}, {84, 104}, {84, 24}}),
                     Arc(p, {86, 64}, 18, 8, -42, 42), Arc(p, {86, 64}, 33, 8, -42, 42)});
     }},
    {"brake",
     [](IconPoint p) {
       return Union({Ring(p, {64, 64}, 34, 10), Box(p, {64, 72}, 5, 15, 4), Circle(p, {64, 44}, 6),
                     Arc(p, {64, 64}, 52, 8, 135, 225), Arc(p, {64, 64}, 52, 8, -45, 45)});
     }},
    {"camera",
     [](IconPoint p) {
       // The lens is a hole of radius 24 with a disc of radius 15 put back, leaving a 9-unit gap.
       float body = Union({Box(p, {64, 56}, 50, 34, 10), Box(p, {46, 94}, 16, 8, 4)});
       return Union({Cut(body, Circle(p, {64, 56}, 24)), Circle(p, {64, 56}, 15)});
     }},
    {"pause", [](IconPoint p) { return Union({Box(p, {44, 64}, 12, 40, 5), Box(p, {84, 64}, 12, 40, 5)}); }},
    {"light",
     [](IconPoint p) {
       // The maximum of two distances is their intersection: only the part of the disc left of x =
       // 60 remains.
       float lamp = std::max(Circle(p, {50, 64}, 34), p.x - 60.0f);
       return Union({lamp, Segment(p, {74, 92}, {114, 102}, 9), Segment(p, {74, 64}, {116, 64}, 9),
                     Segment(p, {74, 36}, {114, 26}, 9)});
     }},
    {"reverse",
     [](IconPoint p) {
       float top = Union({Box(p, {52, 84}, 34, 7, 3), Polygon(p, {{80, 102}, {112, 84}, {80, 66}})});
       float bottom = Union({Box(p, {76, 44}, 34, 7, 3), Polygon(p, {{48, 62}, {16, 44}, {48, 26}})});
       return Union({top, bottom});
     }},
    {"doors_open",
     [](IconPoint p) {
       return Union({Box(p, {20, 64}, 10, 48, 3), Box(p, {108, 64}, 10, 48, 3),
                     Polygon(p, {{36, 64}, {58, 84}, {58, 44}}), Polygon(p, {{92, 64}, {70, 84}, {70, 44}})});
     }},
    {"doors_close",
     [](IconPoint p) {
       // Each leaf has an arrow cut out of it pointing at the middle; the leaves end at x = 62 and
       // 66, so a 4-unit slit stays between them.
       float left = Cut(Box(p, {38, 64}, 24, 48, 3), Polygon(p, {{54, 64}, {34, 80}, {34, 48}}));
       float right = Cut(Box(p, {90, 64}, 24, 48, 3), Polygon(p, {{74, 64}, {94, 80}, {94, 48}}));
       return Union({left, right});
     }},
    {"star", [](IconPoint p) { return Star(p, {64, 60}, 58, 24); }},
    {"coin",
     [](IconPoint p) {
       float disc = Cut(Circle(p, {64, 64}, 56), Ring(p, {64, 64}, 45, 5));
       return Cut(disc, Star(p, {64, 62}, 26, 11));
     }},
    {"lock",
     [](IconPoint p) {
       // Only the ring above y = 78 is kept. The legs reach y = 80, overlapping it so no seam
       // shows, and their half-width of 5.5 matches the ring's thickness of 11. They end at y =
       // 60, inside the body, whose top is at 72.
       float shackle = Union({std::max(Ring(p, {64, 80}, 24, 11), 78.0f - p.y), Box(p, {40, 70}, 5.5f, 10),
                              Box(p, {88, 70}, 5.5f, 10)});
       float body = Cut(Box(p, {64, 42}, 40, 30, 8), Union({Circle(p, {64, 48}, 8), Box(p, {64, 36}, 4, 10, 2)}));
       return Union({shackle, body});
     }},
    {"sound_on",
     [](IconPoint p) {
       return Union({Speaker(p), Arc(p, {66, 64}, 22, 8, -45, 45), Arc(p, {66, 64}, 40, 8, -45, 45)});
     }},
    {"sound_off",
     [](IconPoint p) {
       return Union({Speaker(p), Segment(p, {80, 48}, {112, 80}, 10), Segment(p, {80, 80}, {112, 48}, 10)});
     }},
    {"play", [](IconPoint p) { return Polygon(p, {{44, 30}, {44, 98}, {102, 64}}) - 6.0f; }},
    {"home",
     [](IconPoint p) {
       float roof = Polygon(p, {{12, 62}, {64, 112}, {116, 62}}) - 2.0f;
       float body = Cut(Box(p, {64, 42}, 36, 28, 2), Box(p, {64, 30}, 9, 16, 2));
       return Union({roof, body, Box(p, {92, 96}, 7, 14)});
     }},
    {"retry",
     [](IconPoint p) {
       // The arc sweeps 300 degrees, from 100 round to 400 (that is, 40), and the arrowhead sits
       // in the gap at the ring's top, y = 60 + 38 = 98.
       return Union({Arc(p, {64, 60}, 38, 12, 100, 400), Polygon(p, {{88, 98}, {62, 118}, {62, 78}})});
     }},
    {"next",
     [](IconPoint p) { return Union({Polygon(p, {{24, 26}, {24, 102}, {84, 64}}) - 2.0f, Box(p, {96, 64}, 8, 38, 3)}); }},
    {"close", [](IconPoint p) { return Union({Segment(p, {30, 30}, {98, 98}, 18), Segment(p, {30, 98}, {98, 30}, 18)}); }},
    {"circle", [](IconPoint p) { return Circle(p, {64, 64}, 62); }},
    {"panel", [](IconPoint p) { return Box(p, {64, 64}, 63.5f, 63.5f, 28); }, 32.0f},  // sliced
    {"white", [](IconPoint p) { return Box(p, {64, 64}, 70, 70); }, 0.0f, 32.0f},  // shown by its middle
};

}  // namespace

void RegisterGameIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const GameIcon& i : kIcons) {
    // One border value serves all four sides. The panel's 32 exceeds its corner radius of 28, so
    // the stretched middle holds no curve.
    Icons::Register(i.name, IconDrawing{i.shape, Vec4(i.border), i.inset});
  }
}

}  // namespace rx
