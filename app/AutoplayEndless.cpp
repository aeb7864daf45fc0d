/*
 * Plays the endless mode with the autoplay driver for a set number of fixed 1/60 s frames and
 * reports how the run went as JSON lines. RunEndlessAutoplay turns the program's options into a
 * frame count and an optional picture callback, then hands both to DriveEndless. That loads the
 * scene, steps the frames with the driver working the controls in each, and compares the game's
 * state with a Tally after every step. A progress line goes out per minute of game time, and the
 * final result decides the exit code.
 */
#include "app/AutoplayEndless.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "app/ScenarioQueries.h"
#include "level/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "scenes/EndlessScene.h"
#include "state/GlobalVariables.h"
#include "train/PatternManager.h"
#include "train/TrainMovementScript.h"

namespace rx::app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerMinute = 60 * 60;
// How long after entering a section its picture is taken (frames): clear of the entry volumes.
constexpr int kPictureFrames = 5 * 60;
// Counted from the first picture, not from the section's start: 300 + 1800 frames puts the second
// one 35 s in.
constexpr int kSecondPictureFrames = 30 * 60;
// Pictures of this many sections at most.
constexpr int kPictures = 8;

// Resident memory of this process (MB), from /proc; 0 where there is none.
double ResidentMegabytes() {
  // The first two numbers of statm are total and resident size in pages, hence the page size
  // below: 25600 pages of 4096 bytes give 100 MB.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  unsigned long size = 0;
  unsigned long resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  if (read != 2) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Null when the train, its engine body or the rails above it in the hierarchy are absent, so
// callers test the result on each frame.
RailTrain* PlayerRails() {
  TrainMovementScript* train = TrainMovementScript::Instance();
  Rigidbody* engine = train ? train->_EngineRigidBody.get() : nullptr;
  return engine ? engine->gameObject()->GetComponentInParent<RailTrain>() : nullptr;
}

// What the run has done so far, read from the game between frames.
struct Tally {
  int sections = 0;    // chained so far (each chain is the train entering a section)
  int stations = 0;    // stops completed (the Station state left for driving)
  int missed = 0;      // sections left behind without a stop at their station
  // Value of stations when the latest section was chained; if it is still equal at the next chain,
  // no stop was made in between.
  int stopsAtChain = 0;
  double travelled = 0.0;
  double farthest = 0.0;  // of the engine from the world origin, horizontally (units)
  eGAME_STATE last = eGAME_STATE::None;
};

// Writes one JSON object on one line and flushes it, so the progress can be followed during a long
// run.
void WriteMinute(std::ostream& out, int minute, const Tally& t, Engine& engine) {
  const GamePlayManager* level = GamePlayManager::Instance();
  // Invokes, routines and tweens still alive, added into one number; a steady rise from minute to
  // minute means work is piling up.
  std::size_t scheduled = engine.pendingInvokeCount() + engine.runningRoutineCount();
  if (const TweenSystem* tweens = engine.FindSystem<TweenSystem>()) scheduled += tweens->activeCount();
  Json j = Json::object();
  j["minute"] = minute;
  j["sections"] = t.sections;
  j["stations"] = t.stations;
  j["missed"] = t.missed;
  j["distance"] = level ? level->mi_XPPoint : 0;
  j["travelled"] = std::round(t.travelled * 10.0) / 10.0;
  j["farthest"] = std::round(t.farthest * 10.0) / 10.0;
  j["objects"] = engine.objects().size();
  j["scheduled"] = scheduled;
  j["rssMB"] = std::round(ResidentMegabytes() * 10.0) / 10.0;
  // Joined key by key so that the fields come out in the order listed here.
  std::string line = "{";
  for (const char* key : {"minute", "sections", "stations", "missed", "distance", "travelled", "farthest", "objects", "scheduled",
                          "rssMB"}) {
    if (line.size() > 1) line += ",";
    line += Json(key).dump() + ":" + ShowValue(j[key]);
  }
  out << line << "}" << std::endl;
}

}  // namespace

