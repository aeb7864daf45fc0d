#include "scenes/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "camera/TrainStaticCamera.h"
#include "level/AudioCoach.h"
#include "level/GamePlayManager.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "level/SignalPalette.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/RailSegment.h"
#include "platform/render/Camera.h"
#include "platform/render/Icons.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelEffects.h"
#include "scenes/LevelLightMap.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelRoute.h"
#include "scenes/LevelUi.h"
#include "scenes/PassengerTemplate.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceTrack.h"
#include "scenes/RouteProgressUi.h"
#include "scenes/Scenery.h"
#include "scenes/SceneryStreamer.h"
#include "scenes/SignalHeads.h"
#include "scenes/SoundControllerTemplate.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "level/InstructionTriggerScript.h"
#include "train/AITrainSignalHandler.h"
#include "train/AIWayPointMovement.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CatchTrainHandler.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalHandler.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrainManager.h"
#include "train/TrainStationTransform.h"
#include "train/TriggerPropertiesForTrain.h"


namespace rx {

namespace {

constexpr float kTrackChunk = 100.0f;  // route length per track mesh
constexpr float kSweepStep = 3.0f;     // sampling of swept meshes along the route
constexpr float kSleeperSpacing = 0.72f;
constexpr float kGauge = 1.435f;
constexpr float kRailHeight = 0.16f;
constexpr float kPlatformEdge = 1.95f;   // from the track's centre line
constexpr float kPlatformWidth = 6.3f;
constexpr float kVolumeHeight = 10.0f;
constexpr float kStartNoseMargin = 8.0f;  // the train's nose stands this far short of the start platform's end
constexpr float kLongestEngineHalf = 11.0f;
constexpr float kSideVolumeLead = 60.0f;  // the station-side volume lies this far before the platform
constexpr float kCarStartLead = 200.0f;   // the crossing's cars set off when the train is this far away
constexpr float kCarDriveOff = 200.0f;    // how far down the road the cars drive away from the track
constexpr float kCrowdStartLead = 140.0f; // the last platform's walkers set off this far before it
// A footpath's walkers set off when the train is this far away: crossing takes them under 10 s, in
// which even a train at the highest limit covers less than this.
constexpr float kFootpathStartLead = 420.0f;
constexpr float kFootpathReach = 60.0f;   // how far the path runs out to each side
constexpr float kCameraClearance = 25.0f; // no scenery this near a fixed camera's lens
// A signal stands on the right, its post this far from the centre line, clear of the widest train by
// more than 2 m; the head's centre this high above the rail tops, a little over the driver's eye,
// so the chase view's camera passes well over it wherever the player turns it.
constexpr float kSignalLateral = 3.8f;
// A station's approach board: this far before the platform (behind the station view's camera), its
// middle this far off the centre line and this high above the rail tops, this many times the size
// of a platform's name board (letters about 0.75 tall).
constexpr float kApproachBoardLead = 22.0f;
constexpr float kApproachBoardLateral = 8.2f;
constexpr float kApproachBoardHeight = 3.4f;
constexpr float kApproachBoardSize = 1.8f;
constexpr float kSignalHeadHeight = 4.4f;
constexpr float kComputerTrainLength = 54.0f;  // the computer train from nose to tail, at most

const Vec4 kYellowLine{0.98f, 0.82f, 0.12f, 1.0f};
const Vec4 kCoping{0.88f, 0.87f, 0.84f, 1.0f};
const Vec4 kAsphalt{0.24f, 0.24f, 0.26f, 1.0f};
const Vec4 kPlanks{0.36f, 0.3f, 0.24f, 1.0f};
const Vec4 kStone{0.46f, 0.43f, 0.4f, 1.0f};
const Vec4 kTunnelInside{0.3f, 0.28f, 0.26f, 1.0f};
const Vec4 kTunnelLamp{1.0f, 0.86f, 0.55f, 1.0f};
constexpr float kTunnelLampSpacing = 18.0f;


float SideSign(PlatformSide side) { return side == PlatformSide::Left ? -1.0f : 1.0f; }

// What the builder carries between its parts.
struct Build {
  const LevelDef& level;
  const ThemeDef& theme;
  const TrainCatalog& trains;
  LevelRoute route;
  std::vector<KeepClear> keepClear;
  Transform* world = nullptr;
  Transform* volumes = nullptr;
  SceneryRng rng;
  std::vector<TrackInfo> switches;  // the junctions the route takes the diverging way at, in order
  std::vector<KeepClearSpot> cameraSpots;  // fixed cameras' lenses, kept clear of scenery
  LevelWorld parts;  // what the track world is made of, for the builders that need it
  // Where the meshes along the line go to be built as they come into sight; null: built now.
  SceneryStreamer* later = nullptr;
};

// ---- Trigger volumes ----

// The widest sideways gap between the straight line from `from` to `to` and the track between them,
// so that a box laid along a curve still covers the rails.
float Sagitta(const LevelRoute& route, float from, float to) {
  Vec3 a = route.PoseAt(from).position;
  Vec3 b = route.PoseAt(to).position;
  Vec3 dir = b - a;
  dir.y = 0.0f;
  float len = glm::length(dir);
  if (len < 1e-3f) return 0.0f;
  dir /= len;
  float worst = 0.0f;
  for (float d = from; d <= to; d += 4.0f) {
    Vec3 p = route.PoseAt(d).position - a;
    p.y = 0.0f;
    worst = std::max(worst, glm::length(p - dir * glm::dot(p, dir)));
  }
  return worst;
}

// A trigger box over the track from `from` to `to`.
GameObject* VolumeBox(Build& b, const std::string& name, float from, float to) {
  to = std::max(to, from + 1.0f);
  GameObject* go = GameObject::Create(name, b.volumes);
  float mid = (from + to) * 0.5f;
  RailPose pose = b.route.PoseAt(mid);
  Vec3 a = b.route.PoseAt(from).position;
  Vec3 e = b.route.PoseAt(to).position;
  Vec3 centre = (a + e) * 0.5f;
  Vec3 along = e - a;
  go->transform()->SetPosition(Vec3(centre.x, pose.position.y, centre.z));
  go->transform()->SetRotation(glm::length(along) > 1e-3f ? LookRotation(glm::normalize(Vec3(along.x, 0.0f, along.z)))
                                                          : b.route.UprightAt(mid));
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  float climb = std::fabs(e.y - a.y);
  box->size = Vec3(8.0f + 2.0f * Sagitta(b.route, from, to), kVolumeHeight + climb, glm::length(along));
  box->center = Vec3(0.0f, kVolumeHeight * 0.5f - 1.5f, 0.0f);
  return go;
}

// The first place along the route clear of the train as it stands at the start: a volume there is met
// only once the train drives off.
float AheadOfTheTrain(const LevelDef& level) {
  return level.stations.front().PlatformEnd() - kStartNoseMargin + 6.0f;
}

// A trigger box over the track from `from` to `to`, carrying the kind's data.
TriggerPropertiesForTrain* Volume(Build& b, const std::string& name, float from, float to, eTRIGGER_STATE kind) {
  auto* props = VolumeBox(b, name, from, to)->AddComponent<TriggerPropertiesForTrain>();
  props->mTriggerState = kind;
  return props;
}

// A short trigger box centred on the track at engine height (offer volumes become spheres there).
TriggerPropertiesForTrain* CentreVolume(Build& b, const std::string& name, float from, float to, eTRIGGER_STATE kind) {
  GameObject* go = GameObject::Create(name, b.volumes);
  float mid = (from + to) * 0.5f;
  go->transform()->SetPositionAndRotation(b.route.PointAt(mid, 0.0f), b.route.UprightAt(mid));
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = Vec3(4.0f, 4.0f, std::max(1.0f, to - from));
  box->center = Vec3(0.0f, 1.6f, 0.0f);
  auto* props = go->AddComponent<TriggerPropertiesForTrain>();
  props->mTriggerState = kind;
  return props;
}

// A tutorial volume: a trigger box over the track with the lesson, and no train volume data.
void InstructionVolume(Build& b, const std::string& name, float at, e_INSTRUCTION_TRIGGER lesson) {
  VolumeBox(b, name, at, at + 4.0f)->AddComponent<InstructionTriggerScript>()->mTriggerState = lesson;
}

// An empty object whose pose is a view: at `from`, looking at `at`.
GameObject* Viewpoint(const std::string& name, Transform* parent, const Vec3& from, const Vec3& at) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(from);
  Vec3 dir = at - from;
  go->transform()->SetRotation(glm::length(dir) > 1e-3f ? LookRotation(glm::normalize(dir)) : QuatIdentity());
  return go;
}

void SetLayer(GameObject* go, int layer) {
  go->layer = layer;
  for (Transform* child : go->transform()->children()) SetLayer(child->gameObject(), layer);
}

Mat4 Upright(const LevelRoute& route, float d, float lateral, float height, float yaw = 0.0f) {
  return TRS(route.PointAt(d, lateral, height), route.UprightAt(d) * AngleAxis(yaw, Vectors::up));
}

// ---- Look and light ----

void BuildSky(const ThemeDef& t) {
  RenderSettings& rs = RenderSettings::Current();
  auto sky = std::make_shared<SkyMaterial>();
  sky->name = "Sky_" + t.name;
  sky->zenithColor = t.skyZenith;
  sky->horizonColor = t.skyHorizon;
  sky->groundColor = t.skyGround;
  sky->exponent = t.skyExponent;
  rs.skybox = sky;
  rs.fog = true;
  rs.fogColor = t.fogColor;
  rs.fogStartDistance = t.fogStart;
  rs.fogEndDistance = t.fogEnd;
  rs.ambientSkyColor = t.ambientSky;
  rs.ambientGroundColor = t.ambientGround;
  rs.ambientIntensity = t.ambientIntensity;

  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(FromEuler(Vec3(t.sunPitch, t.sunYaw, 0.0f)));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = t.sunColor;
  light->intensity = t.sunIntensity;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.7f;
}

CameraSmoothFollowWithRotation* BuildCamera(const Vec3& at, const Vec3& lookAt) {
  GameObject* go = Viewpoint("Main Camera", nullptr, at, lookAt);
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = 55.0f;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 1600.0f;
  auto* follow = go->AddComponent<CameraSmoothFollowWithRotation>();
  // The train manager enables it once the train stands at the start platform.
  follow->SetEnabled(false);

  // Weather follows the camera; the level controller switches it off at the start.
  for (auto [name, kind] : {std::pair{"Snow", ParticleKind::Snow}, std::pair{"Rain_Drop", ParticleKind::Rain}}) {
    GameObject* fx = GameObject::Create(name, go->transform());
    fx->transform()->SetLocalPosition(Vec3(0.0f, 14.0f, 14.0f));
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->ApplyPreset(kind);
    ps->shapeSize = Vec3(50.0f, 1.0f, 50.0f);
    ps->maxParticles = kind == ParticleKind::Rain ? 1400 : 1000;
    ps->emissionRate = kind == ParticleKind::Rain ? 700.0f : 260.0f;
  }
  return follow;
}

// ---- Track ----

// A rail collider for a piece that starts at a junction: the switch turns it on and off. It lies far
// under the track, out of everything's way.
void AddRailCollider(GameObject* go) {
  auto* rail = go->AddComponent<BoxCollider>();
  rail->size = Vec3(0.5f, 0.1f, 0.5f);
  rail->center = Vec3(0.0f, -60.0f, 0.0f);
}

// The box round the stretch of `line` from `from` to `to`, `pad` units wider all round (samples 10
// units apart: a chord of a curve strays from it by a few centimetres at most).
Bounds LineBox(const LevelRoute& line, float from, float to, float pad) {
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (float d = from;; d = std::min(to, d + 10.0f)) {
    const Vec3 p = line.PoseAt(d).position;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    if (d >= to) break;
  }
  return Bounds::FromMinMax(lo - Vec3(pad), hi + Vec3(pad));
}

// About how many vertices the sleepers of a stretch `length` long hold (the most of a track mesh).
size_t SleeperVertices(float length) {
  return static_cast<size_t>(length / kSleeperSpacing + 1.0f) * UnitBox().vertices.size();
}

// Ballast, rails and sleepers along a line that is not the route (a junction's branch, another line).
void TrackMesh(Build& b, const LevelRoute& line, const std::string& name, Transform* parent) {
  const float r = kGauge * 0.5f + 0.035f;
  const std::vector<Vec2> bed = {{-2.6f, -0.6f}, {-1.55f, -0.27f}, {1.55f, -0.27f}, {2.6f, -0.6f}};
  const std::vector<Vec2> railL = {{-r - 0.035f, -kRailHeight}, {-r - 0.035f, 0.0f}, {-r + 0.035f, 0.0f}, {-r + 0.035f, -kRailHeight}};
  const std::vector<Vec2> railR = {{r - 0.035f, -kRailHeight}, {r - 0.035f, 0.0f}, {r + 0.035f, 0.0f}, {r + 0.035f, -kRailHeight}};
  // The ballast, each rail and the sleepers in turn: streamed, a line is a long piece, and each of
  // them is a step of its own.
  auto shared = std::make_shared<const LevelRoute>(line);
  std::vector<std::function<void(MeshBuilder&)>> place;
  for (const auto& [profile, colour] :
       {std::pair{bed, b.theme.ballast}, std::pair{railL, b.theme.rail}, std::pair{railR, b.theme.rail}}) {
    place.push_back([shared, profile, colour](MeshBuilder& track) {
      SweepProfile(track, *shared, 0.0f, shared->length(), kSweepStep, profile, colour);
    });
  }
  place.push_back([shared, sleeper = b.theme.sleeper](MeshBuilder& track) {
    for (float d = kSleeperSpacing * 0.5f; d < shared->length(); d += kSleeperSpacing) {
      RailPose pose = shared->PoseAt(d);
      track.Box(TRS(pose.position + pose.up * -0.23f, pose.rotation, Vec3(2.5f, 0.14f, 0.24f)), sleeper);
    }
  });
  auto make = [name](Transform* under, MeshBuilder& track) { MakeMeshObject(name, under, track.Build(name)); };
  if (b.later && parent == b.world) {
    b.later->AddMeshInSteps(LineBox(line, 0.0f, line.length(), 4.0f), SleeperVertices(line.length()), std::move(place),
                            std::move(make));
  } else {
    MeshBuilder track;
    for (const auto& stage : place) stage(track);
    make(parent, track);
  }
}

// A line starting at a point of the route, level, heading the way the route heads there.
RouteDef LineFrom(const RailPose& at, std::vector<TrackPieceDef> pieces) {
  RouteDef def;
  def.start = at.position - Vec3(0.0f, LevelRoute::kRailTop, 0.0f);
  def.heading = std::atan2(at.forward.x, at.forward.z) * kRad2Deg;
  def.pieces = std::move(pieces);
  return def;
}

// The route piece that starts at a junction, or the piece count.
size_t PieceAt(const LevelRoute& route, float at) {
  for (size_t i = 1; i < route.pieceCount(); ++i) {
    if (std::fabs(route.pieceStart(i) - at) < 0.5f) return i;
  }
  return route.pieceCount();
}

struct JunctionParts {
  TrackChangeHandler* handler = nullptr;
  Transform* straight = nullptr;
  Transform* diverging = nullptr;
};

// Junction switches: the route's piece after the junction point goes under the group of the way the
// route takes; the dead-end branch, under the other.
std::vector<JunctionParts> BuildSwitches(Build& b) {
  std::vector<JunctionParts> out;
  for (size_t j = 0; j < b.level.junctions.size(); ++j) {
    const JunctionDef& d = b.level.junctions[j];
    const std::string tag = std::to_string(j + 1);
    const float side = SideSign(d.side);
    GameObject* sw = GameObject::Create("Switch_" + tag, b.world);
    // [0] the direction marker: a gantry over the track before the junction, an arrow to the side.
    MeshBuilder marker;
    const float at = d.at - 100.0f;
    Mat4 m = Upright(b.route, at, 0.0f, -0.6f);
    for (float x : {-3.4f, 3.4f}) marker.Box(m * TRS(Vec3(x, 3.6f, 0.0f), QuatIdentity(), Vec3(0.25f, 7.2f, 0.25f)), Vec4(0.3f, 0.3f, 0.32f, 1));
    marker.Box(m * TRS(Vec3(0.0f, 7.3f, 0.0f), QuatIdentity(), Vec3(7.2f, 0.35f, 0.3f)), Vec4(0.3f, 0.3f, 0.32f, 1));
    marker.Box(m * TRS(Vec3(side * 1.2f, 8.2f, 0.0f), QuatIdentity(), Vec3(2.4f, 0.5f, 0.12f)), Vec4(0.95f, 0.85f, 0.15f, 1));
    marker.Box(m * TRS(Vec3(side * 2.5f, 8.2f, 0.0f), AngleAxis(45.0f, Vectors::forward), Vec3(0.7f, 0.7f, 0.12f)),
               Vec4(0.95f, 0.85f, 0.15f, 1));
    MakeMeshObject("DirectionMarker_" + tag, sw->transform(), marker.Build("DirectionMarker"));
    JunctionParts parts;
    parts.straight = GameObject::Create("Straight", sw->transform())->transform();
    parts.diverging = GameObject::Create("Diverging", sw->transform())->transform();
    parts.handler = sw->AddComponent<TrackChangeHandler>();
    parts.handler->_CurrentTrack = parts.straight;
    parts.handler->_NewTrack = parts.diverging;
    out.push_back(parts);
  }
  return out;
}

void BuildRails(Build& b, const std::vector<JunctionParts>& switches) {
  GameObject* railRoot = GameObject::Create("Rails", b.world);
  RailSegment* prev = nullptr;
  for (size_t i = 0; i < b.route.pieceCount(); ++i) {
    Transform* parent = railRoot->transform();
    size_t junction = b.level.junctions.size();
    for (size_t j = 0; j < b.level.junctions.size(); ++j) {
      if (PieceAt(b.route, b.level.junctions[j].at) == i) junction = j;
    }
    if (junction < switches.size()) {
      const JunctionDef& d = b.level.junctions[junction];
      parent = d.route == JunctionWay::Diverging ? switches[junction].diverging : switches[junction].straight;
    }
    GameObject* go = GameObject::Create("Rail_" + std::to_string(i + 1), parent);
    if (junction < switches.size()) AddRailCollider(go);
    auto* seg = go->AddComponent<RailSegment>();
    seg->curve = b.route.curve(i);
    if (prev) RailSegment::Connect(*prev, *seg);
    if (junction < switches.size()) {
      // The dead-end branch from the same junction point, closed by a buffer stop.
      const JunctionDef& d = b.level.junctions[junction];
      const std::string tag = std::to_string(junction + 1);
      LevelRoute branch(LineFrom(b.route.PoseAt(d.at), d.branch));
      Transform* other = d.route == JunctionWay::Diverging ? switches[junction].straight : switches[junction].diverging;
      RailSegment* last = prev;
      for (size_t k = 0; k < branch.pieceCount(); ++k) {
        GameObject* piece = GameObject::Create("Branch_" + tag + "_" + std::to_string(k + 1), k == 0 ? other : railRoot->transform());
        if (k == 0) AddRailCollider(piece);
        auto* bseg = piece->AddComponent<RailSegment>();
        bseg->curve = branch.curve(k);
        if (last) RailSegment::Connect(*last, *bseg);
        last = bseg;
      }
      TrackMesh(b, branch, "BranchTrack_" + tag, b.world);
      MeshBuilder stop;
      const RailPose end = branch.PoseAt(branch.length());
      AddBufferStop(stop, TRS(branch.PointAt(branch.length() - 0.6f, 0.0f, -0.1f), branch.UprightAt(branch.length())));
      GameObject* stopGo = MakeMeshObject("BranchBufferStop_" + tag, b.world, stop.Build("BufferStop"));
      stopGo->tag = "Obstacle";
      GameObject* stopBox = GameObject::Create("BranchEndStop_" + tag, b.world);
      stopBox->tag = "Obstacle";
      stopBox->transform()->SetPositionAndRotation(end.position + end.forward * 1.0f, end.rotation);
      auto* box = stopBox->AddComponent<BoxCollider>();
      box->size = Vec3(3.2f, 2.4f, 1.2f);
      box->center = Vec3(0.0f, 1.4f, 0.0f);
      if (last) last->endStop = box;
      b.keepClear.push_back({d.at - 20.0f, d.at + branch.length() + 30.0f, 40.0f, 40.0f});
    }
    prev = seg;
  }

  // The route's track in stretches of kTrackChunk: ballast on its embankment, rails and sleepers.
  struct Look {
    Vec4 ballast, bank, rail, sleeper;
    std::vector<BridgeDef> bridges;  // where a bridge carries the line instead of an embankment
  };
  auto look = std::make_shared<const Look>(Look{b.theme.ballast, Mix(b.theme.ground, b.theme.ballast, 0.22f), b.theme.rail,
                                                b.theme.sleeper, b.level.bridges});
  auto route = std::make_shared<const LevelRoute>(b.route);
  // The embankment stops where a bridge carries the line instead.
  auto height = [](const Look& l, const LevelRoute& line, float d) {
    for (const BridgeDef& c : l.bridges) {
      if (d > c.from + 1.0f && d < c.to - 1.0f) return 0.0f;
    }
    return std::max(0.0f, line.PoseAt(d).position.y - LevelRoute::kRailTop - line.groundY());
  };
  int k = 0;
  for (float c0 = 0.0f; c0 < route->length(); c0 += kTrackChunk, ++k) {
    const float c1 = std::min(route->length(), c0 + kTrackChunk);
    auto build = [look, route, height, c0, c1, k](Transform* under) {
      const Look& l = *look;
      const Vec2 bed[] = {{-2.6f, -0.6f}, {-1.55f, -0.27f}, {1.55f, -0.27f}, {2.6f, -0.6f}};
      const float r = kGauge * 0.5f + 0.035f;
      const Vec2 railL[] = {{-r - 0.035f, -kRailHeight}, {-r - 0.035f, 0.0f}, {-r + 0.035f, 0.0f}, {-r + 0.035f, -kRailHeight}};
      const Vec2 railR[] = {{r - 0.035f, -kRailHeight}, {r - 0.035f, 0.0f}, {r + 0.035f, 0.0f}, {r + 0.035f, -kRailHeight}};
      const Vec2 footL[] = {{-r - 0.08f, -kRailHeight}, {-r + 0.08f, -kRailHeight}};
      const Vec2 footR[] = {{r - 0.08f, -kRailHeight}, {r + 0.08f, -kRailHeight}};
      MeshBuilder track;
      SweepProfile(track, *route, c0, c1, kSweepStep, bed, l.ballast);
      SweepProfile(
          track, *route, c0, c1, kSweepStep,
          [&](float d, std::vector<Vec2>& p) {
            float h = height(l, *route, d);
            p = {{-2.6f - 1.6f * h - 0.4f, -0.68f - h}, {-2.6f, -0.6f}};
          },
          l.bank);
      SweepProfile(
          track, *route, c0, c1, kSweepStep,
          [&](float d, std::vector<Vec2>& p) {
            float h = height(l, *route, d);
            p = {{2.6f, -0.6f}, {2.6f + 1.6f * h + 0.4f, -0.68f - h}};
          },
          l.bank);
      SweepProfile(track, *route, c0, c1, kSweepStep, railL, l.rail);
      SweepProfile(track, *route, c0, c1, kSweepStep, railR, l.rail);
      SweepProfile(track, *route, c0, c1, kSweepStep, footL, Shade(l.rail, 0.7f));
      SweepProfile(track, *route, c0, c1, kSweepStep, footR, Shade(l.rail, 0.7f));
      MakeMeshObject("Track_" + std::to_string(k), under, track.Build("Track"));

      MeshBuilder sleepers;
      sleepers.Reserve(SleeperVertices(c1 - c0), SleeperVertices(c1 - c0) / UnitBox().vertices.size() * UnitBox().indices.size());
      for (float d = c0 + kSleeperSpacing * 0.5f; d < c1; d += kSleeperSpacing) {
        RailPose pose = route->PoseAt(d);
        Vec4 c = Shade(l.sleeper, 0.92f + 0.16f * std::fmod(d * 7.31f, 1.0f));
        sleepers.Box(TRS(pose.position + pose.up * -0.23f, pose.rotation, Vec3(2.5f, 0.14f, 0.24f)), c);
      }
      MakeMeshObject("Sleepers_" + std::to_string(k), under, sleepers.Build("Sleepers"), nullptr, SceneryLayer::kProps);
    };
    if (!b.later) {
      build(b.world);
      continue;
    }
    // The box holds the embankment at its widest and deepest.
    float highest = 0.0f;
    for (float d = c0;; d = std::min(c1, d + 10.0f)) {
      highest = std::max(highest, height(*look, *route, d));
      if (d >= c1) break;
    }
    b.later->Add(LineBox(*route, c0, c1, 4.0f + 1.6f * highest + 0.4f), SleeperVertices(c1 - c0), std::move(build));
  }

  // Buffer stop at the end of the line (the rails of an open end run on into the next section).
  if (b.level.openEnd) return;
  MeshBuilder stop;
  AddBufferStop(stop, TRS(b.route.PointAt(b.route.length() - 0.6f, 0.0f, -0.1f), b.route.UprightAt(b.route.length())));
  MakeMeshObject("BufferStop", b.world, stop.Build("BufferStop"));
  b.keepClear.push_back({b.route.length() - 40.0f, b.route.length() + 60.0f, 8.0f, 8.0f});
}

// ---- Stations ----

// After dark a lamp shines: a warm point light just under its head, which glows. The renderer lights
// with the few lamps nearest the camera, so a level may have many.
void NightLamp(Build& b, const std::string& name, const Vec3& head) {
  static const MaterialPtr glow = [] {
    auto material = MakeMaterial(Vec4(1.0f, 0.92f, 0.7f, 1.0f), "NightLamp");
    material->unlit = true;
    material->emission = Vec3(1.0f, 0.9f, 0.65f);
    return material;
  }();
  // The underside of the lamp's head (AddLampPost), lit.
  MeshBuilder m;
  m.Box(Vec3(0.0f), Vec3(0.37f, 0.08f, 0.37f), Vec4(1.0f));
  GameObject* go = MakeMeshObject(name, b.world, m.Build("NightLamp"), glow, SceneryLayer::kProps);
  go->transform()->SetPosition(head);
  if (auto* r = go->GetComponent<Renderer>()) r->castShadows = false;
  GameObject* lightGo = GameObject::Create(name + "_Light", go->transform());
  lightGo->transform()->SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
  auto* light = lightGo->AddComponent<Light>();
  light->type = LightType::Point;
  light->color = Vec4(1.0f, 0.84f, 0.58f, 1.0f);
  light->intensity = 1.5f;
  light->range = 18.0f;
}

// A passenger of `look` (any when empty: by `variant`) at a pose, on the people's layer.
// The figure stands under `parent`, so it moves with the track it belongs to.
GameObject* Passenger(const std::string& name, const std::string& look, int variant, const Vec3& at, const Quat& facing,
                      Transform* parent) {
  int index = look.empty() ? variant : PassengerLookIndex(look);
  GameObject* go = Instantiate(MakePassengerTemplate(index), at, facing, parent);
  go->name = name;
  SetLayer(go, SceneryLayer::kPeople);
  return go;
}

// Whether the approach board at `d` on `side` stands clear of roads, branches, tunnels, bridges
// and the computer train's line.
bool ApproachBoardFits(const LevelDef& level, float d, PlatformSide side) {
  constexpr float kReach = 12.0f;
  for (const CrossingDef& c : level.crossings) {
    if (std::fabs(d - c.at) < c.roadWidth * 0.5f + kReach) return false;
  }
  for (const JunctionDef& j : level.junctions) {
    if (j.side == side && d > j.at - kReach && d < j.at + j.BranchLength() + kReach) return false;
  }
  for (const TunnelDef& t : level.tunnels) {
    if (d > t.from - kReach * 2.0f && d < t.to + kReach) return false;
  }
  for (const BridgeDef& c : level.bridges) {
    if (d > c.from - kReach && d < c.to + kReach) return false;
  }
  for (const SignalDef& c : level.signals) {
    if (std::fabs(d - c.at) < kReach * 3.0f) return false;
  }
  return true;
}

LevelStationParts BuildStation(Build& b, size_t index) {
  const StationDef& s = b.level.stations[index];
  const LevelRoute& route = b.route;
  const float side = SideSign(s.side);
  const float groundY = route.groundY();
  LevelStationParts out;
  const std::string tag = std::to_string(index);

  // Platform, its coping and the yellow line, following the track.
  MeshBuilder platform;
  const float inner = kPlatformEdge;
  const float outer = kPlatformEdge + kPlatformWidth;
  auto depth = [&](float d) { return std::max(0.0f, route.PoseAt(d).position.y - groundY) + 0.1f; };
  SweepProfile(
      platform, route, s.PlatformStart(), s.PlatformEnd(), kSweepStep,
      [&](float d, std::vector<Vec2>& p) {
        float y0 = -depth(d);
        if (side < 0.0f) {
          p = {{-outer, y0}, {-outer, kPlatformTop}, {-inner, kPlatformTop}, {-inner, y0}};
        } else {
          p = {{inner, y0}, {inner, kPlatformTop}, {outer, kPlatformTop}, {outer, y0}};
        }
      },
      b.theme.platform);
  const float e0 = inner + 0.02f, e1 = inner + 0.42f, y0 = inner + 0.62f, y1 = inner + 0.78f;
  const Vec2 coping[] = {{side * (side < 0 ? e1 : e0), kPlatformTop + 0.01f}, {side * (side < 0 ? e0 : e1), kPlatformTop + 0.01f}};
  const Vec2 line[] = {{side * (side < 0 ? y1 : y0), kPlatformTop + 0.012f}, {side * (side < 0 ? y0 : y1), kPlatformTop + 0.012f}};
  SweepProfile(platform, route, s.PlatformStart(), s.PlatformEnd(), kSweepStep, coping, kCoping);
  SweepProfile(platform, route, s.PlatformStart(), s.PlatformEnd(), kSweepStep, line, kYellowLine);
  for (float d : {s.PlatformStart(), s.PlatformEnd()}) {
    float h = depth(d) + kPlatformTop;
    platform.Box(TRS(route.PointAt(d, side * (inner + outer) * 0.5f, kPlatformTop - h * 0.5f), route.UprightAt(d),
                     Vec3(kPlatformWidth, h, 0.3f)),
                 Shade(b.theme.platform, 0.9f));
  }
  // Shelter, lamps and benches on the platform; the station building behind it.
  const float shelterAt = s.at + s.platformLength * 0.12f;
  const float shelterLen = std::min(24.0f, s.platformLength * 0.3f);
  AddShelter(platform, Upright(route, shelterAt, side * (outer - 2.1f), kPlatformTop, side < 0.0f ? 0.0f : 180.0f), shelterLen,
             b.theme);
  int lamp = 0;
  // At the start station the door view's camera stands on the platform by the engine's tail, at about
  // a lamp's height: no lamp there, or its head would fill the picture.
  const bool startPlatform = index == 0 && b.level.hasStartStation;
  const float doorView = StartDistance(b.level);
  for (float d = s.PlatformStart() + 8.0f; d < s.PlatformEnd() - 4.0f; d += 22.0f) {
    if (startPlatform && d > doorView - 45.0f && d < doorView + 5.0f) continue;
    const Mat4 post = Upright(route, d, side * (outer - 0.5f), kPlatformTop, side < 0.0f ? 0.0f : 180.0f);
    AddLampPost(platform, post);
    if (b.theme.Dark()) NightLamp(b, "PlatformLamp_" + tag + "_" + std::to_string(++lamp), Vec3(post * Vec4(0.85f, 3.87f, 0.0f, 1.0f)));
  }
  // Name boards at both ends of the shelter and near the platform's ends, the name on both faces, a
  // quarter larger than the smallest board so the name reads from the train standing by it.
  for (float d : {shelterAt - shelterLen * 0.5f - 6.0f, shelterAt + shelterLen * 0.5f + 6.0f, s.PlatformEnd() - 14.0f}) {
    AddNameBoard(platform, Upright(route, d, side * (outer - 1.2f), kPlatformTop, side < 0.0f ? 90.0f : -90.0f), s.name, b.theme,
                 1.25f);
  }
  // A large board before the platform, across the line's side, greets an arriving train with the
  // name: read face on from the driving views as the train runs in (not at the start station, which
  // the train only leaves). Its legs reach down to the ground where the line runs on a bank.
  const float approach = s.PlatformStart() - kApproachBoardLead;
  if (!(index == 0 && b.level.hasStartStation) && ApproachBoardFits(b.level, approach, s.side)) {
    const float foot = std::min(-0.6f, groundY - route.PoseAt(approach).position.y);
    AddNameBoard(platform, Upright(route, approach, side * kApproachBoardLateral, foot), s.name, b.theme, kApproachBoardSize,
                 kApproachBoardHeight - foot);
  }
  if (s.building) {
    Mat4 at = TRS(route.PointAt(s.at - s.platformLength * 0.15f, side * (outer + 7.0f)) * Vec3(1, 0, 1) + Vec3(0, groundY, 0),
                  route.UprightAt(s.at) * AngleAxis(side < 0.0f ? 90.0f : -90.0f, Vectors::up));
    AddStationBuilding(platform, at, b.theme, s.name, std::clamp(s.platformLength * 0.1f, 14.0f, 26.0f));
  }
  MakeMeshObject("Platform_" + tag, b.world, platform.Build("Platform"));

  // Passengers wait along the middle of the platform, facing the track.
  for (int p = 0; p < s.passengers; ++p) {
    float t = s.passengers == 1 ? 0.5f : static_cast<float>(p) / static_cast<float>(s.passengers - 1);
    float d = s.at - s.platformLength * 0.3f + t * s.platformLength * 0.6f + std::uniform_real_distribution<float>(-2.0f, 2.0f)(b.rng);
    float lateral = side * std::uniform_real_distribution<float>(inner + 1.6f, inner + 4.2f)(b.rng);
    std::string look = s.looks.empty() ? "" : s.looks[static_cast<size_t>(p) % s.looks.size()];
    int variant = static_cast<int>(index) * 5 + p * 7;
    out.passengers.push_back(Passenger("Passenger_" + tag + "_" + std::to_string(p + 1), look, variant,
                                       route.PointAt(d, lateral, kPlatformTop), route.UprightAt(d) * AngleAxis(side < 0.0f ? 90.0f : -90.0f, Vectors::up),
                                       b.world));
  }

  // From before the approach board to past the platform's end.
  b.keepClear.push_back({s.PlatformStart() - kApproachBoardLead - 10.0f, s.PlatformEnd() + 10.0f, side < 0.0f ? 40.0f : 6.0f,
                         side < 0.0f ? 6.0f : 40.0f});
  if (index == 0 && b.level.hasStartStation) return out;

  // Further stations: countdown boards, the side volume with its aim point, the stop zone.
  MeshBuilder boards;
  for (int n = 3; n >= 1; --n) {
    float d = s.PlatformStart() - 100.0f * static_cast<float>(n);
    const float clear = index > 0 ? b.level.stations[index - 1].PlatformEnd() + 20.0f : 20.0f;
    if (d <= clear) continue;
    AddCountdownBoard(boards, Upright(route, d, side * 3.2f, -0.6f), n);
  }
  AddStopBoard(boards, Upright(route, s.PlatformEnd() + 1.5f, side * 2.7f, kPlatformTop));
  MakeMeshObject("StationBoards_" + tag, b.world, boards.Build("StationBoards"));

  // The station view stands at the platform's near end and looks along it: the coaches trail back
  // towards that end, so the train is in the picture wherever in the zone it stops.
  GameObject* aim = Viewpoint("StationCamera_" + tag, b.world, route.PointAt(s.PlatformStart() - 8.0f, side * 9.0f, 6.0f),
                              route.PointAt(s.PlatformStart() + 40.0f, side * 1.0f, 2.0f));
  auto* sideVolume = Volume(b, "StationSide_" + tag, s.PlatformStart() - kSideVolumeLead, s.PlatformStart() - kSideVolumeLead + 4.0f,
                            s.side == PlatformSide::Left ? eTRIGGER_STATE::LeftTrainStationTrigger
                                                         : eTRIGGER_STATE::RightTrainStationTrigger);
  sideVolume->gameObject()->AddComponent<TrainStationTransform>()->_stationTransform = aim->transform();

  auto* stop = Volume(b, "StationStop_" + tag, s.PlatformStart(), s.PlatformEnd(), eTRIGGER_STATE::StationStop);
  out.stopVolume = stop->gameObject()->GetComponent<BoxCollider>();

  // The stop zone glows on the ballast beside the rails until the station has been served.
  MeshBuilder zone;
  const float zr = kGauge * 0.5f + 0.35f;
  const Vec2 stripL[] = {{-zr - 0.25f, -0.2f}, {-zr, -0.2f}};
  const Vec2 stripR[] = {{zr, -0.2f}, {zr + 0.25f, -0.2f}};
  SweepProfile(zone, route, s.PlatformStart(), s.PlatformEnd(), kSweepStep, stripL, Vec4(1.0f));
  SweepProfile(zone, route, s.PlatformStart(), s.PlatformEnd(), kSweepStep, stripR, Vec4(1.0f));
  auto zoneMaterial = MakeMaterial(Vec4(1.0f, 0.9f, 0.2f, 0.8f), "StopZone");
  zoneMaterial->unlit = true;
  zoneMaterial->emission = Vec3(0.6f, 0.5f, 0.1f);
  out.stopPoint = MakeMeshObject("StationStopPoint_" + tag, b.world, zone.Build("StopZone"), zoneMaterial);
  if (auto* r = out.stopPoint->GetComponent<Renderer>()) r->castShadows = false;

  // A short fence closes the platform's far end while the train is due.
  MeshBuilder fence;
  Mat4 fenceAt = Upright(route, s.PlatformEnd() - 0.4f, side * (inner + outer) * 0.5f, kPlatformTop);
  for (float x = -2.8f; x <= 2.81f; x += 1.4f) fence.Box(fenceAt * TRS(Vec3(x, 0.55f, 0), QuatIdentity(), Vec3(0.08f, 1.1f, 0.08f)), Vec4(0.9f, 0.9f, 0.9f, 1));
  fence.Box(fenceAt * TRS(Vec3(0, 1.0f, 0), QuatIdentity(), Vec3(5.8f, 0.1f, 0.06f)), Vec4(0.85f, 0.15f, 0.12f, 1));
  out.blocker = MakeMeshObject("StationBlocker_" + tag, b.world, fence.Build("StationBlocker"));
  return out;
}

// ---- Limits, crossings, tunnels, weather, cameras ----

void BuildSpeedLimits(Build& b) {
  MeshBuilder signs;
  for (size_t i = 0; i < b.level.speedLimits.size(); ++i) {
    const SpeedLimitDef& d = b.level.speedLimits[i];
    auto* v = Volume(b, "SpeedLimit_" + std::to_string(i + 1), d.at, d.at + 3.0f, eTRIGGER_STATE::SpeedLimiter);
    v->SpeedLimit = d.limit;
    AddLimitSign(signs, Upright(b.route, d.at - kSpeedSignLead, 3.5f, -0.6f), d.limit);
  }
  if (!signs.empty()) MakeMeshObject("LimitSigns", b.world, signs.Build("LimitSigns"));
}

// A small low-poly car, facing +Z, wheels on the ground at the origin.
MeshPtr CarMesh(const Vec4& paint) {
  MeshBuilder m;
  m.Box(Vec3(0.0f, 0.7f, 0.0f), Vec3(1.8f, 0.7f, 4.2f), paint);
  m.Box(Vec3(0.0f, 1.32f, -0.25f), Vec3(1.6f, 0.56f, 2.2f), Shade(paint, 0.85f));
  m.Box(Vec3(0.0f, 1.32f, 0.87f), Vec3(1.5f, 0.46f, 0.04f), Vec4(0.35f, 0.45f, 0.55f, 1.0f));  // windscreen
  for (float x : {-0.85f, 0.85f}) {
    for (float z : {-1.35f, 1.35f}) m.Add(UnitWheel(), TRS(Vec3(x, 0.35f, z), QuatIdentity(), Vec3(0.26f, 0.7f, 0.7f)), Vec4(0.08f, 0.08f, 0.09f, 1.0f));
  }
  return m.Build("Car");
}

// The surface of a road or path across the track at `c`: the plank deck between the rails and out to
// `deckHalf`, then a ramp down to the ground over `ramp` units (the track can run on an embankment).
struct CrossingSurface {
  const LevelRoute& route;
  float at = 0.0f;
  float deckY = 0.0f;
  float deckHalf = 4.6f;
  float ramp = 7.0f;

