#include "scenes/RaceTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/SignalPalette.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailSegment.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/LevelMeshes.h"
#include "scenes/RaceLines.h"
#include "scenes/SignalHeads.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainSignalHandler.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx {
namespace {

constexpr float kGauge = 1.435f;
constexpr float kRailHeight = 0.16f;
constexpr float kSleeperSpacing = 0.72f;
constexpr float kSweepStep = 3.0f;
constexpr float kTrackChunk = 100.0f;
constexpr float kVolumeHeight = 10.0f;
constexpr float kGantryHeight = 7.4f;  // the beam, above the ground beside the track
// The signal heads hang from the beam; their centres, above the rail tops.
constexpr float kHeadHeight = 5.8f;

const Vec4 kSteel{0.3f, 0.3f, 0.32f, 1.0f};
const Vec4 kChequerWhite{0.95f, 0.95f, 0.95f, 1.0f};
const Vec4 kChequerBlack{0.06f, 0.06f, 0.07f, 1.0f};

struct Lines {
  const RaceLinesBuild& b;
  const RaceDef& race;
  RouteDef opponentDef;
  LevelRoute opponent;

  float Across(float d) const { return AcrossOnOpponent(b.route, opponent, d); }
  // The point halfway between the lines at `d` (on the player's line), and the way the route runs there.
  Vec3 Between(float d, float height = 0.0f) const {
    return (b.route.PointAt(d, 0.0f, height) + opponent.PointAt(Across(d), 0.0f, height)) * 0.5f;
  }
  Quat Flat(float d) const { return b.route.UprightAt(d); }
};

// Ballast, rails and sleepers along `line`, in chunks.
void LineMesh(const Lines& l, const LevelRoute& line, const std::string& name, float from, float to) {
  const ThemeDef& theme = l.b.theme;
  const Vec2 bed[] = {{-2.6f, -0.6f}, {-1.55f, -0.27f}, {1.55f, -0.27f}, {2.6f, -0.6f}};
  const float r = kGauge * 0.5f + 0.035f;
  const Vec2 railL[] = {{-r - 0.035f, -kRailHeight}, {-r - 0.035f, 0.0f}, {-r + 0.035f, 0.0f}, {-r + 0.035f, -kRailHeight}};
  const Vec2 railR[] = {{r - 0.035f, -kRailHeight}, {r - 0.035f, 0.0f}, {r + 0.035f, 0.0f}, {r + 0.035f, -kRailHeight}};
  int k = 0;
  for (float c0 = from; c0 < to; c0 += kTrackChunk, ++k) {
    const float c1 = std::min(to, c0 + kTrackChunk);
    MeshBuilder track;
    SweepProfile(track, line, c0, c1, kSweepStep, bed, theme.ballast);
    SweepProfile(track, line, c0, c1, kSweepStep, railL, theme.rail);
    SweepProfile(track, line, c0, c1, kSweepStep, railR, theme.rail);
    for (float d = c0 + kSleeperSpacing * 0.5f; d < c1; d += kSleeperSpacing) {
      const RailPose pose = line.PoseAt(d);
      track.Box(TRS(pose.position + pose.up * -0.23f, pose.rotation, Vec3(2.5f, 0.14f, 0.24f)), theme.sleeper);
    }
    MakeMeshObject(name + "_" + std::to_string(k), l.b.world, track.Build(name));
  }
}

// A rail collider far under the track, for a piece the switch turns on and off.
void AddRailCollider(GameObject* go) {
  auto* rail = go->AddComponent<BoxCollider>();
  rail->size = Vec3(0.5f, 0.1f, 0.5f);
  rail->center = Vec3(0.0f, -60.0f, 0.0f);
}

// A buffer stop at the end of `line`: its look, and with `solid` a collider tagged "Obstacle" that a
// train running into the dead end crashes against.
void EndOfLine(const Lines& l, const LevelRoute& line, const std::string& name, RailSegment* last, bool solid) {
  MeshBuilder stop;
  AddBufferStop(stop, TRS(line.PointAt(line.length() - 0.6f, 0.0f, -0.1f), line.UprightAt(line.length())));
  GameObject* look = MakeMeshObject(name, l.b.world, stop.Build("BufferStop"));
  if (!solid) return;
  look->tag = "Obstacle";
  const RailPose end = line.PoseAt(line.length());
  GameObject* box = GameObject::Create(name + "Collider", l.b.world);
  box->tag = "Obstacle";
  box->transform()->SetPositionAndRotation(end.position + end.forward * 1.0f, end.rotation);
  auto* collider = box->AddComponent<BoxCollider>();
  collider->size = Vec3(3.2f, 2.4f, 1.2f);
  collider->center = Vec3(0.0f, 1.4f, 0.0f);
  if (last) last->endStop = collider;
}

// The route piece that starts at a junction point, or the piece count.
size_t PieceAt(const LevelRoute& route, float at) {
  for (size_t i = 1; i < route.pieceCount(); ++i) {
    if (std::fabs(route.pieceStart(i) - at) < 0.5f) return i;
  }
  return route.pieceCount();
}

// The computer's line: rails piece by piece, a switch at every junction with the dead end closed by a
// solid buffer stop, the offer volume the computer takes its junctions at.
void BuildOpponentRails(const Lines& l) {
  const LevelDef& level = l.b.level;
  const LevelRoute& line = l.opponent;
  GameObject* rails = GameObject::Create("OpponentRails", l.b.world);
  RailSegment* prev = nullptr;
  int taken = 0;
  for (size_t i = 0; i < line.pieceCount(); ++i) {
    const JunctionDef* junction = nullptr;
    size_t index = 0;
    for (size_t j = 0; j < level.junctions.size(); ++j) {
      if (PieceAt(l.b.route, level.junctions[j].at) == i) {
        junction = &level.junctions[j];
        index = j;
      }
    }
    Transform* parent = rails->transform();
    Transform* other = nullptr;
    if (junction) {
      const std::string tag = std::to_string(index + 1);
      GameObject* sw = GameObject::Create("OpponentJunction_" + tag, l.b.world);
      // [0] the direction marker: a post by the track before the junction.
      MeshBuilder marker;
      const float at = line.pieceStart(i) - 100.0f;
      const Mat4 m = TRS(line.PointAt(at, 3.4f, -0.6f), line.UprightAt(at));
      marker.Box(m * TRS(Vec3(0.0f, 2.6f, 0.0f), QuatIdentity(), Vec3(0.2f, 5.2f, 0.2f)), kSteel);
      marker.Box(m * TRS(Vec3(0.0f, 5.4f, 0.0f), QuatIdentity(), Vec3(1.6f, 0.5f, 0.12f)), Vec4(0.95f, 0.85f, 0.15f, 1));
      MakeMeshObject("OpponentDirectionMarker_" + tag, sw->transform(), marker.Build("DirectionMarker"));
      Transform* straight = GameObject::Create("Straight", sw->transform())->transform();
      Transform* diverging = GameObject::Create("Diverging", sw->transform())->transform();
      auto* handler = sw->AddComponent<TrackChangeHandler>();
      handler->_CurrentTrack = straight;
      handler->_NewTrack = diverging;
      const bool divergingRoute = junction->route == JunctionWay::Diverging;
      parent = divergingRoute ? diverging : straight;
      other = divergingRoute ? straight : diverging;
      if (divergingRoute) {
        // The computer takes it at its offer volume, as far before the junction as the player's.
        ++taken;
        sw->name = "OpponentSwitch_" + std::to_string(taken);
        const float from = line.pieceStart(i) - kJunctionOfferLead;
        GameObject* offer = GameObject::Create("OpponentDirectionChangeEnable_" + std::to_string(taken), l.b.volumes);
        offer->transform()->SetPositionAndRotation(line.PointAt(from + 1.5f, 0.0f), line.UprightAt(from + 1.5f));
        auto* box = offer->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(4.0f, 4.0f, 3.0f);
        box->center = Vec3(0.0f, 1.6f, 0.0f);
        auto* props = offer->AddComponent<TriggerPropertiesForTrain>();
        props->mTriggerState = eTRIGGER_STATE::DirectionChangeEnable;
        props->mDirection = junction->side == PlatformSide::Left ? eDIRECTION_TO_CHANGE::Left : eDIRECTION_TO_CHANGE::Right;
      }
    }
    GameObject* go = GameObject::Create("OpponentRail_" + std::to_string(i + 1), parent);
    if (junction) AddRailCollider(go);
    auto* seg = go->AddComponent<RailSegment>();
    seg->curve = line.curve(i);
    if (prev) RailSegment::Connect(*prev, *seg);
    if (junction) {
      // The way not taken, from the same point, to a dead end.
      const std::string tag = std::to_string(index + 1);
      const LevelRoute branch(BranchLine(line, line.pieceStart(i), OpponentBranch(l.opponentDef, i, junction->branch)));
      RailSegment* last = prev;
      for (size_t k = 0; k < branch.pieceCount(); ++k) {
        GameObject* piece = GameObject::Create("OpponentBranch_" + tag + "_" + std::to_string(k + 1),
                                               k == 0 ? other : rails->transform());
        if (k == 0) AddRailCollider(piece);
        auto* bseg = piece->AddComponent<RailSegment>();
        bseg->curve = branch.curve(k);
        if (last) RailSegment::Connect(*last, *bseg);
        last = bseg;
      }
      LineMesh(l, branch, "OpponentBranchTrack_" + tag, 0.0f, branch.length());
      EndOfLine(l, branch, "OpponentBranchBufferStop_" + tag, last, true);
      const float d = l.b.route.pieceStart(i);
      l.b.keepClear.push_back({d - 20.0f, d + branch.length() + 30.0f, 0.0f, l.race.spacing + 30.0f});
    }
    prev = seg;
  }
  LineMesh(l, line, "OpponentTrack", 0.0f, line.length());
  EndOfLine(l, line, "OpponentBufferStop", prev, false);
}

// A box over both lines from `from` to `to` along the player's line.
BoxCollider* AcrossBoth(const Lines& l, GameObject* go, float from, float to, bool trigger) {
  const float mid = (from + to) * 0.5f;
  go->transform()->SetPositionAndRotation(l.Between(mid), l.Flat(mid));
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = trigger;
  box->size = Vec3(l.race.spacing + 8.0f, kVolumeHeight, std::max(1.0f, to - from));
  box->center = Vec3(0.0f, kVolumeHeight * 0.5f - 1.5f, 0.0f);
  return box;
}

// A gantry over both lines at `d`: a post outside each line and a beam across; returns the matrix of
// the beam's middle.
Mat4 Gantry(const Lines& l, MeshBuilder& m, float d) {
  const Mat4 at = TRS(l.Between(d, -0.6f), l.Flat(d));
  const float half = l.race.spacing * 0.5f + 3.6f;
  for (float x : {-half, half}) m.Box(at * TRS(Vec3(x, kGantryHeight * 0.5f, 0.0f), QuatIdentity(), Vec3(0.35f, kGantryHeight, 0.35f)), kSteel);
  m.Box(at * TRS(Vec3(0.0f, kGantryHeight, 0.0f), QuatIdentity(), Vec3(half * 2.0f + 0.6f, 0.4f, 0.4f)), kSteel);
  return at;
}

// One signal head's bar of `aspect` over each line under one object `name`, at the heads' centres.
GameObject* LampPair(const Lines& l, const std::string& name, float d, e_TRAIN_SIGNAL aspect, const MaterialPtr& material,
                     float size) {
  GameObject* pair = GameObject::Create(name, l.b.world);
  const Vec3 lines[] = {l.b.route.PointAt(d, 0.0f, kHeadHeight), l.opponent.PointAt(l.Across(d), 0.0f, kHeadHeight)};
  const Quat facing = l.b.route.UprightAt(d);
  for (int k = 0; k < 2; ++k) {
    SignalAspectLamps(name + (k == 0 ? "_Player" : "_Opponent"), pair->transform(), lines[k] + facing * Vec3(0.0f, 0.0f, 0.1f),
                      facing, aspect, material, size);
  }
  return pair;
}

void BuildRaceSignals(const Lines& l) {
  for (size_t i = 0; i < l.race.signals.size(); ++i) {
    const RaceSignalDef& s = l.race.signals[i];
    const std::string tag = std::to_string(i + 1);
    MeshBuilder gantry;
    const Mat4 beam = Gantry(l, gantry, s.at);
    // A position-light head over each line, facing the trains, hung from the beam.
    const float headInBeam = kHeadHeight + 0.6f;  // the beam's frame starts 0.6 below the rail tops
    for (float x : {-l.race.spacing * 0.5f, l.race.spacing * 0.5f}) {
      gantry.Box(beam * TRS(Vec3(x, 0.5f * (kGantryHeight + headInBeam), 0.1f), QuatIdentity(),
                            Vec3(0.14f, kGantryHeight - headInBeam, 0.14f)), kSteel);
      AddSignalHeadPlate(gantry, beam * TRS(Vec3(x, headInBeam, 0.1f)));
    }
    MakeMeshObject("RaceSignalGantry_" + tag, l.b.world, gantry.Build("RaceSignalGantry"));

    const SignalPalette& palette = SignalPalette::Current();
    const Vec4& stop = palette.Lamp(e_TRAIN_SIGNAL::Red);
    const Vec4& go = palette.Lamp(e_TRAIN_SIGNAL::Green);
    GameObject* red = LampPair(l, "RaceSignalRed_" + tag, s.at, e_TRAIN_SIGNAL::Red, SignalLampMaterial(stop, 1.0f),
                               SignalHeadLook::kLampSize);
    GameObject* green = LampPair(l, "RaceSignalGreen_" + tag, s.at, e_TRAIN_SIGNAL::Green, SignalLampMaterial(go, 1.0f),
                                 SignalHeadLook::kLampSize);
    GameObject* redFx = LampPair(l, "RaceSignalRedEffect_" + tag, s.at, e_TRAIN_SIGNAL::Red,
                                 SignalLampMaterial(stop, 0.35f), SignalHeadLook::kGlowSize);
    GameObject* greenFx = LampPair(l, "RaceSignalGreenEffect_" + tag, s.at, e_TRAIN_SIGNAL::Green,
                                   SignalLampMaterial(go, 0.35f), SignalHeadLook::kGlowSize);
    // Green until the first train reaches the alert.
    red->SetActive(false);
    redFx->SetActive(false);
    greenFx->SetActive(false);

    GameObject* alert = GameObject::Create("RaceSignal_" + tag, l.b.volumes);
    BoxCollider* alertBox = AcrossBoth(l, alert, s.at - s.alertLead, s.at - s.alertLead + 4.0f, true);
    alert->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::TrainSignalAlertMP;
    GameObject* exit = GameObject::Create("RaceSignalExit_" + tag, l.b.volumes);
    BoxCollider* exitBox = AcrossBoth(l, exit, s.at, s.at + 4.0f, true);
    exit->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::TrainSignalAlertExitMP;
    auto* handler = alert->AddComponent<TrainSignalHandler>();
    handler->mCurrentSignal = e_TRAIN_SIGNAL::Green;
    handler->SignalEffect = {redFx, greenFx};
    handler->mg_signalRed = red;
    handler->mg_signalGreen = green;
    handler->_trainAlertEntryCollider = alertBox;
    handler->_trainAlertExitCollider = exitBox;
    handler->multiplayerSignalTime = s.redTime;
  }
}

void BuildFinish(const Lines& l) {
  const float at = l.race.finish;
  MeshBuilder m;
  const Mat4 beam = Gantry(l, m, at);
  // A chequered banner under the beam, and a chequered line across both tracks on the ground.
  const float width = l.race.spacing + 7.2f;
  const int squares = static_cast<int>(width / 1.2f);
  for (int row = 0; row < 2; ++row) {
    for (int k = 0; k < squares; ++k) {
      const float x = -width * 0.5f + (static_cast<float>(k) + 0.5f) * width / static_cast<float>(squares);
      const Vec4 c = (k + row) % 2 == 0 ? kChequerWhite : kChequerBlack;
      m.Box(beam * TRS(Vec3(x, kGantryHeight - 0.6f - 0.6f * static_cast<float>(row), 0.0f), QuatIdentity(),
                       Vec3(width / static_cast<float>(squares), 0.6f, 0.08f)),
            c);
      m.Box(beam * TRS(Vec3(x, 0.47f, -0.4f + 0.8f * static_cast<float>(row)), QuatIdentity(),
                       Vec3(width / static_cast<float>(squares), 0.03f, 0.8f)),
            c);
    }
  }
  MakeMeshObject("FinishGantry", l.b.world, m.Build("FinishGantry"));

  // The finish itself: solid across both lines, just beyond the line on the ground.
  GameObject* finish = GameObject::Create("Finish", l.b.world);
  finish->tag = "RaceWin";
  AcrossBoth(l, finish, at + 0.2f, at + 1.2f, false);

  GameObject* mine = GameObject::Create("FinishPoint", l.b.world);
  mine->transform()->SetPosition(l.b.route.PoseAt(at).position);
  GameObject* theirs = GameObject::Create("FinishPointOpp", l.b.world);
  theirs->transform()->SetPosition(l.opponent.PoseAt(l.Across(at)).position);
}

}  // namespace

void BuildRaceLines(const RaceLinesBuild& b) {
  const RaceDef& race = *b.level.race;
  const RouteDef opponent = OpponentRoute(b.level.route, race.spacing);
  Lines l{b, race, opponent, LevelRoute(opponent)};
  BuildOpponentRails(l);
  BuildRaceSignals(l);
  BuildFinish(l);

  const RailPose start = l.opponent.PoseAt(l.Across(race.opponentStart));
  GameObject* opponentStart = GameObject::Create("OpponentStart", b.world);
  opponentStart->transform()->SetPositionAndRotation(start.position, start.rotation);

  // No scenery on the computer's line, nor where its trees would brush the trains.
  b.keepClear.push_back({-60.0f, b.route.length() + 60.0f, 0.0f, race.spacing + 8.0f});
}

}  // namespace rx
