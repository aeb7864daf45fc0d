#include "app/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

#include "app/AutoplayEndless.h"
#include "app/Program.h"
#include "app/ScenarioQueries.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelTheme.h"
#include "scenes/RaceScene.h"
#include "state/GlobalVariables.h"
#include "train/PatternManager.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx::app {

// ---- Frames ---------------------------------------------------------------------------------------

bool EngineStepper::Step(float seconds, const std::function<void()>& feed) {
  Input::NewFrame();
  if (feed) feed();
  engine_.Tick(seconds);
  return true;
}

Engine& ProgramStepper::engine() { return program_.engine(); }

bool ProgramStepper::Step(float seconds, const std::function<void()>& feed) {
  program_.feedInput = feed;
  const bool ok = program_.StepFrame(seconds);
  program_.feedInput = nullptr;
  return ok;
}

bool ProgramStepper::drawn() const { return !program_.headless(); }

bool ProgramStepper::Shot(const std::string& path, std::string& error) {
  if (!drawn()) {
    error = "a headless run draws nothing";
    return false;
  }
  if (!program_.CaptureNow()) {
    error = "the window could not be read";
    return false;
  }
  if (!program_.WriteCaptured(path, error)) return false;
  return true;
}

// ---- The route ahead ------------------------------------------------------------------------------

namespace {

// Speed units (the read-out) to units per second and back.
double UnitsPerSecond(double speedUnits) { return std::sqrt(std::max(0.0, speedUnits) * 5.0); }

constexpr double kSample = 1.0;           // route sampling for placing volumes (units)
constexpr double kPlanLength = 30000.0;   // how far ahead a plan reaches at most
constexpr double kBranchLook = 6000.0;    // how far a junction's branches are looked down
constexpr int kTapSpacing = 24;           // frames between two presses of one control
constexpr int kSteerFrames = 6;           // how long the direction slider is held over
// Braking: the deceleration the driver counts on when it plans a slow-down (units/s²), kept below what
// the brake gives once its drag has built up, and the reaction distance added to every plan.
constexpr double kPlanDeceleration = 1.6;
constexpr double kCarefulDeceleration = 1.2;
constexpr double kReactionSeconds = 1.2;

// The speed (speed units) the careful driver keeps under a limit: a fifth below it, at least 5 below.
double CarefulUnits(int limit) { return limit - std::max(5.0, 0.2 * limit); }

bool Inside(const Collider& c, const Vec3& p) {
  const auto* box = dynamic_cast<const BoxCollider*>(&c);
  if (!box) {
    const detail::Aabb b = c.bounds();
    return p.x >= b.min.x && p.y >= b.min.y && p.z >= b.min.z && p.x <= b.max.x && p.y <= b.max.y && p.z <= b.max.z;
  }
  const Vec3 local = box->transform()->InverseTransformPoint(p) - box->center;
  const Vec3 half = box->size * 0.5f;
  return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

bool Usable(const Collider* c) { return c && c->enabled() && c->gameObject()->activeInHierarchy(); }

// A shown control that a player can see: its object on screen and its own image (if any) drawn.
bool Visible(EventSystem& events, const std::string& name) {
  GameObject* go = events.FindShown(name);
  if (!go) return false;
  const Graphic* g = go->GetComponent<Graphic>();
  return !g || g->enabled();
}

}  // namespace

struct AutoplayDriver::Event {
  enum class Kind { Limit, Horn, Station, Signal };
  Kind kind = Kind::Limit;
  double from = 0.0;  // route coordinate where the engine's front enters it
  double to = 0.0;    // where the volume ends
  int limit = 0;
  Ref<Collider> collider;
  Ref<TrainSignalHandler> signal;
  std::string name;
  bool done = false;  // a horn zone: the horn has been blown in it
};

struct AutoplayDriver::Plan {
  struct Piece {
    Ref<RailSegment> segment;
    double start = 0.0;
    double length = 0.0;
  };
  std::vector<Piece> pieces;
  std::vector<Event> events;  // by `from`
  Ref<TrainMovementScript> train;
  Ref<RailTrain> rail;
  float frontOffset = 0.0f;  // of the engine collider's nose and tail along the train
  float rearOffset = 0.0f;
  size_t lastPiece = 0;

  // The route coordinate of a point `offset` along the train, or NaN when it is off the plan.
  double Coordinate(float offset) {
    RailTrain* r = rail.get();
    if (!r) return std::numeric_limits<double>::quiet_NaN();
    RailSegment* seg = r->SegmentAt(offset);
    const double d = r->DistanceOnSegmentAt(offset);
    for (size_t k = 0; k < pieces.size(); ++k) {
      const size_t i = (lastPiece + k) % pieces.size();
      if (pieces[i].segment.get() == seg) {
        lastPiece = i;
        return pieces[i].start + d;
      }
    }
    return std::numeric_limits<double>::quiet_NaN();
  }