  CrossingSurface(const LevelRoute& r, float atDistance) : route(r), at(atDistance) {
    const float rise = route.PoseAt(at).position.y - route.groundY();
    deckY = route.PoseAt(at).position.y - 0.03f;
    ramp = std::max(7.0f, rise * 7.0f);
  }
  Vec3 operator()(float d, float lateral) const {
    float t = std::clamp((std::fabs(lateral) - deckHalf) / ramp, 0.0f, 1.0f);
    Vec3 p = route.PointAt(d, lateral);
    p.y = Mathf::Lerp(deckY, route.groundY() + 0.11f, t);
    return p;
  }
};

// How far from the track the land runs on the side `side` (-1 left, +1 right), at most `want`: on the
// water's side of a theme with open water, up to a few units short of its edge.
float LandReach(const ThemeDef& theme, float side, float want) {
  if (theme.water && side * static_cast<float>(theme.waterSide) > 0.0f) return std::min(want, theme.waterFrom - 8.0f);
  return want;
}

// The way across: asphalt (a road) or paving (a path) on the ground both ways out to `reach` beyond the
// ramps (or the water's edge), a plank deck over the track and ramps up to it.
void CrossingDeck(MeshBuilder& m, const LevelRoute& route, const ThemeDef& theme, const CrossingSurface& surface, float width,
                  float want, const Vec4& surfaceColour, bool dashes) {
  const float c = surface.at;
  const Quat across = route.UprightAt(c);
  const float rise = route.PoseAt(c).position.y - route.groundY();
  const float deckTop = -0.03f;
  for (float s : {-1.0f, 1.0f}) {
    float x0 = surface.deckHalf + surface.ramp;
    const float reach = std::max(4.0f, LandReach(theme, s, x0 + want) - x0);
    Vec3 mid = route.PointAt(c, s * (x0 + reach * 0.5f)) * Vec3(1, 0, 1) + Vec3(0, route.groundY() + 0.05f, 0);
    m.Box(TRS(mid, across, Vec3(reach, 0.12f, width)), surfaceColour);
    if (dashes) {
      for (float x = x0 + 2.0f; x < x0 + reach; x += 6.0f) {
        Vec3 dash = route.PointAt(c, s * x) * Vec3(1, 0, 1) + Vec3(0, route.groundY() + 0.115f, 0);
        m.Box(TRS(dash, across, Vec3(3.0f, 0.02f, 0.18f)), Vec4(0.95f, 0.95f, 0.9f, 1));
      }
    }
    // Ramp from the ground up to the deck.
    float slope = std::atan2(rise + deckTop, surface.ramp) * kRad2Deg;
    Vec3 rampMid = route.PointAt(c, s * (surface.deckHalf + surface.ramp * 0.5f), (deckTop - rise) * 0.5f - 0.05f);
    m.Box(TRS(rampMid, across * AngleAxis(s * slope, Vectors::forward), Vec3(surface.ramp + 0.4f, 0.14f, width)), surfaceColour);
    m.Box(TRS(route.PointAt(c, s * (kGauge * 0.5f + 0.1f + (surface.deckHalf - kGauge * 0.5f - 0.1f) * 0.5f), deckTop - 0.08f),
              across, Vec3(surface.deckHalf - kGauge * 0.5f - 0.1f, 0.16f, width)),
          kPlanks);
  }
  m.Box(TRS(route.PointAt(c, 0.0f, deckTop - 0.08f), across, Vec3(kGauge - 0.2f, 0.16f, width)), kPlanks);
}

// A level crossing's road: gates, crossbucks and the cars that wait at it.
void BuildRoadCrossing(Build& b, const CrossingDef& c, const std::string& tag) {
  const LevelRoute& route = b.route;
  const float halfRoad = c.roadWidth * 0.5f;
  const Quat across = route.UprightAt(c.at);
  const CrossingSurface roadAt(route, c.at);
  const float deckHalf = roadAt.deckHalf;
  const float ramp = roadAt.ramp;

  MeshBuilder road;
  CrossingDeck(road, route, b.theme, roadAt, c.roadWidth, 300.0f, kAsphalt, true);
  // Crossbucks face the road on both sides; a whistle board stands where the horn zone begins.
  for (float s : {-1.0f, 1.0f}) {
    AddCrossbuck(road, TRS(roadAt(c.at - s * (halfRoad + 1.2f), s * (deckHalf + 2.4f)), across * AngleAxis(s * 90.0f, Vectors::up)));
  }
  AddWhistleBoard(road, Upright(route, c.at - c.hornZone, 3.4f, -0.6f));
  if (b.theme.Dark()) {
    for (float s : {-1.0f, 1.0f}) {
      const Mat4 post = TRS(roadAt(c.at + s * (halfRoad + 1.4f), s * (deckHalf + 4.0f)), across * AngleAxis(s < 0.0f ? 0.0f : 180.0f, Vectors::up));
      AddLampPost(road, post);
      NightLamp(b, "CrossingLamp_" + tag + "_" + std::to_string(s < 0.0f ? 1 : 2), Vec3(post * Vec4(0.85f, 3.87f, 0.0f, 1.0f)));
    }
  }

  // Gates: a post on each side of the track; the arm, raised at the start, lowers across the road.
  std::vector<Ref<GameObject>> arms;
  if (c.gates) {
    for (int k = 0; k < 2; ++k) {
      float s = k == 0 ? 1.0f : -1.0f;
      float d = c.at - s * (halfRoad + 1.0f);
      Vec3 base = roadAt(d, s * (deckHalf + 0.7f));
      Quat yaw = route.UprightAt(d) * AngleAxis(k == 0 ? 0.0f : 180.0f, Vectors::up);
      AddGatePost(road, TRS(base, yaw));
      GameObject* pivot = GameObject::Create("GatePivot_" + tag + "_" + std::to_string(k + 1), b.world);
      pivot->transform()->SetPositionAndRotation(base + Vec3(0, 1.5f, 0), yaw);
      GameObject* arm = MakeMeshObject("GateArm_" + tag + "_" + std::to_string(k + 1), pivot->transform(),
                                       GateArmMesh(c.roadWidth + 1.2f));
      arm->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, 0.25f));
      arm->transform()->SetLocalEulerAngles(Vec3(OnTriggerFunctionalities::kArmUpAngle, 0.0f, 0.0f));
      arms.emplace_back(arm);
    }
  }
  MakeMeshObject("Crossing_" + tag, b.world, road.Build("Crossing"));

  auto* horn = Volume(b, "Horn_" + tag, c.at - c.hornZone, c.at - halfRoad - 3.0f, eTRIGGER_STATE::Horn);
  OnTriggerFunctionalities* gateLogic = nullptr;
  if (!arms.empty()) {
    auto* gate = Volume(b, "HornGate_" + tag, c.at - c.hornZone, c.at - c.hornZone + 4.0f, eTRIGGER_STATE::HornGateClose);
    gateLogic = gate->gameObject()->AddComponent<OnTriggerFunctionalities>();
    gateLogic->mTriggerState = eTRIGGER_STATE::HornGateClose;
    gateLogic->_ArrayOfObjects = arms;
  }
  b.parts.roadCrossings.push_back({horn->gameObject(), gateLogic});

  // Road traffic: the cars wait outside the gates, taking turns on the two sides of the track, one
  // behind the other. Once the train nears, they drive off down the road away from the track, so
  // none is ever on the rails as it passes.
  if (c.traffic > 0) {
    static const Vec4 kPaints[] = {{0.72f, 0.1f, 0.08f, 1.0f}, {0.12f, 0.3f, 0.65f, 1.0f}, {0.9f, 0.88f, 0.82f, 1.0f},
                                   {0.2f, 0.45f, 0.22f, 1.0f}, {0.85f, 0.6f, 0.12f, 1.0f}, {0.3f, 0.3f, 0.34f, 1.0f}};
    const float setOff = std::max(AheadOfTheTrain(b.level), c.at - kCarStartLead);
    auto* cars = VolumeBox(b, "CarStart_" + tag, setOff, setOff + 4.0f);
    cars->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::AICarStart;
    auto* carStarter = cars->AddComponent<CarAIEnableOnTrigger>();
    for (int n = 0; n < c.traffic; ++n) {
      const float s = n % 2 == 0 ? -1.0f : 1.0f;
      const float gap = 4.5f + 6.0f * static_cast<float>(n / 2);
      const float lane = c.at - s * halfRoad * 0.25f;  // the outbound lane of this side
      const Vec3 from = roadAt(lane, s * (deckHalf + gap));
      const Vec3 foot = roadAt(lane, s * (deckHalf + std::max(ramp, gap) + 2.0f));
      const Vec3 away = roadAt(lane, s * LandReach(b.theme, s, deckHalf + ramp + kCarDriveOff + gap));
      GameObject* car = MakeMeshObject("Car_" + tag + "_" + std::to_string(n + 1), b.world,
                                       CarMesh(kPaints[static_cast<size_t>(n) % std::size(kPaints)]));
      Vec3 heading = away - from;
      heading.y = 0.0f;
      car->transform()->SetPositionAndRotation(from, LookRotation(glm::normalize(heading)));
      auto* mover = car->AddComponent<PathMover>();
      mover->points = {from, foot, away};
      mover->speed = 9.0f;
      mover->loopType = PathMover::LoopType::None;
      // The road moves with the track (an endless section is moved into place).
      mover->pathSpace = b.world;
      mover->orientToPath = true;
      carStarter->_CarsAIScript.emplace_back(mover);
    }
    b.parts.carStarts.emplace_back(carStarter);
  }
  b.keepClear.push_back({c.at - halfRoad - 8.0f, c.at + halfRoad + 8.0f, 320.0f, 320.0f});
}