EndlessRunResult DriveEndless(FrameStepper& frames, std::int64_t total, std::ostream& out,
                              const std::function<void(int)>& inSection) {
  EndlessRunResult r;
  Engine& engine = frames.engine();
  // Checked before the mode flags change, so a missing scene leaves the global state as it was.
  if (SceneRegistry::IndexOf(kEndlessSceneName) < 0) {
    r.result = "error";
    r.error = fmt::format("there is no scene {}", kEndlessSceneName);
    return r;
  }
  // As train selection's Play starts the endless mode.
  GlobalVariables::isEndlessMode = true;
  GlobalVariables::isSinglePlayerMode = false;
  GlobalVariables::isMultiPlayerMode = false;
  Time::SetTimeScale(1.0f);
  // A load can succeed and still leave build errors, so both are tested.
  if (!engine.LoadSceneNow(kEndlessSceneName) || !LastEndlessBuildErrors().empty()) {
    r.result = "error";
    r.error = LastEndlessBuildErrors().empty() ? "the endless scene could not be built"
                                               : "the endless track could not be loaded: " + LastEndlessBuildErrors().front();
    return r;
  }
  // Taken after the load, so simSeconds covers only the driven frames.
  const double simStart = engine.time().time;
  AutoplayDriver driver;
  Tally t;
  std::int64_t pictureAt = -1;
  for (std::int64_t i = 1; i <= total; ++i) {
    if (!frames.Step(kFrame, [&] { driver.Control(engine); })) {
      r.result = "error";
      r.error = "the window was closed";
      break;
    }
    const eGAME_STATE state = GlobalVariables::mGameState;
    // A stop counts on the frame when Station gives way to GamePlay, which needs the state of the
    // frame before.
    if (t.last == eGAME_STATE::Station && state == eGAME_STATE::GamePlay) ++t.stations;
    t.last = state;
    if (RailTrain* rails = PlayerRails()) {
      // The absolute speed makes rolling backwards add distance too.
      t.travelled += std::fabs(rails->speed()) * kFrame;
      const Vec3 at = rails->TrackPoseAt().position;
      // The larger of the two horizontal offsets, not the straight-line distance: x 300 and z -400
      // give 400.
      t.farthest = std::max(t.farthest, static_cast<double>(std::max(std::fabs(at.x), std::fabs(at.z))));
    }
    if (PatternManager* patterns = PatternManager::Instance(); patterns && patterns->sectionsPlaced() != t.sections) {
      // A section was chained ahead. The one just left behind had one station; it was served when a
      // stop was completed since the last chain.
      if (t.sections > 0 && t.stations == t.stopsAtChain) ++t.missed;
      t.stopsAtChain = t.stations;
      t.sections = patterns->sectionsPlaced();
      pictureAt = i + kPictureFrames;
    }
    // Each section has two picture numbers: section 3 gives 5 for the first and 6 for the second.
    // A new chain moves pictureAt on, so a section left early gets no second picture.
    if (inSection && (i == pictureAt || i == pictureAt + kSecondPictureFrames)) inSection(t.sections * 2 - (i == pictureAt ? 1 : 0));
    if (state == eGAME_STATE::LevelFailed) {
      r.result = "failed";
      break;
    }
    if (i % kFramesPerMinute == 0) WriteMinute(out, static_cast<int>(i / kFramesPerMinute), t, engine);
  }
  // No result by now means that every frame ran without a failure, which is the good outcome here.
  if (r.result.empty()) r.result = "running";
  r.sections = t.sections;
  r.stations = t.stations;
  r.missed = t.missed;
  if (const GamePlayManager* level = GamePlayManager::Instance()) r.distance = level->mi_XPPoint;
  r.simSeconds = engine.time().time - simStart;
  driver.ReleaseAll();
  return r;
}

int RunEndlessAutoplay(Program& program) {
  ProgramStepper frames(program);
  std::function<void(int)> picture;
  const std::string shot = program.options().screenshot;
  if (!program.headless() && !shot.empty()) {
    program.SetDrawing(false);
    // Stays an empty function when headless or without a path, which DriveEndless tests before
    // calling it.
    picture = [&program, shot](int section) {
      if (section > kPictures) return;
      const size_t dot = shot.rfind('.');
      // The number goes before the extension: run.png becomes run-s3.png, and run becomes run-s3.
      const std::string name = dot == std::string::npos ? shot + "-s" + std::to_string(section)
                                                        : shot.substr(0, dot) + "-s" + std::to_string(section) + shot.substr(dot);
      if (program.CaptureNow()) program.SaveScreenshot(name);
    };
  }
  // --frames, when given, ends the run as it ends a level's; else --minutes does.
  const AppOptions& options = program.options();
  // Minutes are widened to 64 bits before the multiplication; 10 minutes are 36000 frames.
  const std::int64_t total = options.frames > 0 ? static_cast<std::int64_t>(options.frames)
                                                : static_cast<std::int64_t>(options.minutes) * kFramesPerMinute;
  EndlessRunResult r = DriveEndless(frames, total, std::cout, picture);
  std::string line = "{\"result\":" + Json(r.result).dump() + ",\"sections\":" + std::to_string(r.sections) +
                     ",\"stations\":" + std::to_string(r.stations) + ",\"missed\":" + std::to_string(r.missed) +
                     ",\"distance\":" + std::to_string(r.distance) + ",\"simSeconds\":" +
                     ShowValue(Json(std::round(r.simSeconds * 10.0) / 10.0));
  if (!r.error.empty()) line += ",\"error\":" + Json(r.error).dump();
  std::cout << line << "}" << std::endl;
  // Exit code 0 needs both a run that lasted to its last frame and no missed station.
  return r.result == "running" && r.missed == 0 ? 0 : 1;
}

}  // namespace rx::app