  // True when a piece between the two coordinates cannot be driven on now (a switch must be thrown).
  bool NeedsSwitch(double from, double to) const {
    for (const Piece& p : pieces) {
      if (p.start + p.length < from || p.start > to) continue;
      if (RailSegment* s = p.segment.get(); s && !s->IsDrivable()) return true;
    }
    return false;
  }
};

namespace {

// How many platform zones lie along the track from `seg` onwards, looking `budget` units down it and
// taking the better way at every junction on the way (a few junctions deep).
int PlatformsDown(RailSegment* seg, double budget, int depth, const std::vector<Collider*>& platforms) {
  int found = 0;
  std::vector<RailSegment*> seen;
  while (seg && budget > 0.0) {
    if (std::find(seen.begin(), seen.end(), seg) != seen.end()) break;
    seen.push_back(seg);
    for (Collider* c : platforms) {
      for (double s = 0.0; s <= seg->length(); s += 4.0) {
        const RailPose pose = seg->PoseAt(s);
        if (Inside(*c, pose.position + pose.up)) {
          ++found;
          break;
        }
      }
    }
    budget -= seg->length();
    std::vector<RailSegment*> next;
    for (const Ref<RailSegment>& n : seg->next) {
      if (n.get()) next.push_back(n.get());
    }
    if (next.empty()) {
      seg = seg->NextDrivable();
      continue;
    }
    if (next.size() == 1 || depth <= 0) {
      seg = seg->NextDrivable() ? seg->NextDrivable() : next.front();
      continue;
    }
    int best = 0;
    for (RailSegment* n : next) best = std::max(best, PlatformsDown(n, budget, depth - 1, platforms));
    return found + best;
  }
  return found;
}

// How far the track runs on from `seg` (to a dead end or `budget`), taking the longer way at junctions
// a few deep.
double RunDown(RailSegment* seg, double budget, int depth) {
  double run = 0.0;
  std::vector<RailSegment*> seen;
  while (seg && run < budget) {
    if (std::find(seen.begin(), seen.end(), seg) != seen.end()) break;
    seen.push_back(seg);
    run += seg->length();
    std::vector<RailSegment*> next;
    for (const Ref<RailSegment>& n : seg->next) {
      if (n.get()) next.push_back(n.get());
    }
    if (next.empty()) break;
    if (next.size() == 1 || depth <= 0) {
      seg = seg->NextDrivable() ? seg->NextDrivable() : next.front();
      continue;
    }
    double longest = 0.0;
    for (RailSegment* n : next) longest = std::max(longest, RunDown(n, budget - run, depth - 1));
    return run + longest;
  }
  return run;
}

}  // namespace

bool AutoplayDriver::PlanRoute(Engine& engine) {
  plan_.reset();
  TrainMovementScript* train = TrainMovementScript::Instance();
  if (!train || !train->_EngineRigidBody.get()) return false;
  Rigidbody* engineBody = train->_EngineRigidBody.get();
  RailTrain* rail = engineBody->gameObject()->GetComponentInParent<RailTrain>();
  if (!rail || !rail->isPlaced()) return false;

  auto plan = std::make_unique<Plan>();
  plan->train = train;
  plan->rail = rail;
  float engineOffset = 0.0f;
  for (const RailTrain::BodyEntry& e : rail->entries()) {
    if (e.body.get() == engineBody) engineOffset = e.offset;
  }
  float half = 5.0f;
  float centre = 0.0f;
  if (const auto* box = engineBody->gameObject()->GetComponent<BoxCollider>()) {
    half = box->size.z * 0.5f * engineBody->transform()->lossyScale().z;
    centre = box->center.z;
  }
  plan->frontOffset = engineOffset + centre + half;
  plan->rearOffset = engineOffset + centre - half;

  // The platform zones still to serve, for choosing the way at junctions.
  std::vector<Collider*> platforms;
  std::vector<TriggerPropertiesForTrain*> volumes = engine.FindObjectsOfType<TriggerPropertiesForTrain>();
  for (TriggerPropertiesForTrain* v : volumes) {
    Collider* c = v->GetComponent<Collider>();
    if (v->mTriggerState == eTRIGGER_STATE::StationStop && Usable(c)) platforms.push_back(c);
  }

  // Walk the rails from under the engine's tail.
  RailSegment* seg = rail->SegmentAt(plan->rearOffset);
  double start = 0.0;
  while (seg && start < kPlanLength) {
    bool repeated = false;
    for (const Plan::Piece& p : plan->pieces) repeated = repeated || p.segment.get() == seg;
    if (repeated) break;
    plan->pieces.push_back({seg, start, seg->length()});
    start += seg->length();
    std::vector<RailSegment*> next;
    for (const Ref<RailSegment>& n : seg->next) {
      if (n.get()) next.push_back(n.get());
    }
    RailSegment* straight = seg->NextDrivable();
    if (next.size() <= 1) {
      seg = straight ? straight : (next.empty() ? nullptr : next.front());
      continue;
    }
    // The way past the most platform zones; between equal ways the one that runs on (a dead end is
    // no way at all), and between those the one the switch is set for.
    int best = -1;
    double bestRun = -1.0;
    RailSegment* pick = straight;
    for (RailSegment* n : next) {
      const int score = PlatformsDown(n, kBranchLook, 3, platforms);
      const double run = RunDown(n, kBranchLook, 3);
      const bool longer = run > bestRun + 1.0;
      const bool asLong = std::fabs(run - bestRun) <= 1.0;
      if (score > best || (score == best && (longer || (asLong && n == straight)))) {
        best = score;
        bestRun = run;
        pick = n;
      }
    }
    seg = pick;
  }
  if (plan->pieces.empty()) return false;

  // Place every volume that matters on the route.
  struct Candidate {
    Event event;
    Collider* collider;
    bool seen = false;
  };
  std::vector<Candidate> candidates;
  for (TriggerPropertiesForTrain* v : volumes) {
    Collider* c = v->GetComponent<Collider>();
    if (!Usable(c)) continue;
    Event e;
    e.name = v->gameObject()->name;
    e.collider = c;
    switch (v->mTriggerState) {
      case eTRIGGER_STATE::SpeedLimiter:
        e.kind = Event::Kind::Limit;
        e.limit = v->SpeedLimit;
        break;
      case eTRIGGER_STATE::Horn: e.kind = Event::Kind::Horn; break;
      case eTRIGGER_STATE::StationStop: e.kind = Event::Kind::Station; break;
      default: continue;
    }
    candidates.push_back({e, c});
  }
  for (TrainSignalHandler* s : engine.FindObjectsOfType<TrainSignalHandler>()) {
    Collider* c = s->_trainAlertExitCollider.get();
    if (!c) continue;
    Event e;
    e.kind = Event::Kind::Signal;
    e.name = s->gameObject()->name;
    e.collider = c;
    e.signal = s;
    candidates.push_back({e, c});
  }
  for (const Plan::Piece& p : plan->pieces) {
    RailSegment* segment = p.segment.get();
    for (double s = 0.0; s < p.length; s += kSample) {
      const RailPose pose = segment->PoseAt(s);
      const Vec3 point = pose.position + pose.up;
      for (Candidate& c : candidates) {
        const detail::Aabb b = c.collider->bounds();
        if (point.x < b.min.x || point.z < b.min.z || point.x > b.max.x || point.z > b.max.z) continue;
        if (!Inside(*c.collider, point)) continue;
        if (!c.seen) c.event.from = p.start + s;
        c.event.to = p.start + s;
        c.seen = true;
      }
    }
  }
  for (Candidate& c : candidates) {
    if (c.seen) plan->events.push_back(c.event);
  }
  std::sort(plan->events.begin(), plan->events.end(), [](const Event& a, const Event& b) { return a.from < b.from; });
  plan_ = std::move(plan);
  return true;
}

// ---- Controls -------------------------------------------------------------------------------------

AutoplayDriver::AutoplayDriver(bool careful) : careful_(careful) {}
AutoplayDriver::~AutoplayDriver() = default;

bool AutoplayDriver::Tap(const std::string& name) {
  auto it = lastTap_.find(name);
  if (it != lastTap_.end() && frame_ - it->second < kTapSpacing) return false;
  EventSystem* events = Engine::Current().FindSystem<EventSystem>();
  if (!events || !Visible(*events, name)) return false;
  if (!events->Tap(name)) return false;
  lastTap_[name] = frame_;
  return true;
}

void AutoplayDriver::SetAccelerator(float value) {
  // Most frames ask for the setting the slider already has: that needs no search of the screen.
  if (Slider* known = accelerator_.get();
      known && std::fabs(known->value() - std::clamp(value, known->minValue, known->maxValue)) < 0.01f) {
    return;
  }
  EventSystem* events = Engine::Current().FindSystem<EventSystem>();
  if (!events) return;
  GameObject* go = events->FindShown("Accelerometer");
  Slider* slider = go ? go->GetComponent<Slider>() : nullptr;
  accelerator_ = slider;
  if (!slider || !slider->interactable) return;
  value = std::clamp(value, slider->minValue, slider->maxValue);
  if (std::fabs(slider->value() - value) < 0.01f) return;
  events->DragSlider("Accelerometer", value);
}

void AutoplayDriver::SetBrake(bool on) {
  if (on == braking_) return;
  EventSystem* events = Engine::Current().FindSystem<EventSystem>();
  if (!events) return;
  if (on) {
    if (!Visible(*events, "Halt") || !events->Hold("Halt")) return;
    braking_ = true;
  } else {
    events->Release("Halt");
    braking_ = false;
    stopping_ = false;
  }
}

void AutoplayDriver::ReleaseAll() {
  EventSystem* events = Engine::CurrentOrNull() ? Engine::Current().FindSystem<EventSystem>() : nullptr;
  if (events) {
    if (braking_) events->Release("Halt");
    if (steerUntil_ >= 0) events->Release("DirectionChangeSlider");
  }
  braking_ = false;
  stopping_ = false;
  steerUntil_ = -1;
  plan_.reset();
}

// ---- What to do, by state -------------------------------------------------------------------------

void AutoplayDriver::Control(Engine& engine) {
  ++frame_;
  EventSystem* events = engine.FindSystem<EventSystem>();
  GamePlayManager* level = GamePlayManager::Instance();
  if (level != level_.get()) {
    // A new level run (another scene, or the same one loaded again): its controls are new and
    // nothing is held any more.
    level_ = level;
    braking_ = stopping_ = false;
    steerUntil_ = -1;
    chainSeen_ = 0;
    plan_.reset();
    lastTap_.clear();
  }
  if (!events || !level) {
    activity_ = "no level to drive";
    return;
  }
  // On the endless track every section chained on ahead changes the way ahead: plan it again.
  if (PatternManager* patterns = PatternManager::Instance(); patterns && patterns->sectionsPlaced() != chainSeen_) {
    chainSeen_ = patterns->sectionsPlaced();
    plan_.reset();
  }
  if (steerUntil_ >= 0 && frame_ >= steerUntil_) {
    events->Release("DirectionChangeSlider");
    steerUntil_ = -1;
  }

  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::InitialDelay: activity_ = "watching the opening views"; break;
    case eGAME_STATE::StartStation:
    case eGAME_STATE::MiddleStation:
    case eGAME_STATE::LastStation:
      if (braking_) SetBrake(false);
      Doors(engine);
      break;
    case eGAME_STATE::GamePlay:
      if (level->IsInstructionAvlaiable || level->isTutorialCompletePopUpShow) {
        Tutorial(engine);
      } else {
        Drive(engine);
      }
      break;
    case eGAME_STATE::Instruction:
      activity_ = "confirming a tutorial message";
      if (!Tap("InsOkButton")) {
        // A message whose OK button is not drawn is left through the brake button.
        if (braking_) SetBrake(false);
        Tap("Halt");
      }
      break;
    case eGAME_STATE::Pause:
      activity_ = "resuming";
      Tap("Resume");
      break;
    case eGAME_STATE::LevelComplete: activity_ = "done: level complete"; break;
    case eGAME_STATE::LevelFailed: activity_ = "done: level failed"; break;
    default: break;
  }
}