// A footpath over the track: paving, a blue pedestrian sign each side, a whistle board, and a crowd that
// waits beside the track and walks over it, well ahead of the train, once the train nears.
void BuildFootpathCrossing(Build& b, const CrossingDef& c, const std::string& tag) {
  const LevelRoute& route = b.route;
  const float halfPath = c.roadWidth * 0.5f;
  const Quat across = route.UprightAt(c.at);
  const CrossingSurface pathAt(route, c.at);
  const Vec4 paving{0.62f, 0.6f, 0.56f, 1.0f};
  const Vec4 blue{0.1f, 0.3f, 0.7f, 1.0f};

  MeshBuilder path;
  CrossingDeck(path, route, b.theme, pathAt, c.roadWidth, kFootpathReach, paving, false);
  for (float s : {-1.0f, 1.0f}) {
    // The sign: a blue square on a post, facing the path.
    Mat4 at = TRS(pathAt(c.at - s * (halfPath + 0.8f), s * (pathAt.deckHalf + 1.6f)), across * AngleAxis(s * 90.0f, Vectors::up));
    path.Add(UnitCylinder(), at * TRS(Vec3(0, 1.3f, 0), QuatIdentity(), Vec3(0.09f, 2.6f, 0.09f)), Vec4(0.45f, 0.46f, 0.48f, 1.0f));
    path.Box(at * TRS(Vec3(0, 2.4f, -0.05f), QuatIdentity(), Vec3(0.75f, 0.75f, 0.05f)), blue);
    path.Box(at * TRS(Vec3(0, 2.4f, -0.08f), QuatIdentity(), Vec3(0.12f, 0.45f, 0.02f)), Vec4(0.95f, 0.95f, 0.95f, 1.0f));
    // Railings that funnel the path onto the crossing.
    for (float e : {-1.0f, 1.0f}) {
      const float d = c.at + e * (halfPath + 0.3f);
      for (float x = pathAt.deckHalf + 1.0f; x < pathAt.deckHalf + 9.0f; x += 2.0f) {
        path.Box(TRS(pathAt(d, s * x) + Vec3(0, 0.5f, 0), across, Vec3(0.08f, 1.0f, 0.08f)), Vec4(0.85f, 0.85f, 0.82f, 1.0f));
      }
      path.Box(TRS(pathAt(d, s * (pathAt.deckHalf + 5.0f)) + Vec3(0, 0.95f, 0), across, Vec3(8.2f, 0.08f, 0.08f)),
               Vec4(0.85f, 0.85f, 0.82f, 1.0f));
    }
  }
  AddWhistleBoard(path, Upright(route, c.at - c.hornZone, 3.4f, -0.6f));
  if (b.theme.Dark()) {
    const Mat4 post = TRS(pathAt(c.at + halfPath + 1.2f, pathAt.deckHalf + 3.0f), across * AngleAxis(180.0f, Vectors::up));
    AddLampPost(path, post);
    NightLamp(b, "FootpathLamp_" + tag, Vec3(post * Vec4(0.85f, 3.87f, 0.0f, 1.0f)));
  }
  MakeMeshObject("Footpath_" + tag, b.world, path.Build("Footpath"));

  Volume(b, "Horn_" + tag, c.at - c.hornZone, c.at - halfPath - 3.0f, eTRIGGER_STATE::Horn);

  // The crowd waits on both sides of the track; each walker crosses to the far side and goes on down
  // the path. At a walking pace the track is clear long before even a fast train arrives.
  const float setOff = std::max(AheadOfTheTrain(b.level), c.at - kFootpathStartLead);
  auto* volume = VolumeBox(b, "CrowdStart_" + tag, setOff, setOff + 4.0f);
  volume->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::AICharacterStart;
  auto* starter = volume->AddComponent<CharAIEnableOnTrigger>();
  for (int k = 0; k < c.traffic; ++k) {
    const float s = k % 2 == 0 ? 1.0f : -1.0f;  // the side the walker waits on
    const float lane = c.at + halfPath * (static_cast<float>(k % 3) - 1.0f) * 0.5f;
    const float wait = pathAt.deckHalf + 1.5f + 1.4f * static_cast<float>(k / 2);
    const Vec3 from = pathAt(lane, s * wait);
    const Vec3 over = pathAt(lane, -s * (pathAt.deckHalf + 2.0f));
    const Vec3 away = pathAt(lane, -s * (pathAt.deckHalf + kFootpathReach * 0.8f));
    Vec3 heading = over - from;
    heading.y = 0.0f;
    GameObject* walker = Passenger("CrossingWalker_" + tag + "_" + std::to_string(k + 1), "", k * 3 + 2, from,
                                   LookRotation(glm::normalize(heading)), b.world);
    auto* mover = walker->GetComponent<PathMover>();
    if (!mover) mover = walker->AddComponent<PathMover>();
    mover->points = {from, over, away};
    mover->speed = 1.6f + 0.1f * static_cast<float>(k % 4);
    mover->loopType = PathMover::LoopType::None;
    // The path moves with the track (an endless section is moved into place).
    mover->pathSpace = b.world;
    mover->orientToPath = true;
    mover->turnSpeed = 360.0f;
    starter->_CharsAIScript.emplace_back(walker);
  }
  b.parts.walkerStarts.emplace_back(starter);
  b.keepClear.push_back({c.at - halfPath - 6.0f, c.at + halfPath + 6.0f, kFootpathReach + 12.0f, kFootpathReach + 12.0f});
}

