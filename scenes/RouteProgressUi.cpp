/*
 * Builds the route progress bar at the left of the HUD and the PointerHandler behind it. The route
 * is turned into a list of world points, which the handler receives with the end position, the
 * bar's travel and the markers. A race adds a second route, end point and marker for the
 * computer's train, derived from the player's line. Without a HUD the handler still gets its
 * routes and end points, but no markers.
 */
#include "scenes/RouteProgressUi.h"

#include <string>
#include <vector>

#include "effects/PointerHandler.h"
#include "platform/core/GameObject.h"
#include "platform/render/Icons.h"
#include "platform/ui/UiBuild.h"
#include "scenes/RaceLines.h"

namespace rx {
namespace {

// The bar: left edge, between the lights button and the level's name plate.
constexpr Vec2 kBarAt{34.0f, 100.0f};  // from the left middle of the screen
// Both the drawn height of the track and the travel given to the handler, so the markers' range
// matches the bar.
constexpr float kBarLength = 176.0f;
constexpr float kBarWidth = 10.0f;
constexpr float kMarker = 22.0f;
// Route sampling for measuring progress (units).
constexpr float kSampleStep = 4.0f;

const Vec4 kBar{0.05f, 0.07f, 0.11f, 0.68f};
const Vec4 kBarLine{1.0f, 1.0f, 1.0f, 0.55f};
const Vec4 kPlayer{0.26f, 0.86f, 0.42f, 1.0f};
const Vec4 kOpponent{0.95f, 0.3f, 0.22f, 1.0f};
const Vec4 kStopTick{1.0f, 0.66f, 0.12f, 1.0f};

// The end is added on its own, so the last point is exact whatever the length: a line of 10 gives
// 0, 4, 8 and 10. The strict comparison keeps the end from appearing twice when the length is a
// multiple of 4.
std::vector<Vec3> Samples(const LevelRoute& line) {
  std::vector<Vec3> points;
  for (float d = 0.0f; d < line.length(); d += kSampleStep) points.push_back(line.PoseAt(d).position);
  points.push_back(line.PoseAt(line.length()).position);
  return points;
}

// A marker: a dot on the bar at its foot, and an arrow pointing at it from one side.
Image* Marker(RectTransform* bar, const std::string& name, const Vec4& color, float side) {
  // Placed from the track's centre, so the foot is at -88 of a bar 176 long.
  Image* dot = MakeImage(bar, name, UiPlace::Centered({kMarker, kMarker}, {0.0f, -kBarLength * 0.5f}),
                         Icons::Get("circle"), color);
  dot->raycastTarget = false;
  // A child of the dot, so it moves along with it. Side -1 puts it on the left pointing right,
  // side 1 on the right pointing left, which keeps the two trains' arrows apart when they are
  // level.
  Image* arrow = MakeImage(dot, name + "Arrow", UiPlace::Centered({20, 20}, {side * 20.0f, 0.0f}),
                           Icons::Get(side < 0.0f ? "arrow_right" : "arrow_left"), color);
  arrow->raycastTarget = false;
  return dot;
}

GameObject* EndPoint(const std::string& name, const Vec3& at) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  return go;
}

}  // namespace

PointerHandler* BuildRouteProgress(GameObject* hud, const LevelDef& level, const LevelRoute& route) {
  auto* pointer = GameObject::Create("RouteProgress")->AddComponent<PointerHandler>();
  pointer->routePlayer = RoutePath(Samples(route));
  pointer->pointerToTravel = kBarLength;
  // A race ends at its finish, other levels at their last station, so a level without a race needs
  // at least one station. The sampled route covers the full line and may run on past this point.
  const float end = level.race ? level.race->finish : level.stations.back().at;
  pointer->finalPosition = EndPoint("RouteEnd", route.PoseAt(end).position)->transform();

  if (hud) {
    Image* bar = MakePanel(hud, "RouteProgressBar", UiPlace::At(UiAnchor::Left, kBarAt, {kBarWidth + 12.0f, kBarLength + 36.0f}),
                           kBar, 11.0f);
    bar->raycastTarget = false;
    // Markers, goal and tick are placed relative to this inner track, not the padded panel around
    // it, which is 12 wider and 36 taller.
    RectTransform* track = MakeElement(bar, "RouteProgressTrack", UiPlace::Centered({kBarWidth, kBarLength}));
    MakePanel(track, "RouteProgressLine", UiPlace::Fill(), kBarLine, 3.0f)->raycastTarget = false;
    Image* goal = MakeImage(track, "RouteProgressGoal", UiPlace::Centered({26, 26}, {0.0f, kBarLength * 0.5f + 6.0f}),
                            Icons::Get("race_flag"), Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    goal->raycastTarget = false;
    // Where the player's marker would come to rest under the brake (the driver aids move and show it).
    Image* tick = MakePanel(track, "RouteProgressStopTick", UiPlace::Centered({kMarker + 8.0f, 5.0f}, {0.0f, -kBarLength * 0.5f}),
                            kStopTick, 2.0f);
    tick->raycastTarget = false;
    tick->SetEnabled(false);
    if (level.race) pointer->_pointerOpponent = Marker(track, "PointerOpponent", kOpponent, 1.0f);
    pointer->_pointerPlayer = Marker(track, "PointerPlayer", kPlayer, -1.0f);
  }

  if (level.race) {
    // Derived from the same route and spacing as the computer's rails, so the measured line
    // matches the one its train runs on.
    const LevelRoute opponent(OpponentRoute(level.route, level.race->spacing));
    pointer->routeOpponent = RoutePath(Samples(opponent));
    // The finish is given as a distance along the player's line. The line beside it differs in
    // length through curves, so the distance is converted before a position is taken from it.
    const float across = AcrossOnOpponent(route, opponent, level.race->finish);
    pointer->finalPositionOpp = EndPoint("RouteEndOpp", opponent.PoseAt(across).position)->transform();
  }
  return pointer;
}

}  // namespace rx