void AutoplayDriver::Doors(Engine& engine) {
  EventSystem* events = engine.FindSystem<EventSystem>();
  activity_ = "at the platform";
  if (Visible(*events, "DoorOpen")) {
    activity_ = "opening the doors";
    Tap("DoorOpen");
  } else if (Visible(*events, "DoorClose")) {
    activity_ = "closing the doors";
    Tap("DoorClose");
  }
}

void AutoplayDriver::Tutorial(Engine& engine) {
  GamePlayManager* level = GamePlayManager::Instance();
  activity_ = "following the tutorial";
  if (level->isTutorialCompletePopUpShow) {
    Tap("tutorialContinue");
    return;
  }
  switch (GlobalVariables::mInsState) {
    case e_INSTRUCTION_STATE::CameraButton: Tap("CameraButton"); break;
    case e_INSTRUCTION_STATE::Accelration: SetAccelerator(1.0f); break;
    case e_INSTRUCTION_STATE::Break: Tap("Halt"); break;
    case e_INSTRUCTION_STATE::Horn:
    case e_INSTRUCTION_STATE::TimeForLevels:
    case e_INSTRUCTION_STATE::SpeedLimit:
    case e_INSTRUCTION_STATE::Speed:
    case e_INSTRUCTION_STATE::XpPoints: Tap("InsOkButton"); break;
    default:
      // A message from a volume on the track: the time stops in a moment and it is confirmed then.
      Drive(engine);
      break;
  }
}