void BuildCrossings(Build& b) {
  for (size_t i = 0; i < b.level.crossings.size(); ++i) {
    const CrossingDef& c = b.level.crossings[i];
    if (c.kind == CrossingKind::Road) {
      BuildRoadCrossing(b, c, std::to_string(i + 1));
    } else {
      BuildFootpathCrossing(b, c, std::to_string(i + 1));
    }
  }
}

// Level 1's last platform has a crowd: a few figures stroll to and fro along the back of the platform
// once the train comes near, clear of the shelter and the name boards.
void BuildPlatformCrowd(Build& b) {
  if (b.level.level != 1 || b.level.race || b.level.stations.size() < 2) return;
  const StationDef& s = b.level.stations.back();
  const float side = SideSign(s.side);
  const float lateral = side * (kPlatformEdge + kPlatformWidth - 1.3f);
  const float shelterAt = s.at + s.platformLength * 0.12f;
  const float shelterLen = std::min(24.0f, s.platformLength * 0.3f);
  const float from = s.PlatformStart() + 6.0f;
  const float to = std::max(from + 10.0f, shelterAt - shelterLen * 0.5f - 9.0f);
  const Vec3 a = b.route.PointAt(from, lateral, kPlatformTop);
  const Vec3 e = b.route.PointAt(to, lateral, kPlatformTop);
  auto* volume = VolumeBox(b, "CrowdStart", std::max(1.0f, s.PlatformStart() - kCrowdStartLead),
                           std::max(5.0f, s.PlatformStart() - kCrowdStartLead + 4.0f));
  volume->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::AICharacterStart;
  auto* starter = volume->AddComponent<CharAIEnableOnTrigger>();
  constexpr int kWalkers = 4;
  for (int k = 0; k < kWalkers; ++k) {
    const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(kWalkers);
    const Vec3 at = a + (e - a) * t;
    // Every other walker heads the other way first.
    const Vec3 first = k % 2 == 0 ? e : a;
    const Vec3 second = k % 2 == 0 ? a : e;
    Vec3 heading = first - at;
    heading.y = 0.0f;
    GameObject* walker =
        Passenger("Walker_" + std::to_string(k + 1), "", k * 2 + 1, at, LookRotation(glm::normalize(heading)), b.world);
    auto* mover = walker->GetComponent<PathMover>();
    if (!mover) mover = walker->AddComponent<PathMover>();
    mover->points = {first, second};
    mover->speed = 1.1f + 0.15f * static_cast<float>(k);
    mover->loopType = PathMover::LoopType::PingPong;
    mover->orientToPath = true;
    mover->turnSpeed = 360.0f;
    starter->_CharsAIScript.emplace_back(walker);
  }
  b.parts.walkerStarts.emplace_back(starter);
}

