/*
 * Describes the menu symbols as functions that take a point and return its signed distance to a
 * shape, and hands them to the icon atlas under their names. Each table row pairs a name with its
 * function, and RegisterMenuIcons walks the table once. The smaller of two distances joins shapes,
 * the larger keeps only what they share, and Cut takes one shape out of another.
 */
#include "scenes/MenuIcons.h"

#include <algorithm>

#include "platform/render/IconShapes.h"
#include "platform/render/Icons.h"

namespace rx {
namespace {

using namespace icon;

// The shape is a plain function pointer, so the lambdas in the table must capture nothing.
struct MenuIcon {
  const char* name;
  float (*shape)(IconPoint);
};

// Here y points up and box sizes are half sizes: in "grid" a box at 40 with 21 covers 19 to 61,
// and its neighbour starts at 67. Arc angles are degrees anticlockwise from the right, so the 125
// to 415 of "power" leaves 55 to 125 open at the top for its upright stroke.
constexpr MenuIcon kIcons[] = {
    {"gear",
     [](IconPoint p) {
       float teeth = Circle(p, {64, 64}, 36);
       // Turning the point by 45 degrees a step repeats one tooth eight times. The tooth starts at
       // y 87, inside the disc whose top is at 100, so the two join without a gap.
       for (int i = 0; i < 8; ++i) teeth = std::min(teeth, Box(Rotate(p, 45.0f * static_cast<float>(i)), {64, 100}, 10, 13, 3));
       return Cut(teeth, Circle(p, {64, 64}, 15));
     }},
    {"cart",
     [](IconPoint p) {
       return Union({Polygon(p, {{26, 96}, {114, 96}, {100, 52}, {38, 52}}), Segment(p, {8, 110}, {28, 98}, 10),
                     Circle(p, {48, 28}, 11), Circle(p, {92, 28}, 11)});
     }},
    {"gift",
     [](IconPoint p) {
       float box = Cut(Union({Box(p, {64, 46}, 40, 30, 3), Box(p, {64, 84}, 48, 11, 3)}), Box(p, {64, 60}, 7, 44));
       return Union({box, Ring(p, {48, 106}, 11, 7), Ring(p, {80, 106}, 11, 7)});
     }},
    {"trophy",
     [](IconPoint p) {
       // The max slices the disc flat at y 106, below its top at 120, which gives the bowl its
       // rim.
       float bowl = std::max(Circle(p, {64, 88}, 32), p.y - 106.0f);
       return Union({bowl, Arc(p, {32, 92}, 15, 8, 90, 270), Arc(p, {96, 92}, 15, 8, -90, 90), Box(p, {64, 48}, 7, 14),
                     Box(p, {64, 24}, 28, 8, 3)});
     }},
    {"podium",
     [](IconPoint p) { return Union({Box(p, {26, 38}, 19, 24, 3), Box(p, {64, 52}, 18, 38, 3), Box(p, {102, 30}, 19, 16, 3)}); }},
    {"share",
     [](IconPoint p) {
       return Union({Circle(p, {96, 100}, 16), Circle(p, {32, 64}, 16), Circle(p, {96, 28}, 16),
                     Segment(p, {32, 64}, {96, 100}, 9), Segment(p, {32, 64}, {96, 28}, 9)});
     }},
    {"power", [](IconPoint p) { return Union({Arc(p, {64, 58}, 38, 12, 125, 415), Segment(p, {64, 62}, {64, 112}, 12)}); }},
    {"infinity", [](IconPoint p) { return Union({Ring(p, {40, 64}, 22, 12), Ring(p, {88, 64}, 22, 12)}); }},
    {"flag", [](IconPoint p) { return Union({Box(p, {28, 64}, 6, 52, 3), Polygon(p, {{34, 114}, {110, 92}, {34, 68}})}); }},
    {"grid",
     [](IconPoint p) {
       return Union({Box(p, {40, 88}, 21, 21, 6), Box(p, {88, 88}, 21, 21, 6), Box(p, {40, 40}, 21, 21, 6),
                     Box(p, {88, 40}, 21, 21, 6)});
     }},
    {"user", [](IconPoint p) { return Union({Circle(p, {64, 88}, 24), std::max(Circle(p, {64, 22}, 44), 10.0f - p.y)}); }},
    {"thumb",
     [](IconPoint p) {
       // Taking 2 off the distance grows the hand's outline by 2 units.
       return Union({Box(p, {26, 48}, 13, 30, 3),
                     Polygon(p, {{46, 18}, {100, 18}, {110, 64}, {76, 64}, {82, 100}, {66, 108}, {46, 66}}) - 2.0f});
     }},
    {"video", [](IconPoint p) { return Cut(Box(p, {64, 64}, 54, 38, 14), Polygon(p, {{52, 44}, {52, 84}, {86, 64}})); }},
    {"photo",
     [](IconPoint p) {
       return Union({Cut(Box(p, {64, 64}, 48, 48, 16), Box(p, {64, 64}, 38, 38, 9)), Ring(p, {64, 64}, 18, 10),
                     Circle(p, {90, 90}, 6)});
     }},
    {"back",
     [](IconPoint p) {
       return Union({Segment(p, {30, 64}, {104, 64}, 16), Segment(p, {30, 64}, {64, 98}, 16), Segment(p, {30, 64}, {64, 30}, 16)});
     }},
    {"forward",
     [](IconPoint p) {
       return Union({Segment(p, {98, 64}, {24, 64}, 16), Segment(p, {98, 64}, {64, 98}, 16), Segment(p, {98, 64}, {64, 30}, 16)});
     }},
    {"plate", [](IconPoint p) { return Circle(p, {64, 64}, 60); }},
};

}  // namespace

void RegisterMenuIcons() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const MenuIcon& i : kIcons) Icons::Register(i.name, IconDrawing{i.shape});
}

}  // namespace rx