void AutoplayDriver::Lights() {
  GamePlayManager* level = GamePlayManager::Instance();
  if (!level || level->isLightsOn) return;
  for (Light* light : Engine::Current().FindObjectsOfType<Light>()) {
    if (light->type != LightType::Directional) continue;
    if (light->intensity <= ThemeDef::kMoonlight) Tap("Light");  // a night's moon, not a day's sun
    return;
  }
}

void AutoplayDriver::Drive(Engine& engine) {
  GamePlayManager* level = GamePlayManager::Instance();
  if (careful_) Lights();
  if (!plan_ && !PlanRoute(engine)) {
    activity_ = "looking for the train";
    return;
  }
  double front = plan_->Coordinate(plan_->frontOffset);
  if (std::isnan(front)) {
    // Off the plan (a junction went the other way, or the train was moved): plan again from here.
    if (!PlanRoute(engine)) return;
    front = plan_->Coordinate(plan_->frontOffset);
    if (std::isnan(front)) return;
  }
  TrainMovementScript* train = plan_->train.get();
  RailTrain* rail = plan_->rail.get();
  if (!train || !rail) {
    plan_.reset();
    return;
  }
  const double v = std::fabs(rail->speed());
  const double top = std::max(1.0f, train->_fMaxSpeedOfTrain);
  // Racing, the limits cost XP only: full speed.
  const bool race = GlobalVariables::isMultiPlayerMode;
  const int limitNow = race ? static_cast<int>(top) + 1 : train->m_iSpeedLimiterValue;

  // Horn: blown once in every horn zone, a little way in. The open zone itself (the level's horn
  // hint) is the check for a zone the plan has not placed.
  for (Event& e : plan_->events) {
    if (e.kind == Event::Kind::Horn && !e.done && front >= e.from + 2.0 && front <= e.to) e.done = Tap("Horn");
  }
  if (level->mb_HornEnabled) Tap("Horn");

  // A junction offered: take it when the planned way lies over the other track.
  if (level->mDirectionToChange != eDIRECTION_TO_CHANGE::None && steerUntil_ < 0 &&
      plan_->NeedsSwitch(front, front + 400.0)) {
    EventSystem* events = engine.FindSystem<EventSystem>();
    const float push = level->mDirectionToChange == eDIRECTION_TO_CHANGE::Right ? 1.0f : -1.0f;
    if (events && Visible(*events, "DirectionChangeSlider") && events->HoldSlider("DirectionChangeSlider", push)) {
      steerUntil_ = frame_ + kSteerFrames;
    }
  }

  // The speed wanted now: under the limit in force, and low enough to meet every slower place ahead.
  const double keepUnits = careful_ ? CarefulUnits(limitNow) : limitNow - 1;
  const double deceleration = careful_ ? kCarefulDeceleration : kPlanDeceleration;
  const double cruise = UnitsPerSecond(keepUnits);
  double wanted = cruise;
  std::string reason = "cruising under " + std::to_string(limitNow);
  const Event* stopAt = nullptr;
  double stopPoint = 0.0;
  auto meet = [&](double distance, double speedThere, const std::string& why) {
    const double room = std::max(0.0, distance - v * kReactionSeconds);
    const double allowed = std::sqrt(speedThere * speedThere + 2.0 * deceleration * room);
    if (allowed < wanted) {
      wanted = allowed;
      reason = why;
    }
  };
  for (const Event& e : plan_->events) {
    if (!race && e.kind == Event::Kind::Limit && e.from > front && e.limit < limitNow) {
      // Careful, the new limit is kept from its sign on.
      const double at = careful_ ? e.from - kSpeedSignLead : e.from;
      const double there = UnitsPerSecond(careful_ ? CarefulUnits(e.limit) : e.limit - 1);
      if (at > front) {
        meet(at - front, there, "slowing for the limit " + std::to_string(e.limit));
      } else if (there < wanted) {
        wanted = there;
        reason = "keeping to the coming limit " + std::to_string(e.limit);
      }
    }
    if (e.kind == Event::Kind::Signal && Usable(e.collider.get()) && e.signal.get() &&
        e.signal->mCurrentSignal != e_TRAIN_SIGNAL::Green && e.from > front - 1.0 && !stopAt) {
      stopAt = &e;
      stopPoint = e.from - 6.0;
    }
    if (e.kind == Event::Kind::Station && Usable(e.collider.get()) && e.to > front && !stopAt) {
      stopAt = &e;
      // The engine comes to rest with its nose in the middle of the zone (long zones: 40 in).
      stopPoint = e.from + std::min(40.0, (e.to - e.from) * 0.5);
    }
  }
  bool holdStill = false;
  if (stopAt) {
    const std::string what = stopAt->kind == Event::Kind::Signal ? "waiting at the signal " : "stopping at ";
    if (front < stopPoint) {
      meet(stopPoint - front, 0.0, what + stopAt->name);
      // Close to the point: creep on slowly rather than stand short of it.
      if (stopPoint - front < 15.0 && wanted < 3.0) {
        wanted = std::min(wanted + 2.0, 4.0);
        reason = "creeping to " + stopAt->name;
      }
    }
    if (stopAt->kind == Event::Kind::Station && front >= stopAt->from + 3.0) {
      // In the zone: stand still and let the station take over.
      holdStill = true;
      reason = what + stopAt->name;
    }
    if (stopAt->kind == Event::Kind::Signal && front >= stopPoint - 1.0) {
      holdStill = true;
      reason = what + stopAt->name;
    }
  }

  if (holdStill) {
    SetAccelerator(0.0f);
    SetBrake(true);
    stopping_ = true;
    activity_ = reason;
    return;
  }
  if (stopping_) SetBrake(false);

  if (v > wanted + 0.4) {
    SetBrake(true);
  } else if (braking_ && v < wanted - 0.3) {
    SetBrake(false);
  }
  if (braking_) {
    activity_ = "braking: " + reason;
    return;
  }
  // Full power while well below the speed wanted (the torque builds up slowly); then the accelerator
  // caps the speed there.
  const double wantedUnits = std::min<double>(keepUnits, wanted * wanted / 5.0);
  float throttle = static_cast<float>(std::clamp(wantedUnits / top, 0.0, 1.0));
  if (v < wanted - 1.5) throttle = 1.0f;
  if (wanted < 0.5) throttle = 0.0f;
  SetAccelerator(throttle);
  activity_ = reason;
}