// A lamp: a small glowing sphere.
GameObject* Lamp(const std::string& name, Transform* parent, const Vec3& localAt, const MaterialPtr& material, float size = 0.45f) {
  MeshBuilder m;
  m.Add(UnitSphere(), TRS(Vec3(0.0f), QuatIdentity(), Vec3(size)), Vec4(1.0f));
  GameObject* go = MakeMeshObject(name, parent, m.Build("Lamp"), material);
  go->transform()->SetLocalPosition(localAt);
  if (auto* r = go->GetComponent<Renderer>()) r->castShadows = false;
  return go;
}

MaterialPtr LampMaterial(const Vec4& color, float glow) {
  auto material = MakeMaterial(color, "Lamp");
  material->unlit = true;
  material->emission = Vec3(color) * glow;
  return material;
}

// The offer and withdraw volumes of each junction, with the offer's three lamps on the gantry.
void BuildJunctionVolumes(Build& b, const std::vector<JunctionParts>& switches) {
  for (size_t j = 0; j < b.level.junctions.size() && j < switches.size(); ++j) {
    const JunctionDef& d = b.level.junctions[j];
    const std::string tag = std::to_string(j + 1);
    const eDIRECTION_TO_CHANGE way = d.side == PlatformSide::Left ? eDIRECTION_TO_CHANGE::Left : eDIRECTION_TO_CHANGE::Right;
    auto* offer = CentreVolume(b, "DirectionChangeEnable_" + tag, d.at - kJunctionOfferLead, d.at - kJunctionOfferLead + 3.0f,
                               eTRIGGER_STATE::DirectionChangeEnable);
    offer->mDirection = way;
    auto* indicator = offer->gameObject()->AddComponent<TrackChangerIndicator>();
    const char* names[] = {"Lamp_Straight", "Lamp_Left", "Lamp_Right"};
    for (size_t k = 0; k < 3; ++k) {
      indicator->_RedMaterial[k] = LampMaterial(Vec4(0.85f, 0.1f, 0.08f, 1.0f), 0.8f);
      indicator->_GreenMaterial[k] = LampMaterial(Vec4(0.1f, 0.9f, 0.25f, 1.0f), 0.8f);
      // Over the track, above the train's roof, one above the other.
      GameObject* lamp = Lamp(std::string(names[k]) + "_" + tag, offer->transform(),
                              Vec3(0.0f, 6.6f - 0.7f * static_cast<float>(k), 0.0f), indicator->_RedMaterial[k]);
      indicator->_PathIndicator[k] = lamp->transform();
    }
    // The lamps hang from a gantry over the track: a post each side, the beam, a hanger and the dark
    // plate they shine from (behind them as the train comes).
    MeshBuilder gantry;
    const Vec4 steel{0.3f, 0.31f, 0.33f, 1.0f};
    for (float x : {-3.4f, 3.4f}) gantry.Box(Vec3(x, 3.3f, 0.3f), Vec3(0.26f, 8.4f, 0.26f), steel);
    gantry.Box(Vec3(0.0f, 7.45f, 0.3f), Vec3(7.1f, 0.3f, 0.3f), steel);
    gantry.Box(Vec3(0.0f, 7.05f, 0.3f), Vec3(0.12f, 0.55f, 0.12f), steel);
    gantry.Box(Vec3(0.0f, 5.9f, 0.32f), Vec3(0.9f, 2.3f, 0.12f), Vec4(0.06f, 0.06f, 0.07f, 1.0f));
    GameObject* gantryGo = MakeMeshObject("JunctionGantry_" + tag, b.world, gantry.Build("JunctionGantry"));
    gantryGo->transform()->SetPositionAndRotation(offer->transform()->position(), offer->transform()->rotation());
    indicator->_color1 = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    indicator->_color2 = Vec4(0.1f, 0.9f, 0.25f, 1.0f);
    auto* close = CentreVolume(b, "DirectionChangeDisable_" + tag, d.at - kJunctionCloseLead, d.at - kJunctionCloseLead + 3.0f,
                               eTRIGGER_STATE::DirectionChangeDisable);
    close->mDirection = way;
    if (d.route == JunctionWay::Diverging) b.switches.push_back({switches[j].handler, offer->gameObject()});
  }
}

// Where another line crosses the route at `c` (heading `dir` on the ground): its rails across the
// route's ballast, `gapHalf` each way, cut where the route's rails pass (a flangeway each side), and
// check rails inside all four rails over the crossing, so that the two lines meet as a diamond.
void DiamondCrossing(Build& b, const RailPose& c, const Vec3& dir, float gapHalf, const std::string& name) {
  const float rail = kGauge * 0.5f + 0.035f;
  const Vec3 right = glm::normalize(Vec3(c.right.x, 0.0f, c.right.z));
  const Vec3 along = glm::normalize(Vec3(c.forward.x, 0.0f, c.forward.z));
  const Vec3 across = glm::normalize(glm::cross(Vectors::up, dir));
  const float slant = glm::dot(dir, right);
  if (std::fabs(slant) < 0.2f) return;
  const Quat lineTurn = LookRotation(dir, Vectors::up);
  const Quat routeTurn = LookRotation(along, Vectors::up);
  const Vec4 steel = b.theme.rail;
  const Vec4 check = Shade(b.theme.rail, 0.8f);
  MeshBuilder m;
  auto piece = [&](const Vec3& from, const Vec3& to, const Quat& turn, float inset, const Vec4& color) {
    if (glm::length(to - from) < 0.05f) return;
    m.Box(TRS((from + to) * 0.5f + Vec3(0.0f, -kRailHeight * 0.5f - inset, 0.0f), turn, Vec3(0.07f, kRailHeight, glm::length(to - from))),
          color);
  };
  const float flange = 0.09f / std::fabs(slant);
  float lo = 1e9f, hi = -1e9f;  // along the route, where the other line's rails cross its rails
  for (float s : {-rail, rail}) {
    const Vec3 base = c.position + across * s;
    float t[2];
    for (int k = 0; k < 2; ++k) {
      const float q = k == 0 ? -rail : rail;
      t[k] = (q - glm::dot(across, right) * s) / slant;
      const float u = glm::dot(base + dir * t[k] - c.position, along);
      lo = std::min(lo, u);
      hi = std::max(hi, u);
    }
    if (t[0] > t[1]) std::swap(t[0], t[1]);
    piece(base - dir * gapHalf, base + dir * (t[0] - flange), lineTurn, 0.0f, steel);
    piece(base + dir * (t[0] + flange), base + dir * (t[1] - flange), lineTurn, 0.0f, steel);
    piece(base + dir * (t[1] + flange), base + dir * gapHalf, lineTurn, 0.0f, steel);
    // The other line's check rails, inside its rails across the route's.
    const Vec3 inside = c.position + across * (s - std::copysign(0.12f, s));
    piece(inside + dir * (t[0] - 1.2f), inside + dir * (t[1] + 1.2f), lineTurn, 0.02f, check);
  }
  for (float q : {-rail, rail}) {
    const Vec3 inside = c.position + right * (q - std::copysign(0.12f, q));
    piece(inside + along * (lo - 1.2f), inside + along * (hi + 1.2f), routeTurn, 0.02f, check);
  }
  // The long timbers the diamond stands on, under the route's rails.
  for (float u = lo - 1.0f; u <= hi + 1.0f; u += 0.9f) {
    m.Box(TRS(c.position + along * u + Vec3(0.0f, -0.23f, 0.0f), routeTurn, Vec3(3.0f, 0.15f, 0.28f)), Shade(b.theme.sleeper, 0.8f));
  }
  MakeMeshObject(name, b.world, m.Build("Diamond"));
}

