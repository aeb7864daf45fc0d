/*
 * Builds a level's driver aids once and hands them to one DriverAids component. The component
 * first gets its data: limits, platform zones, the start of each route piece and a function giving
 * the track pose at a distance. Then the HUD rows, the stop marker and the ghost are created, and
 * pointers to them are stored on the component. Nothing here positions the marker or ghost or
 * fills in the texts, which start empty.
 */
#include "scenes/DriverAidsUi.h"

#include <algorithm>
#include <string>

#include "level/DriverAids.h"
#include "platform/render/Icons.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiBuild.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelRoute.h"
#include "scenes/LevelUi.h"
#include "scenes/TrainCatalog.h"
#include "scenes/TrainTemplates.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

const Vec4 kPanel{0.05f, 0.07f, 0.11f, 0.68f};
const Vec4 kOutline{0.0f, 0.0f, 0.0f, 0.75f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kLimitRed{0.86f, 0.12f, 0.1f, 1.0f};
const Vec4 kZoneGreen{0.3f, 0.9f, 0.45f, 1.0f};
const Vec4 kAmber{1.0f, 0.66f, 0.12f, 1.0f};
// The ghost: the train's own colours, faded and tinted towards a pale blue.
const Vec4 kGhostTint{0.75f, 0.9f, 1.0f, 0.36f};

Text* Line(UiParent parent, const std::string& name, const UiPlace& place, int size, Vec4 color) {
  Text* t = MakeText(parent, name, place, "", size, color, TextAlign::MiddleLeft);
  t->bold = true;
  t->outline = kOutline;
  return t;
}

// The marker's look: a band across both rails with a post at each end, `color` and glowing, so that
// it shows at night and in fog alike.
GameObject* MarkerLook(const std::string& name, Transform* parent, const Vec4& color) {
  // The band spans heights 0.02 to 0.10, the posts reach from 0 to 2.2, and each board, from 2.05
  // to 2.55, overlaps its post's top so that no gap shows.
  MeshBuilder b;
  b.Box(Vec3(0.0f, 0.06f, 0.0f), Vec3(3.8f, 0.08f, 0.9f), color);
  for (float side : {-2.2f, 2.2f}) {
    b.Box(Vec3(side, 1.1f, 0.0f), Vec3(0.2f, 2.2f, 0.2f), color);
    b.Box(Vec3(side, 2.3f, 0.0f), Vec3(0.7f, 0.5f, 0.12f), color);
    // At 0.14 deep against the board's 0.12, the white bar stands out 0.01 on both faces, so the
    // two surfaces do not flicker against each other.
    b.Box(Vec3(side, 2.3f, 0.0f), Vec3(0.5f, 0.12f, 0.14f), kWhite);
  }
  // The colours are given to the boxes, so the material stays white. Unlit keeps them at full
  // strength whatever the scene's lighting.
  MaterialPtr glow = MakeMaterial(kWhite, "StopMarker");
  glow->unlit = true;
  GameObject* go = MakeMeshObject(name, parent, b.Build(name), glow);
  if (auto* r = go->GetComponent<MeshRenderer>()) r->castShadows = false;
  return go;
}

GameObject* GhostCarObject(const std::string& name, Transform* parent, MeshPtr mesh, const MaterialPtr& material) {
  GameObject* go = MakeMeshObject(name, parent, std::move(mesh), material);
  if (auto* r = go->GetComponent<MeshRenderer>()) {
    r->castShadows = false;
    r->receiveShadows = false;
  }
  return go;
}

}  // namespace