// ---- Whole levels ---------------------------------------------------------------------------------

std::string ResultLine(const AutoplayResult& r) {
  auto round = [](double v, double step) { return std::round(v / step) * step; };
  Json j = Json::object();
  j["level"] = r.level;
  j["result"] = r.result;
  j["stars"] = r.stars;
  j["xp"] = r.xp;
  j["timeLeft"] = round(r.timeLeft, 0.1);
  j["simSeconds"] = round(r.simSeconds, 0.1);
  j["wallSeconds"] = round(r.wallSeconds, 0.01);
  // Field order as documented rather than alphabetical.
  std::string line = "{";
  for (const char* key : {"level", "result", "stars", "xp", "timeLeft", "simSeconds", "wallSeconds"}) {
    if (line.size() > 1) line += ",";
    line += Json(key).dump() + ":" + ShowValue(j[key]);
  }
  if (!r.error.empty()) line += ",\"error\":" + Json(r.error).dump();
  return line + "}";
}

AutoplayResult PlayLevel(FrameStepper& frames, int number, double limitSeconds, bool careful) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point wallStart = Clock::now();
  AutoplayResult r;
  r.level = number;
  const std::string scene = "Level" + std::to_string(number);
  Engine& engine = frames.engine();
  if (SceneRegistry::IndexOf(scene) < 0) {
    r.result = "error";
    r.error = "there is no level " + std::to_string(number);
    return r;
  }
  // As the level page starts a level.
  GlobalVariables::isSinglePlayerMode = true;
  GlobalVariables::isMultiPlayerMode = false;
  GlobalVariables::isEndlessMode = false;
  GlobalVariables::iCurrentLevel = number;
  PlayerPrefs::SetInt("CurrentLevel_Playerpref", number);
  Time::SetTimeScale(1.0f);
  if (!engine.LoadSceneNow(scene)) {
    r.result = "error";
    r.error = "scene '" + scene + "' could not be built";
    return r;
  }
  // A level whose content has errors built only its error page: nothing to drive.
  if (const LevelBuildReport& build = LastLevelBuild(); build.level == number && !build.errors.empty()) {
    r.result = "error";
    const size_t more = build.errors.size() - 1;
    r.error = "level " + std::to_string(number) + " could not be loaded: " + build.errors.front() +
              (more > 0 ? " (and " + std::to_string(more) + " more problems)" : "");
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return r;
  }
  const double simStart = engine.time().time;
  bool started = false;  // the new level has been seen running (the last level's result is not this one's)
  AutoplayDriver driver(careful);
  const float frame = 1.0f / 60.0f;
  const auto limitFrames = static_cast<std::int64_t>(limitSeconds * 60.0);
  std::int64_t settle = -1;  // frames left to let the result pop-up fill in
  for (std::int64_t i = 0; i < limitFrames; ++i) {
    if (!frames.Step(frame, [&] { driver.Control(engine); })) {
      r.result = "error";
      r.error = "the window was closed";
      break;
    }
    const eGAME_STATE state = GlobalVariables::mGameState;
    const bool over = state == eGAME_STATE::LevelComplete || state == eGAME_STATE::LevelFailed;
    started = started || !over;
    if (settle < 0 && started && over) {
      r.result = state == eGAME_STATE::LevelComplete ? "completed" : "failed";
      r.simSeconds = engine.time().time - simStart;
      if (GameTimerHandler* timer = GameTimerHandler::Instance()) r.timeLeft = std::max(0.0f, timer->mf_LevelCompleteTimer);
      // The result is counted 0.9 s after the level completes.
      settle = 75;
    }
    if (settle >= 0 && settle-- == 0) break;
  }
  if (r.result.empty()) {
    r.result = "stuck";
    r.simSeconds = engine.time().time - simStart;
    if (GameTimerHandler* timer = GameTimerHandler::Instance()) r.timeLeft = std::max(0.0f, timer->mf_LevelCompleteTimer);
  }
  if (GamePlayManager* level = GamePlayManager::Instance()) {
    r.stars = level->unlockedStars;
    r.xp = level->mi_XPPoint;
  }
  driver.ReleaseAll();
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  return r;
}