// Guarded crossings: another line across the route, its computer train, the signal and its volumes.
void BuildSignals(Build& b) {
  DisplayTrainMeshes shared;  // the computer trains' bodies, one mesh per look
  for (size_t i = 0; i < b.level.signals.size(); ++i) {
    const SignalDef& d = b.level.signals[i];
    const std::string tag = std::to_string(i + 1);
    const RailPose c = b.route.PoseAt(d.at);
    Vec3 flat = glm::normalize(Vec3(c.forward.x, 0.0f, c.forward.z));
    const Vec3 dir = AngleAxis(d.angle, Vectors::up) * flat;
    // Each way the line runs out to its full length or to the water's edge.
    const float across = glm::dot(dir, c.right);  // sideways per unit along the line
    auto runTowards = [&](float way) {
      const float side = way * across > 0.0f ? 1.0f : -1.0f;
      return std::min(kComputerTrainRun + 250.0f, LandReach(b.theme, side, 1e6f) / std::max(0.2f, std::fabs(across)) - 10.0f);
    };
    const float runBack = runTowards(-1.0f);
    const float runOn = runTowards(1.0f);

    // The other line: meshes only, so the player's train never joins it. Its ballast and rails stop
    // at the route's ballast; the diamond carries its rails across.
    const float gapHalf = 2.7f / std::max(0.3f, std::fabs(across));
    TrackPieceDef straight;
    for (int part = 0; part < 2; ++part) {
      RailPose lineStart = c;
      lineStart.position = part == 0 ? c.position - dir * runBack : c.position + dir * gapHalf;
      lineStart.forward = dir;
      straight.length = (part == 0 ? runBack : runOn) - gapHalf;
      LevelRoute line(LineFrom(lineStart, {straight}));
      TrackMesh(b, line, "CrossingLine_" + tag + (part == 0 ? "" : "_Far"), b.world);
    }
    DiamondCrossing(b, c, dir, gapHalf, "Diamond_" + tag);

    // The computer train: one of the game's trains (engine, coaches, wheels, as the templates build
    // it, with no physics of its own), moving along waypoints; each car's box is solid and tagged
    // "Obstacle", directly under the moving object, where a crash looks for the train it hit.
    GameObject* first = GameObject::Create("AITrainWayPoint_" + tag + "_1", b.world);
    first->transform()->SetPosition(c.position - dir * std::min(kComputerTrainRun, runBack - 25.0f));
    GameObject* second = GameObject::Create("AITrainWayPoint_" + tag + "_2", b.world);
    second->transform()->SetPosition(c.position + dir * (runOn - 30.0f));
    GameObject* train = GameObject::Create("AITrain_" + tag, b.world);
    train->transform()->SetPositionAndRotation(first->transform()->position(), LookRotation(dir, Vectors::up));
    if (!b.trains.trains.empty()) {
      const size_t pick = (static_cast<size_t>(b.level.level) * 7 + i * 3 + 5) % b.trains.trains.size();
      // As many coaches as keep it within kComputerTrainLength, so that it has left the crossing
      // when it sets the signal clear.
      TrainTemplateDef def = b.trains.trains[pick];
      const float fit = (kComputerTrainLength - EngineLength(def.train)) / (CoachLength(def.train) + kCarGap);
      def.train.coachCount = std::clamp(static_cast<int>(fit), 1, std::max(1, def.train.coachCount));
      // The train's middle at the moving object, as the waypoints and the signal's volume expect.
      const float engineLen = EngineLength(def.train);
      const float coachLen = CoachLength(def.train);
      const float length = engineLen + static_cast<float>(def.train.coachCount) * (coachLen + kCarGap);
      GameObject* look = BuildDisplayTrain(def, &shared);
      look->transform()->SetParent(train->transform(), false);
      look->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, (length - engineLen) * 0.5f));
      look->transform()->SetLocalRotation(QuatIdentity());
      float z = (length - engineLen) * 0.5f;
      for (int k = 0; k <= def.train.coachCount; ++k) {
        const float carLength = k == 0 ? engineLen : coachLen;
        if (k > 0) z -= (k == 1 ? engineLen * 0.5f : coachLen * 0.5f) + kCarGap + coachLen * 0.5f;
        GameObject* go = GameObject::Create("AITrainCar_" + tag + "_" + std::to_string(k + 1), train->transform());
        go->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, z));
        go->tag = "Obstacle";
        auto* box = go->AddComponent<BoxCollider>();
        box->size = Vec3(3.0f, 3.6f, carLength);
        box->center = Vec3(0.0f, 2.2f, 0.0f);
      }
    }
    auto* mover = train->AddComponent<AIWayPointMovement>();
    mover->_WayPoints = {first->transform(), second->transform()};
    mover->mf_Speed = d.speed;
    mover->mb_IsOrientToPath = true;

    auto* start = Volume(b, "AITrainStart_" + tag, d.startAt, d.startAt + 3.0f, eTRIGGER_STATE::AITrainStart);
    start->gameObject()->AddComponent<TrainAIEnableOnTrigger>()->_TrainAIScript = mover;

    // The volume on the other line the computer train turns the signal green in, well past the crossing.
    GameObject* passed = GameObject::Create("AITrainSignal_" + tag, b.volumes);
    passed->transform()->SetPositionAndRotation(c.position + dir * 70.0f, LookRotation(dir, Vectors::up));
    auto* passedBox = passed->AddComponent<BoxCollider>();
    passedBox->isTrigger = true;
    passedBox->size = Vec3(6.0f, 6.0f, 6.0f);
    passedBox->center = Vec3(0.0f, 1.6f, 0.0f);

    // The signal: a post beside the track at the exit volume with a position-light head.
    const float signalAt = d.at - kSignalExitLead;
    MeshBuilder post;
    constexpr float kFoot = -0.6f;  // the post's foot, below the rail tops
    const float headY = kSignalHeadHeight - kFoot;
    Mat4 m = Upright(b.route, signalAt, kSignalLateral, kFoot);
    post.Box(m * TRS(Vec3(0.0f, headY * 0.5f, 0.0f), QuatIdentity(), Vec3(0.22f, headY, 0.22f)), Vec4(0.3f, 0.3f, 0.32f, 1));
    AddSignalHeadPlate(post, m * TRS(Vec3(0.0f, headY, 0.1f)));
    MakeMeshObject("Signal_" + tag, b.world, post.Build("Signal"));
    const Vec3 head = Vec3(m * Vec4(0.0f, headY, 0.1f, 1.0f));
    const Quat facing = b.route.UprightAt(signalAt);
    const SignalPalette& palette = SignalPalette::Current();
    auto lamps = [&](const std::string& name, e_TRAIN_SIGNAL aspect) {
      return SignalAspectLamps(name + tag, b.world, head, facing, aspect,
                               SignalLampMaterial(palette.Lamp(aspect), 1.0f), SignalHeadLook::kLampSize);
    };
    auto glow = [&](const std::string& name, e_TRAIN_SIGNAL aspect) {
      GameObject* go = SignalAspectLamps(name + tag, b.world, head, facing, aspect,
                                         SignalLampMaterial(palette.Lamp(aspect), 0.35f), SignalHeadLook::kGlowSize);
      go->SetActive(false);
      return go;
    };
    GameObject* red = lamps("SignalRed_", e_TRAIN_SIGNAL::Red);
    GameObject* green = lamps("SignalGreen_", e_TRAIN_SIGNAL::Green);
    GameObject* redFx = glow("SignalRedEffect_", e_TRAIN_SIGNAL::Red);
    GameObject* greenFx = glow("SignalGreenEffect_", e_TRAIN_SIGNAL::Green);

    auto* alert = Volume(b, "TrainSignalAlert_" + tag, d.at - kSignalAlertLead, d.at - kSignalAlertLead + 4.0f,
                         eTRIGGER_STATE::TrainSignalAlert);
    auto* exit = Volume(b, "TrainSignalAlertExit_" + tag, signalAt, signalAt + 4.0f, eTRIGGER_STATE::TrainSignalAlertExit);
    auto* handler = alert->gameObject()->AddComponent<TrainSignalHandler>();
    handler->SignalEffect = {redFx, greenFx};
    handler->mg_signalRed = red;
    handler->mg_signalGreen = green;
    handler->_trainAlertEntryCollider = alert->GetComponent<BoxCollider>();
    handler->_trainAlertExitCollider = exit->GetComponent<BoxCollider>();
    handler->AISignalCollider = passedBox;
    b.parts.computerTrains.emplace_back(mover);
    b.parts.signals.emplace_back(handler);
    passed->AddComponent<AITrainSignalHandler>()->_trainSignalHandler = handler;

    b.keepClear.push_back({d.at - 150.0f, d.at + 150.0f, 300.0f, 300.0f});
  }
}

// Level 1 teaches: a lesson volume before the first speed sign, the first junction the route takes,
// the first horn zone, the last platform and the first signal.
void BuildTutorialVolumes(Build& b) {
  if (b.level.level != 1 || b.level.race) return;
  const LevelDef& l = b.level;
  for (const SpeedLimitDef& d : l.speedLimits) {
    if (d.at - kSpeedSignLead > l.stations.front().PlatformEnd()) {
      InstructionVolume(b, "SpeedTrigger", std::max(0.0f, d.at - kSpeedSignLead - 30.0f), e_INSTRUCTION_TRIGGER::SpeedTrigger);
      break;
    }
  }
  for (const JunctionDef& d : l.junctions) {
    if (d.route != JunctionWay::Diverging) continue;
    InstructionVolume(b, d.side == PlatformSide::Left ? "ChangeDirectionLeft_Trigger" : "ChangeDirectionRight_Trigger",
                      d.at - kJunctionOfferLead - 50.0f,
                      d.side == PlatformSide::Left ? e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger
                                                   : e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger);
    break;
  }
  if (!l.crossings.empty()) {
    InstructionVolume(b, "HornTrigger", l.crossings.front().at - l.crossings.front().hornZone + 5.0f, e_INSTRUCTION_TRIGGER::HornTrigger);
  }
  InstructionVolume(b, "StationStopTrigger", std::max(0.0f, l.stations.back().PlatformStart() - 110.0f),
                    e_INSTRUCTION_TRIGGER::StationStopTrigger);
  if (!l.signals.empty()) {
    InstructionVolume(b, "AITrainSignalTrigger", std::max(0.0f, l.signals.front().at - kSignalAlertLead - 100.0f),
                      e_INSTRUCTION_TRIGGER::AITrainSignalTrigger);
  }
}

// ---- Overhead line ----

// The overhead line an electric train runs under: a contact wire over the track's centre and a
// catenary wire above it with droppers between, held by masts beside the track, each with its arm
// over the track. The masts stand on the right and keep clear of tunnels, bridges, road and footpath
// crossings, the signals and the other lines' crossings, and stand on the far side from a junction's
// branch; the wires run on through all of it. Neither casts a shadow (too thin to show one).
void BuildOverheadLine(Build& b) {
  constexpr float kMastSpacing = 50.0f;
  constexpr float kMastLateral = 4.2f;
  constexpr float kContactHeight = 5.6f;  // above the rail tops
  constexpr float kCatenaryHeight = 6.7f;
  const LevelRoute& route = b.route;
  const Vec4 steel{0.36f, 0.38f, 0.4f, 1.0f};
  const Vec4 wire{0.22f, 0.2f, 0.18f, 1.0f};
  auto mastSide = [&](float d) {
    for (const TunnelDef& t : b.level.tunnels) {
      if (d > t.from - 8.0f && d < t.to + 8.0f) return 0.0f;
    }
    for (const BridgeDef& c : b.level.bridges) {
      if (d > c.from - 6.0f && d < c.to + 6.0f) return 0.0f;
    }
    for (const CrossingDef& c : b.level.crossings) {
      if (std::fabs(d - c.at) < c.roadWidth * 0.5f + 6.0f) return 0.0f;
    }
    for (const SignalDef& c : b.level.signals) {
      if (std::fabs(d - c.at) < 20.0f || std::fabs(d - (c.at - kSignalExitLead)) < 6.0f) return 0.0f;
    }
    for (const SpeedLimitDef& c : b.level.speedLimits) {
      if (std::fabs(d - (c.at - kSpeedSignLead)) < 4.0f) return 0.0f;
    }
    for (const JunctionDef& j : b.level.junctions) {
      if (d > j.at - 30.0f && d < j.at + j.BranchLength() + 10.0f) return j.side == PlatformSide::Right ? -1.0f : 1.0f;
    }
    return 1.0f;
  };
  const float groundY = route.groundY();
  auto square = [](float y, float half) {
    return std::vector<Vec2>{{-half, y - half}, {-half, y + half}, {half, y + half}, {half, y - half}, {-half, y - half}};
  };
  const std::vector<Vec2> contact = square(kContactHeight, 0.025f);
  const std::vector<Vec2> catenary = square(kCatenaryHeight, 0.02f);
  int k = 0;
  for (float c0 = 0.0f; c0 < route.length(); c0 += kTrackChunk, ++k) {
    const float c1 = std::min(route.length(), c0 + kTrackChunk);
    MeshBuilder wires;
    SweepProfile(wires, route, c0, c1, kSweepStep, contact, wire);
    SweepProfile(wires, route, c0, c1, kSweepStep, catenary, wire);
    for (float d = std::ceil(c0 / 10.0f) * 10.0f + 5.0f; d < c1; d += 10.0f) {
      wires.Box(Upright(route, d, 0.0f, 0.0f) * TRS(Vec3(0.0f, (kContactHeight + kCatenaryHeight) * 0.5f, 0.0f), QuatIdentity(),
                                                     Vec3(0.02f, kCatenaryHeight - kContactHeight, 0.02f)),
                wire);
    }
    GameObject* wiresGo = MakeMeshObject("OverheadWires_" + std::to_string(k), b.world, wires.Build("OverheadWires"));
    if (auto* r = wiresGo->GetComponent<Renderer>()) r->castShadows = false;

    MeshBuilder masts;
    for (float d = std::ceil(c0 / kMastSpacing) * kMastSpacing; d < c1; d += kMastSpacing) {
      const float side = mastSide(d);
      if (side == 0.0f) continue;
      const Mat4 at = Upright(route, d, 0.0f, 0.0f);
      const float rail = route.PoseAt(d).position.y;
      const float foot = std::min(-0.6f, groundY - rail);
      const float top = kCatenaryHeight + 0.6f;
      const float x = side * kMastLateral;
      masts.Box(at * TRS(Vec3(x, (foot + top) * 0.5f, 0.0f), QuatIdentity(), Vec3(0.28f, top - foot, 0.22f)), steel);
      masts.Box(at * TRS(Vec3(x, foot + 0.25f, 0.0f), QuatIdentity(), Vec3(0.6f, 0.5f, 0.6f)), Shade(steel, 1.4f));
      // The arm over the track at the catenary's height, its brace and the contact wire's register.
      masts.Box(at * TRS(Vec3(x * 0.5f - side * 0.3f, kCatenaryHeight + 0.1f, 0.0f), QuatIdentity(), Vec3(kMastLateral + 0.6f, 0.1f, 0.1f)),
                steel);
      const float brace = std::atan2(kCatenaryHeight - kContactHeight, kMastLateral) * 180.0f / kPi;
      masts.Box(at * TRS(Vec3(x * 0.5f, (kCatenaryHeight + kContactHeight) * 0.5f, 0.0f), AngleAxis(side * brace, Vectors::forward),
                         Vec3(kMastLateral, 0.07f, 0.07f)),
                steel);
      masts.Box(at * TRS(Vec3(0.0f, kCatenaryHeight - 0.05f, 0.0f), QuatIdentity(), Vec3(0.12f, 0.3f, 0.12f)), Vec4(0.55f, 0.35f, 0.25f, 1.0f));
    }
    if (!masts.empty()) {
      GameObject* mastsGo = MakeMeshObject("OverheadMasts_" + std::to_string(k), b.world, masts.Build("OverheadMasts"), nullptr,
                                           SceneryLayer::kProps);
      if (auto* r = mastsGo->GetComponent<Renderer>()) r->castShadows = false;
    }
  }
}