DriverAids* BuildDriverAids(GameObject* hud, const LevelDef& level) {
  // This comes before anything is created, so a level without aids gets null and no stray objects.
  if (level.race || level.level <= 0 || GlobalVariables::isEndlessMode) return nullptr;
  const LevelRoute route(level.route);

  auto* aids = GameObject::Create("DriverAids")->AddComponent<DriverAids>();
  aids->levelNumber = level.level;
  for (const SpeedLimitDef& l : level.speedLimits) aids->ahead.limits.push_back({l.at, l.limit});
  // The limits are put in order of distance here, so the level file may list them in any order.
  std::sort(aids->ahead.limits.begin(), aids->ahead.limits.end(),
            [](const AheadInfo::Limit& a, const AheadInfo::Limit& b) { return a.at < b.at; });
  // Station 0 gets no zone, and a level with one station or none ends up with an empty list.
  for (size_t i = 1; i < level.stations.size(); ++i) {
    aids->ahead.zones.push_back({level.stations[i].PlatformStart(), level.stations[i].PlatformEnd()});
  }
  for (size_t i = 0; i < route.pieceCount(); ++i) aids->pieceStarts.push_back(route.pieceStart(i));
  // The route is captured by value because the function outlives this call; a reference to the
  // local would dangle.
  aids->routePose = [route](float d) { return route.PoseAt(d); };

  // HUD: the line under the speed read-out kept for the aids (kReadOutSlot): the next limit at its
  // left, the platform zone at its right; the ghost's gap under it, at the right.
  if (hud) {
    // Without a HUD this block is skipped and its pointers stay unset, but the marker and the
    // ghost are still built.
    Image* panel = MakePanel(hud, "AheadPanel", UiPlace::At(UiAnchor::TopRight, kReadOutSlotAt, kReadOutSlotSize), kPanel, 16.0f);
    panel->raycastTarget = false;
    // Two parts, each a sign and its figure, hidden while the figure has nothing to say; the limit's
    // figure is the longer ("100 in 2.3 km").
    const float split = kReadOutSlotSize.x * 0.56f;
    // The row's right inset is what lies beyond the split, and the station row's left inset is the
    // split itself, so they meet without overlapping. At a width of 200 the split is 112 and this
    // inset 88.
    RectTransform* limitRow = MakeElement(panel, "AheadLimitRow", UiPlace::Stretch(0, 0, kReadOutSlotSize.x - split, 0));
    Image* sign = MakeImage(limitRow, "AheadLimitSign", UiPlace::At(UiAnchor::Left, {8, 0}, {22, 22}),
                            Icons::Get("circle"), kLimitRed);
    sign->raycastTarget = false;
    // A white disc of 14 centred on the red one of 22 leaves a red ring 4 wide.
    MakeImage(sign, "AheadLimitFace", UiPlace::Centered({14, 14}), Icons::Get("circle"), kWhite)->raycastTarget = false;
    // The sign ends at 8 + 22 = 30, so the text starts at 34 to clear it.
    aids->limitText = Line(limitRow, "AheadLimitText", UiPlace::Stretch(34, 0, 2, 0), 16, kWhite);
    aids->limitRow = limitRow->gameObject();
    RectTransform* stationRow = MakeElement(panel, "AheadStationRow", UiPlace::Stretch(split, 0, 0, 0));
    Image* flag = MakeImage(stationRow, "AheadStationIcon", UiPlace::At(UiAnchor::Left, {2, 0}, {22, 22}),
                            Icons::Get("race_flag"), kZoneGreen);
    flag->raycastTarget = false;
    aids->stationText = Line(stationRow, "AheadStationText", UiPlace::Stretch(26, 0, 6, 0), 16, kZoneGreen);
    aids->stationRow = stationRow->gameObject();
    aids->aheadPanel = panel->gameObject();

    const Vec2 gapSize{150.0f, kReadOutSlotSize.y};
    const Vec2 gapAt{kReadOutSlotAt.x, kReadOutSlotAt.y - kReadOutSlotSize.y - 6.0f};
    Image* gap = MakePanel(hud, "GhostGapPanel", UiPlace::At(UiAnchor::TopRight, gapAt, gapSize), kPanel, 14.0f);
    gap->raycastTarget = false;
    aids->gapText = Line(gap, "GhostGapText", UiPlace::Stretch(12, 0, 6, 0), 16, kWhite);
    // The insets leave 150 - 12 - 6 = 132 units for the text, which is kept to one line.
    aids->gapText->wrap = false;
    aids->gapPanel = gap->gameObject();
  }

  // The marker across the track.
  GameObject* marker = GameObject::Create("StopMarker");
  aids->stopMarker = marker;
  // Both looks hang under the one marker, so moving the marker carries them together.
  aids->stopMarkerOutside = MarkerLook("StopMarkerOutside", marker->transform(), kAmber);
  aids->stopMarkerInside = MarkerLook("StopMarkerInside", marker->transform(), kZoneGreen);

  // The ghost of the chosen train: its bodies only.
  const TrainCatalog& trains = GameTrains();
  // A negative selection becomes 0 before the cast, which would otherwise turn it into a huge
  // index. A selection past the end of the catalogue gives no ghost.
  const size_t chosen = static_cast<size_t>(std::max(0, GlobalVariables::i_CurrentTrainSelected));
  if (chosen < trains.trains.size()) {
    const TrainTemplateDef& def = trains.trains[chosen];
    DisplayTrainMeshes meshes;
    GameObject* root = GameObject::Create("GhostTrain");
    aids->ghostTrain = root;
    aids->ghostAlpha = kGhostTint.a;
    auto car = [&](const std::string& name, MeshPtr mesh, float length) {
      // Each car has its own material, so its opacity can change without touching the other cars;
      // ghostAlpha keeps the starting value of 0.36.
      MaterialPtr look = MakeMaterial(kGhostTint, "GhostTrain");
      GameObject* go = GhostCarObject(name, root->transform(), std::move(mesh), look);
      aids->ghostCars.push_back({go->transform(), look, length * 0.5f});
    };
    // The engine goes in first and the coaches follow in order, each stored with half its length.
    // A train with no coaches has just the engine.
    car("GhostEngine", meshes.EngineBody(def), EngineLength(def.train));
    for (int c = 1; c <= def.train.coachCount; ++c) {
      car("GhostCoach" + std::to_string(c), meshes.CoachBody(def), CoachLength(def.train));
    }
  }
  return aids;
}

}  // namespace rx