std::string RaceResultLine(const RaceAutoplayResult& r) {
  auto round = [](double v, double step) { return std::round(v / step) * step; };
  Json j = Json::object();
  j["result"] = r.result;
  j["intelligence"] = r.intelligence;
  j["track"] = r.track;
  j["simSeconds"] = round(r.simSeconds, 0.1);
  j["trackName"] = r.trackName;
  j["opponentTrain"] = r.opponentTrain;
  j["wallSeconds"] = round(r.wallSeconds, 0.01);
  std::string line = "{";
  for (const char* key : {"result", "intelligence", "track", "simSeconds", "trackName", "opponentTrain", "wallSeconds"}) {
    if (line.size() > 1) line += ",";
    line += Json(key).dump() + ":" + ShowValue(j[key]);
  }
  if (!r.error.empty()) line += ",\"error\":" + Json(r.error).dump();
  return line + "}";
}

RaceAutoplayResult PlayRace(FrameStepper& frames, int intelligence, int track, double limitSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point wallStart = Clock::now();
  RaceAutoplayResult r;
  r.track = track;
  Engine& engine = frames.engine();
  auto fail = [&](const std::string& error) {
    r.result = "error";
    r.error = error;
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return r;
  };
  if (SceneRegistry::IndexOf(kRaceSceneName) < 0) return fail("there is no race scene (no race tracks in data/races)");
  const std::vector<int> tracks = RaceTrackNumbers();
  if (track != 0 && std::find(tracks.begin(), tracks.end(), track) == tracks.end()) {
    return fail("there is no race track " + std::to_string(track));
  }
  // As the race menu starts a race.
  GlobalVariables::isSinglePlayerMode = false;
  GlobalVariables::isEndlessMode = false;
  GlobalVariables::isMultiPlayerMode = true;
  TrainMultiPlayerManager::chosenTrack = track;
  Time::SetTimeScale(1.0f);
  if (!engine.LoadSceneNow(kRaceSceneName)) return fail(std::string("scene '") + kRaceSceneName + "' could not be built");
  if (const LevelBuildReport& build = LastRaceBuild(); !build.errors.empty()) {
    return fail("race track " + std::to_string(build.level) + " could not be loaded: " + build.errors.front());
  }
  TrainMultiPlayerManager* manager = TrainMultiPlayerManager::Instance();
  if (!manager) return fail("the race scene has no race manager");
  manager->fixedIntelligence = intelligence;
  r.track = manager->trackNumber;
  r.trackName = manager->trackName;
  Ref<TrainMultiPlayerManager> race = manager;

  const double simStart = engine.time().time;
  AutoplayDriver driver;
  const float frame = 1.0f / 60.0f;
  const auto limitFrames = static_cast<std::int64_t>(limitSeconds * 60.0);
  std::int64_t settle = -1;
  for (std::int64_t i = 0; i < limitFrames; ++i) {
    if (!frames.Step(frame, [&] { driver.Control(engine); })) return fail("the window was closed");
    const eGAME_STATE state = GlobalVariables::mGameState;
    if (settle < 0 && (state == eGAME_STATE::LevelComplete || state == eGAME_STATE::LevelFailed)) {
      r.result = state == eGAME_STATE::LevelComplete ? "won" : "lost";
      r.simSeconds = engine.time().time - simStart;
      settle = 75;  // the result pop-up fills in 0.9 s later
    }
    if (settle >= 0 && settle-- == 0) break;
  }
  if (r.result.empty()) {
    r.result = "stuck";
    r.simSeconds = engine.time().time - simStart;
  }
  if (TrainMultiPlayerManager* m = race) {
    r.intelligence = m->inteligenceLevel;
    r.opponentTrain = m->isAIEnabled ? m->OpponentTrainId() : -1;
  }
  driver.ReleaseAll();
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
  return r;
}