void BuildTunnels(Build& b) {
  const LevelRoute& route = b.route;
  // Cross-section of the hill over the tunnel (left to right over the top) and of the bore.
  std::vector<Vec2> hill = {{-26.0f, -3.0f}, {-18.0f, 6.0f}, {-9.0f, 11.5f}, {0.0f, 12.8f},
                            {9.0f, 11.5f},   {18.0f, 6.0f},  {26.0f, -3.0f}};
  // Right to left over the top: its inside faces the track. Roomy enough that the chase view's
  // camera (8.5 above the rails and about 1.7 off the centre line at rest) stays inside it.
  // Its floor runs from the walls in under the ballast's edges, so the ground outside (grass, snow,
  // sand) does not show on the floor inside.
  std::vector<Vec2> bore;
  const float half = 4.2f, wall = 5.5f;
  bore.emplace_back(2.5f, -0.62f);
  bore.emplace_back(half, -0.7f);
  for (int i = 0; i <= 10; ++i) {
    float a = kPi * static_cast<float>(i) / 10.0f;
    bore.emplace_back(std::cos(a) * half, wall + std::sin(a) * half);
  }
  bore.emplace_back(-half, -0.7f);
  bore.emplace_back(-2.5f, -0.62f);
  // The portal: the hill's outline with the bore cut out of its bottom, as one outline.
  std::vector<Vec2> portal = {{-half, -3.0f}, {-26.0f, -3.0f}};
  for (size_t i = 1; i + 1 < hill.size(); ++i) portal.push_back(hill[i]);
  portal.emplace_back(26.0f, -3.0f);
  portal.emplace_back(half, -3.0f);
  for (size_t i = 0; i + 1 < bore.size(); ++i) {
    if (i == 0) continue;
    portal.push_back(bore[i]);
  }
  MeshPtr portalMesh = Meshes::Extrude(portal, 1.6f);
  for (size_t i = 0; i < b.level.tunnels.size(); ++i) {
    const TunnelDef& t = b.level.tunnels[i];
    const std::string tag = std::to_string(i + 1);
    MeshBuilder m;
    SweepProfile(m, route, t.from, t.to, kSweepStep, hill, Shade(b.theme.hills.front(), 0.95f));
    SweepProfile(m, route, t.from, t.to, kSweepStep, bore, kTunnelInside);
    for (float d : {t.from, t.to}) {
      m.Add(*portalMesh, TRS(route.PointAt(d, 0.0f), route.UprightAt(d)), kStone);
    }
    MakeMeshObject("Tunnel_" + tag, b.world, m.Build("Tunnel"));
    // Lamps along both walls, lit day and night: the bore reads as a tunnel, not a black hole, and
    // their passing shows the train's speed in there.
    MeshBuilder lamps;
    const float length = t.to - t.from;
    const int count = std::max(1, static_cast<int>(length / kTunnelLampSpacing));
    for (int k = 0; k < count; ++k) {
      const float d = t.from + length * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
      for (float side : {-1.0f, 1.0f}) {
        lamps.Box(TRS(route.PointAt(d, side * (half - 0.08f), 3.4f), route.UprightAt(d), Vec3(0.1f, 0.2f, 1.2f)),
                  kTunnelLamp);
      }
    }
    GameObject* lampsGo = MakeMeshObject("TunnelLamps_" + tag, b.world, lamps.Build("TunnelLamps"), GlowingVertexColourMaterial(),
                                         SceneryLayer::kProps);
    if (auto* r = lampsGo->GetComponent<Renderer>()) r->castShadows = false;
    Volume(b, "TunnelEntry_" + tag, t.from - 3.0f, t.from, eTRIGGER_STATE::TunnelStaticCameraEntry);
    Volume(b, "TunnelExit_" + tag, t.to, t.to + 3.0f, eTRIGGER_STATE::TunnelStaticCameraExit);
    b.keepClear.push_back({t.from - 12.0f, t.to + 12.0f, 34.0f, 34.0f});
  }
}

void BuildWeather(Build& b) {
  const std::vector<WeatherDef> changes = b.level.WeatherChanges();
  for (size_t i = 0; i < changes.size(); ++i) {
    const WeatherDef& w = changes[i];
    eTRIGGER_STATE kind = eTRIGGER_STATE::RainEffectOn;
    switch (w.kind) {
      case WeatherKind::SnowOn: kind = eTRIGGER_STATE::SnowEffectOn; break;
      case WeatherKind::SnowOff: kind = eTRIGGER_STATE::SnowEffectOff; break;
      case WeatherKind::RainOn: kind = eTRIGGER_STATE::RainEffectOn; break;
      case WeatherKind::RainOff: kind = eTRIGGER_STATE::RainEffectOff; break;
    }
    Volume(b, "Weather_" + std::to_string(i + 1), w.at, w.at + 2.0f, kind);
  }
}

// A plate-girder bridge over a river for every bridge of the level (a "BridgeView_1" stretch always has
// one, so the fixed camera there watches the train cross water): a deck under the ballast, a steel
// girder each side, piers every ~25 units down into the ground, and the river with its muddy banks
// running across underneath.
void BuildBridges(Build& b) {
  const LevelRoute& route = b.route;
  const float groundY = route.groundY();
  const Vec4 concrete{0.6f, 0.58f, 0.55f, 1.0f};
  const Vec4 steel{0.3f, 0.35f, 0.42f, 1.0f};
  const Vec4 mud{0.33f, 0.27f, 0.2f, 1.0f};
  constexpr float kDeckTop = -0.6f;   // under the ballast, from the rail tops
  constexpr float kDeckBottom = -1.5f;
  constexpr float kGirderAt = 3.0f;   // lateral, clear of the widest coach
  constexpr float kGirderTop = 1.1f;
  constexpr float kRiverWidth = 34.0f;
  constexpr float kBankWidth = 6.0f;
  constexpr float kRiverReach = 170.0f;  // how far the river runs out to each side
  const Vec2 deck[] = {{-kGirderAt, kDeckBottom}, {-kGirderAt, kDeckTop}, {kGirderAt, kDeckTop}, {kGirderAt, kDeckBottom}};
  int n = 0;
  for (const BridgeDef& c : b.level.bridges) {
    MeshBuilder m;
    SweepProfile(m, route, c.from, c.to, kSweepStep, deck, concrete);
    for (float s : {-1.0f, 1.0f}) {
      const float x = s * kGirderAt;
      const Vec2 girder[] = {{x - 0.2f, kDeckBottom}, {x - 0.2f, kGirderTop}, {x + 0.2f, kGirderTop}, {x + 0.2f, kDeckBottom}};
      SweepProfile(m, route, c.from, c.to, kSweepStep, girder, steel);
      const Vec2 cap[] = {{x - 0.35f, kGirderTop}, {x - 0.35f, kGirderTop + 0.12f}, {x + 0.35f, kGirderTop + 0.12f},
                          {x + 0.35f, kGirderTop}};
      SweepProfile(m, route, c.from, c.to, kSweepStep, cap, Shade(steel, 0.8f));
      // Stiffeners on the girders' outer faces.
      for (float d = c.from + 2.5f; d < c.to - 1.0f; d += 5.0f) {
        m.Box(TRS(route.PointAt(d, x + s * 0.25f, (kDeckBottom + kGirderTop) * 0.5f), route.UprightAt(d),
                  Vec3(0.12f, kGirderTop - kDeckBottom, 0.25f)),
              Shade(steel, 0.85f));
      }
    }
    // Piers (the end ones are the abutments), from under the deck to below the ground.
    const int spans = std::max(1, static_cast<int>(std::round((c.to - c.from) / 25.0f)));
    for (int k = 0; k <= spans; ++k) {
      const float d = c.from + (c.to - c.from) * static_cast<float>(k) / static_cast<float>(spans);
      const bool end = k == 0 || k == spans;
      const float top = route.PointAt(d, 0.0f, kDeckBottom).y;
      const float bottom = groundY - 1.5f;
      const float h = std::max(0.5f, top - bottom);
      Vec3 at = route.PointAt(d, 0.0f) * Vec3(1, 0, 1) + Vec3(0.0f, bottom + h * 0.5f, 0.0f);
      m.Box(TRS(at, route.UprightAt(d), Vec3(end ? 9.0f : 5.2f, h, end ? 3.0f : 1.8f)), end ? kStone : concrete);
    }
    MakeMeshObject("Bridge_" + std::to_string(++n), b.world, m.Build("Bridge"));
    // The river across the middle of the stretch, on the ground plane, with darker banks: a piece of
    // its own, so that its surface flows like the level's other water.
    const float mid = (c.from + c.to) * 0.5f;
    const RailPose pose = route.PoseAt(mid);
    const Quat flat = LookRotation(glm::normalize(Vec3(pose.forward.x, 0.0f, pose.forward.z)));
    const Vec3 centre = pose.position * Vec3(1, 0, 1) + Vec3(0.0f, groundY, 0.0f);
    MeshBuilder river;
    river.Box(TRS(centre + Vec3(0.0f, 0.06f, 0.0f), flat, Vec3(kRiverReach * 2.0f, 0.1f, kRiverWidth)), kRiverColour);
    for (float s : {-1.0f, 1.0f}) {
      Vec3 bank = centre + flat * Vec3(0.0f, 0.04f, s * (kRiverWidth + kBankWidth) * 0.5f);
      river.Box(TRS(bank, flat, Vec3(kRiverReach * 2.0f, 0.1f, kBankWidth)), mud);
    }
    GameObject* riverGo = MakeMeshObject("River_" + std::to_string(n), b.world, river.Build("River"));
    if (auto* r = riverGo->GetComponent<Renderer>()) r->castShadows = false;
    b.keepClear.push_back({c.from - 12.0f, c.to + 12.0f, 14.0f, 14.0f});
    const float riverHalf = kRiverWidth * 0.5f + kBankWidth;
    b.keepClear.push_back({mid - riverHalf - 4.0f, mid + riverHalf + 4.0f, kRiverReach + 20.0f, kRiverReach + 20.0f});
  }
}

// Open water along one side of the line (a theme's sea or harbour basin): a shore strip at the water's
// edge, then the water out to the fog and beyond both ends of the route, flat on the ground plane.
void BuildWater(Build& b) {
  const ThemeDef& t = b.theme;
  if (!t.water) return;
  constexpr float kOut = 1500.0f;   // how far the water reaches from the line
  constexpr float kBeyond = 700.0f; // and past the route's ends
  constexpr float kShore = 14.0f;
  constexpr float kWaterLift = 0.3f;
  // The route with a straight run added at each end, so that the water runs on past them.
  RouteDef extended = b.level.route;
  const RailPose first = b.route.PoseAt(0.0f);
  extended.start = first.position - first.forward * kBeyond - Vec3(0.0f, LevelRoute::kRailTop, 0.0f);
  extended.heading = std::atan2(first.forward.x, first.forward.z) * kRad2Deg;
  TrackPieceDef run;
  run.length = kBeyond;
  extended.pieces.insert(extended.pieces.begin(), run);
  extended.pieces.push_back(run);
  for (TrackPieceDef& p : extended.pieces) p.structure = TrackStructure::None;
  const LevelRoute line(extended);
  const float side = static_cast<float>(t.waterSide);
  const float groundY = b.route.groundY();
  // A band `inner` … `outer` beside the line, `liftIn` … `liftOut` over the ground plane. On the inside of a
  // curve tighter than the band is wide, the cross-sections cross beyond the curve's centre; each
  // triangle is laid facing up whichever way its corners run, so the folded part is still covered.
  auto band = [&](MeshBuilder& m, float d0, float d1, float inner, float outer, float liftIn, float liftOut, const Vec4& color) {
    const int steps = std::max(1, static_cast<int>(std::ceil((d1 - d0) / 20.0f)));
    auto at = [&](float d, float lateral, float lift) {
      const RailPose pose = line.PoseAt(d);
      const Vec3 flatRight = glm::normalize(Vec3(pose.right.x, 0.0f, pose.right.z));
      Vec3 p = pose.position + flatRight * (side * lateral);
      p.y = groundY + lift;
      return p;
    };
    Vec3 in0 = at(d0, inner, liftIn), out0 = at(d0, outer, liftOut);
    for (int i = 1; i <= steps; ++i) {
      const float d = d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(steps);
      const Vec3 in1 = at(d, inner, liftIn), out1 = at(d, outer, liftOut);
      m.Quad(in0, out0, in1, in1, Vectors::up, color);
      m.Quad(out0, out1, in1, in1, Vectors::up, color);
      in0 = in1;
      out0 = out1;
    }
  };
  int k = 0;
  for (float d0 = 0.0f; d0 < line.length(); d0 += 500.0f, ++k) {
    const float d1 = std::min(line.length(), d0 + 500.0f);
    MeshBuilder m;
    // The beach rises gently to the water, which lies high enough over the ground plane (sunk far
    // under it) that the two never fight for the same pixels in the distance.
    band(m, d0, d1, t.waterFrom - kShore, t.waterFrom, 0.07f, kWaterLift, t.shore);
    band(m, d0, d1, t.waterFrom, t.waterFrom + kOut, kWaterLift, kWaterLift, t.waterColor);
    GameObject* go = MakeMeshObject("Water_" + std::to_string(k + 1), b.world, m.Build("Water"));
    if (auto* r = go->GetComponent<Renderer>()) r->castShadows = false;
  }
}

