#include "scenes/RaceIcons.h"

#include <algorithm>
#include <cmath>

#include "platform/render/IconShapes.h"
#include "platform/render/Icons.h"

namespace rx {
namespace {

using namespace icon;

// A locomotive facing right: long hood, cab at the back, a row of wheels under it.
float Locomotive(IconPoint p) {
  const float body = Union({Box(p, {58, 64}, 44, 16, 5), Box(p, {28, 86}, 14, 14, 3), Polygon(p, {{100, 48}, {100, 80}, {120, 56}})});
  const float window = Box(p, {28, 88}, 8, 6, 2);
  const float wheels = Union({Circle(p, {30, 38}, 10), Circle(p, {56, 38}, 10), Circle(p, {82, 38}, 10)});
  return Union({Cut(body, window), wheels, Box(p, {64, 26}, 56, 3)});
}

// A flag on a pole with a chequer of four squares.
float Flag(IconPoint p) {
  const float pole = Box(p, {24, 64}, 5, 56, 2);
  const float cloth = Box(p, {70, 88}, 42, 28, 2);
  const float holes = Union({Box(p, {49, 102}, 10, 7), Box(p, {91, 102}, 10, 7), Box(p, {70, 88}, 10, 7),
                             Box(p, {49, 74}, 10, 7), Box(p, {91, 74}, 10, 7)});
  return Union({pole, Cut(cloth, holes)});
}

}  // namespace

void RegisterRaceIcons() {
  Icons::Register("race_train", IconDrawing{Locomotive});
  Icons::Register("race_flag", IconDrawing{Flag});
}

}  // namespace rx