int RunAutoplay(FrameStepper& frames, const std::vector<int>& levels, std::ostream& out, bool careful) {
  bool allCompleted = !levels.empty();
  for (int n : levels) {
    AutoplayResult r = PlayLevel(frames, n, 1800.0, careful);
    out << ResultLine(r) << std::endl;
    allCompleted = allCompleted && r.result == "completed";
  }
  return allCompleted ? 0 : 1;
}

std::vector<int> RegisteredLevels() {
  std::vector<int> levels;
  for (int i = 0; i < SceneRegistry::Count(); ++i) {
    const std::string name = SceneRegistry::NameAt(i);
    if (name.rfind("Level", 0) != 0 || name.size() == 5) continue;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n > 0) levels.push_back(n);
  }
  return levels;
}

namespace {

// A picture of an autoplay run (--screenshot): the run is played undrawn, so quickly, for --frames
// frames (or, without them, as long as the run may last), then that moment is drawn once and written.
double PictureRunSeconds(const Program& program, double longest) {
  const int frames = program.options().frames;
  return frames > 0 ? frames * static_cast<double>(Program::kFixedFrame) : longest;
}

bool SaveDrawnMoment(Program& program) {
  return program.CaptureNow(true) && program.SaveScreenshot(program.options().screenshot);
}

}  // namespace