// Returns the "BridgeView_1" anchor when a stretch of the level places it.
GameObject* BuildStaticCameras(Build& b) {
  GameObject* bridge = nullptr;
  for (size_t i = 0; i < b.level.staticCameras.size(); ++i) {
    const StaticCameraDef& c = b.level.staticCameras[i];
    const std::string tag = std::to_string(i + 1);
    auto* entry = Volume(b, "StaticCameraEntry_" + tag, c.from, c.from + 2.0f, eTRIGGER_STATE::StaticCameraEntry);
    auto* data = entry->gameObject()->AddComponent<TrainStaticCamera>();
    data->cameraMode = c.view;
    // Between a fixed camera beside the line and the track it watches, nothing stands in the way.
    const float reach = std::fabs(c.side) + 6.0f;
    const KeepClear view{c.from - 20.0f, c.to + 10.0f, c.side < 0.0f ? reach : 0.0f, c.side < 0.0f ? 0.0f : reach};
    if (c.view == e_CAMERA_MODE::OnPlaceView) {
      GameObject* anchor = Viewpoint("StaticCamera_" + tag, b.world, b.route.PointAt((c.from + c.to) * 0.5f, c.side, c.height),
                                     b.route.PointAt(c.from, 0.0f, 2.0f));
      data->_currentTransform = anchor->transform();
      b.cameraSpots.push_back({anchor->transform()->position(), kCameraClearance});
      b.keepClear.push_back(view);
    } else if (c.view == e_CAMERA_MODE::BridgeView_1 && !bridge) {
      bridge = Viewpoint("BridgeView_1", b.world, b.route.PointAt(c.from - 15.0f, c.side, c.height),
                         b.route.PointAt(c.to, 0.0f, 1.0f));
      b.cameraSpots.push_back({bridge->transform()->position(), kCameraClearance});
      b.keepClear.push_back(view);
    }
    Volume(b, "StaticCameraExit_" + tag, c.to, c.to + 2.0f, eTRIGGER_STATE::StaticCameraExit);
  }
  return bridge;
}

LeaveCharacters Leaving(Build& b, const LeavingDef& l, size_t k) {
  LeaveCharacters out;
  Template figure = MakePassengerTemplate(l.look.empty() ? static_cast<int>(k) * 3 + 1 : PassengerLookIndex(l.look));
  out._Character = [figure]() {
    GameObject* go = figure();
    SetLayer(go, SceneryLayer::kPeople);
    return go;
  };
  out.isLeftSide = l.side == PlatformSide::Left;
  // They walk to the last station's building.
  const StationDef& last = b.level.stations.back();
  const float side = SideSign(l.side);
  out._EndPoint = GameObject::Create("LeavingEndPoint_" + std::to_string(k + 1), b.world);
  out._EndPoint->transform()->SetPosition(
      b.route.PointAt(last.at - last.platformLength * 0.15f + static_cast<float>(k) * 2.0f, side * (kPlatformEdge + kPlatformWidth - 0.8f),
                      kPlatformTop));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

const ThemeLoad& GameThemes() {
  static const ThemeLoad themes = [] {
    ThemeLoad t = LoadThemesFile(DataPath("themes.json"));
    for (const std::string& e : t.errors) Debug::LogError(e);
    return t;
  }();
  return themes;
}

LevelRules GameLevelRules() {
  LevelRules rules;
  rules.themes = GameThemes().Names();
  rules.nightThemes = GameThemes().NightNames();
  const TrainCatalog& trains = GameTrains();
  rules.longestTrain = trains.LongestTrain();
  rules.doorsPerSide = std::max(1, trains.FewestDoorsPerSide());
  return rules;
}

LevelLoad LoadGameLevel(int number) {
  return LoadLevelFile(DataPath("levels/" + LevelFileName(number)), GameLevelRules());
}

float StartDistance(const LevelDef& level) {
  if (level.race) return level.race->playerStart;
  return level.stations.front().PlatformEnd() - kStartNoseMargin - kLongestEngineHalf;
}

CameraSmoothFollowWithRotation* BuildStartViews(const LevelDef& level, const TrainCatalog& trains) {
  const LevelRoute route(level.route);
  const StationDef& start = level.stations.front();
  const float startSide = SideSign(start.side);
  const float spawn = StartDistance(level);
  // The opening sweep frames the train the player chose.
  const size_t chosen = static_cast<size_t>(std::max(0, GlobalVariables::i_CurrentTrainSelected));
  const float trainLen = chosen < trains.trains.size() ? TrainLength(trains.trains[chosen].train) : 80.0f;
  const Vec3 look = route.PoseAt(spawn).position + Vec3(0.0f, 1.5f, 0.0f);
  Viewpoint("Pos1", nullptr, route.PointAt(spawn + 48.0f, -startSide * 16.0f, 10.0f), route.PointAt(spawn - 25.0f, 0.0f, 1.0f));
  Viewpoint("Pos2", nullptr, route.PointAt(spawn + 16.0f, startSide * 7.5f, 3.2f),
            route.PointAt(start.at - start.platformLength * 0.1f, startSide * 4.0f, 1.2f));
  Viewpoint("Pos3", nullptr, route.PointAt(spawn - trainLen - 22.0f, -startSide * 7.0f, 7.5f), look);
  return BuildCamera(route.PointAt(spawn + 48.0f, -startSide * 16.0f, 10.0f), look);
}

const ThemeDef& ThemeLook(const LevelDef& level, const ThemeDef& theme) {
  return level.night && theme.night ? *theme.night : theme;
}

LevelWorld BuildLevelWorld(const LevelDef& level, const ThemeDef& dayTheme, const TrainCatalog& trains, Transform* parent,
                           bool asNeeded) {
  const ThemeDef& theme = ThemeLook(level, dayTheme);
  Build b{level, theme, trains, LevelRoute(level.route), {}, nullptr, nullptr,
          SceneryRng(static_cast<std::uint32_t>(level.level * 104729 + level.seed))};
  b.world = GameObject::Create("World", parent)->transform();
  b.volumes = GameObject::Create("TriggerVolumes", parent)->transform();
  if (asNeeded) b.later = b.world->gameObject()->AddComponent<SceneryStreamer>();

  std::vector<JunctionParts> switches = BuildSwitches(b);
  BuildRails(b, switches);
  BuildJunctionVolumes(b, switches);
  BuildSignals(b);
  BuildTutorialVolumes(b);
  for (size_t i = 0; i < level.stations.size(); ++i) b.parts.stations.push_back(BuildStation(b, i));
  BuildPlatformCrowd(b);
  BuildSpeedLimits(b);
  BuildCrossings(b);
  BuildTunnels(b);
  BuildWeather(b);
  BuildBridges(b);
  BuildWater(b);
  // An electric train runs under wires (a race's two trains have none).
  const size_t chosen = static_cast<size_t>(std::max(0, GlobalVariables::i_CurrentTrainSelected));
  if (!level.race && chosen < trains.trains.size() && trains.trains[chosen].train.engineShape == "electric") BuildOverheadLine(b);
  GameObject* bridge = BuildStaticCameras(b);
  // A race track: the computer's line beside the player's, the race signals and the finish.
  if (level.race) BuildRaceLines({level, theme, b.route, b.world, b.volumes, b.keepClear});
  if (!bridge && level.hasStartStation) {
    // The driving camera's bridge view needs its anchor in every scene: the track a run starts on
    // brings it.
    float mid = b.route.length() * 0.5f;
    GameObject* view =
        Viewpoint("BridgeView_1", parent, b.route.PointAt(mid, 22.0f, 16.0f), b.route.PointAt(mid + 60.0f, 0.0f, 1.0f));
    b.cameraSpots.push_back({view->transform()->position(), kCameraClearance});
  }
  // The ground's baked shade (below) is worked out from the scenery's casters, those still to come too.
  std::vector<SceneryCaster> casters;
  BuildScenery(b.route, level, theme, b.keepClear, b.cameraSpots, b.world, b.later, &casters);
  for (size_t k = 0; k < level.leaving.size(); ++k) b.parts.leaving.push_back(Leaving(b, level.leaving[k], k));

  b.parts.world = b.world;
  b.parts.volumes = b.volumes;
  b.parts.switches = b.switches;
  b.parts.end = b.route.PoseAt(b.route.length());
  b.parts.spawn = b.route.PoseAt(StartDistance(level));
  PlaceWorldEffects(b.world, theme);
  PlaceGroundLightMap(b.world, b.route.groundY(), b.later ? &casters : nullptr);
  return std::move(b.parts);
}

void BuildLevelRun(const LevelUiObjects& ui, CameraSmoothFollowWithRotation* follow, const RailPose& spawn,
                   bool doorsOnLeft, const TrainCatalog& trains, bool race) {
  GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();

  auto* gpm = GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
  gpm->_SoundImgs = {Icons::Get("sound_on"), Icons::Get("sound_off")};
  gpm->_cColorForNormalText = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  gpm->_cColorForWaringText = SignalPalette::Current().warning;
  gpm->NewTutorialUI = ui.tutorialComplete;
  gpm->isRaceScene = race;
  // Audio coaching switches itself off unless the player turned it on.
  GameObject::Create("AudioCoach")->AddComponent<AudioCoach>();

  // The door buttons board the start station; the component boards by itself only when enabled.
  auto* catchTrain = ui.catchTrain->AddComponent<CatchTrainHandler>();
  catchTrain->btnDoor = {ui.doorButtons[0], ui.doorButtons[1]};
  catchTrain->SetEnabled(false);

  // Last: the train, spawned nose first at the start platform when the scene wakes.
  GameObject* spawnPoint = GameObject::Create("TrainSpawn");
  spawnPoint->transform()->SetPositionAndRotation(spawn.position, spawn.rotation);
  auto* trainManager = GameObject::Create("TrainManager")->AddComponent<TrainManager>();
  trainManager->_trainPos = spawnPoint->transform();
  trainManager->_smoothFollow = follow;
  trainManager->_DiffTrains = race ? MakeRaceTrainTemplates(trains) : MakeTrainTemplates(trains, doorsOnLeft);
}

void BuildLevelScene(const LevelDef& level, const ThemeDef& theme, const TrainCatalog& trains) {
  const StationDef& start = level.stations.front();

  // The UI first: the level controller finds its pop-ups by name, first in scene order.
  LevelUiObjects ui = BuildLevelUi(level);
  Instantiate(SoundControllerTemplate(ClipNames::kPlayBG));
  BuildSky(ThemeLook(level, theme));
  // Opening viewpoints around the start platform, then the camera itself.
  CameraSmoothFollowWithRotation* follow = BuildStartViews(level, trains);
  LevelWorld world = BuildLevelWorld(level, theme, trains, nullptr, true);
  PlaceSkyClouds(ThemeLook(level, theme));
  // What the opening views and the start platform show is there from the first frame; the rest of the
  // track and the trees are built as the cameras come near them.
  if (auto* scenery = world.world->gameObject()->GetComponent<SceneryStreamer>()) {
    std::vector<Vec3> eyes{world.spawn.position};
    for (const char* view : {"Pos1", "Pos2", "Pos3", "Main Camera"}) {
      if (GameObject* go = GameObject::Find(view)) eyes.push_back(go->transform()->position());
    }
    scenery->BuildInSight(eyes);
  }

  // Route records and the level's reward data.
  auto* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  manager->_scrTrackChange = world.switches;
  for (GameObject* p : world.stations.front().passengers) {
    manager->_characterInStation.push_back({p, start.side == PlatformSide::Left});
  }
  for (size_t i = 1; i < world.stations.size(); ++i) {
    StationCharacterInfo info;
    for (GameObject* p : world.stations[i].passengers) info._characterInStation.push_back({p, p->transform()->position()});
    info._StationTrigger = world.stations[i].stopVolume;
    info._StationStopPoint = world.stations[i].stopPoint;
    info._StationRoadBlocker = world.stations[i].blocker;
    manager->_stationCharacterInfo.push_back(std::move(info));
  }
  manager->_Characters = world.leaving;
  GameObject::Create("LevelData")->AddComponent<LevelData>()->_levelInfo = {level.ToLevelInfo()};

  BuildLevelRun(ui, follow, world.spawn, start.side == PlatformSide::Left, trains, level.race.has_value());
  BuildRouteProgress(ui.hud, level, LevelRoute(level.route));
}

namespace {
LevelBuildReport lastBuild;
}  // namespace

const LevelBuildReport& LastLevelBuild() { return lastBuild; }

LevelContent ReadLevelContent(const std::function<LevelLoad()>& read) {
  LevelContent content;
  const ThemeLoad& themes = GameThemes();
  const TrainCatalog& trains = GameTrains();
  content.errors.insert(content.errors.end(), themes.errors.begin(), themes.errors.end());
  content.errors.insert(content.errors.end(), trains.errors.begin(), trains.errors.end());
  if (content.errors.empty()) {
    content.load = read();
    content.errors.insert(content.errors.end(), content.load.errors.begin(), content.load.errors.end());
  }
  const LevelLoad& load = content.load;
  content.theme = load.ok() ? themes.Find(load.level->theme) : nullptr;
  if (content.errors.empty() && !content.theme) {
    content.errors.push_back(load.level->file + ": theme: unknown theme \"" + load.level->theme + "\"");
  }
  return content;
}

void ReportUnbuiltLevel(const std::string& what, const std::vector<std::string>& errors) {
  for (const std::string& e : errors) Debug::LogError(e);
  Debug::LogError(what + " was not built: its content has errors");
  BuildLevelErrorUi(what + " could not be loaded", errors);
}

bool BuildLevel(int number) {
  lastBuild = {number, {}};
  LevelContent content = ReadLevelContent([number] { return LoadGameLevel(number); });
  if (!content.errors.empty()) {
    ReportUnbuiltLevel("Level " + std::to_string(number), content.errors);
    lastBuild.errors = std::move(content.errors);
    return false;
  }
  BuildLevelScene(*content.load.level, *content.theme, GameTrains());
  return true;
}

std::vector<int> RegisterLevelScenes() {
  std::vector<int> numbers;
  for (int n = 1; n <= 30; ++n) {
    std::error_code ec;
    bool present = std::filesystem::is_regular_file(DataPath("levels/" + LevelFileName(n)), ec);
    if (!present && n > 3) continue;
    SceneRegistry::Register("Level" + std::to_string(n), [n](Scene&) { BuildLevel(n); });
    numbers.push_back(n);
  }
  return numbers;
}

}  // namespace rx