int RunAutoplay(Program& program, const std::string& which) {
  if (which == "endless") return RunEndlessAutoplay(program);
  if (which == "race" || which.rfind("race:", 0) == 0) {
    // race, race:I or race:I:T
    int numbers[2] = {0, 0};
    bool ok = true;
    size_t at = 4;
    for (int k = 0; k < 2 && at < which.size(); ++k) {
      const size_t end = std::min(which.find(':', at + 1), which.size());
      auto [stop, ec] = std::from_chars(which.data() + at + 1, which.data() + end, numbers[k]);
      ok = ok && which[at] == ':' && ec == std::errc() && stop == which.data() + end;
      at = end;
    }
    ok = ok && at >= which.size() && numbers[0] >= 0 && numbers[0] <= 4 && numbers[1] >= 0;
    if (!ok) {
      std::cerr << "railexpress: --autoplay race takes race, race:I (intelligence 1 to 4, 0 drawn) or race:I:T "
                   "(and track T); found '"
                << which << "'\n";
      return 2;
    }
    ProgramStepper frames(program);
    const bool picture = !program.options().screenshot.empty();
    if (picture) program.SetDrawing(false);
    RaceAutoplayResult r = PlayRace(frames, numbers[0], numbers[1], picture ? PictureRunSeconds(program, 900.0) : 900.0);
    if (picture && program.options().frames > 0 && r.result == "stuck") r.result = "running";  // stopped for the picture
    std::cout << RaceResultLine(r) << std::endl;
    if (r.result == "error") return 2;
    // A picture run ends where its picture is taken, the race over or not.
    if (picture) return SaveDrawnMoment(program) ? 0 : 1;
    return r.result == "won" || r.result == "lost" ? 0 : 1;
  }
  const bool careful = program.options().careful;
  const std::vector<int> known = RegisteredLevels();
  std::vector<int> levels;
  if (which == "all") {
    levels = known;
  } else {
    int n = 0;
    auto [end, ec] = std::from_chars(which.data(), which.data() + which.size(), n);
    if (ec != std::errc() || end != which.data() + which.size() ||
        std::find(known.begin(), known.end(), n) == known.end()) {
      std::string list;
      for (int k : known) list += (list.empty() ? "" : ", ") + std::to_string(k);
      std::cerr << "railexpress: --autoplay wants a level number or all; there is no level '" << which
                << "' (levels: " << list << ")\n";
      return 2;
    }
    levels.push_back(n);
  }
  ProgramStepper frames(program);
  const AppOptions& options = program.options();
  if (options.screenshot.empty()) return RunAutoplay(frames, levels, std::cout, careful);
  program.SetDrawing(false);
  AutoplayResult r = PlayLevel(frames, levels.front(), PictureRunSeconds(program, 1800.0), careful);
  if (options.frames > 0 && r.result == "stuck") r.result = "running";  // stopped for the picture
  std::cout << ResultLine(r) << std::endl;
  if (r.result == "error" || !SaveDrawnMoment(program)) return 1;
  // What drawing the moment took, against the budgets (the first drawn frame draws the whole shadow
  // map, as a frame after the sun's view moved does).
  if (GlRenderer* renderer = program.renderer()) {
    const GlFrameStats& f = renderer->lastFrame();
    std::cout << "railexpress: the picture took " << f.triangles() - f.shadow.triangles << " triangles in "
              << f.drawCalls() - f.shadow.drawCalls << " draw calls, and " << f.shadow.triangles
              << " into the shadow map" << std::endl;
  }
  return 0;
}

}  // namespace rx::app
