#pragma once
// The autoplay driver: plays a level the way a careful player would, through the controls a player
// touches (the named UI controls, pressed and dragged through the EventSystem's scenario helpers). It
// never writes the train's or the level controller's fields; it reads the scene the way a player reads
// the track ahead: the limit signs, horn zones, junction offers, signals and platforms along the route.
//
// In a race it races: full power whatever the limits (they only cost XP), and still the junctions, the
// red race signals and the finish.
//
// What it does, by level state:
//   StartStation, MiddleStation, LastStation  opens the doors when "DoorOpen" shows, closes them when
//                                             "DoorClose" shows
//   GamePlay       drives: full power to build up torque, then the accelerator set to hold just under
//                  the limit; brakes ("Halt" held) ahead of a lower limit, before a red signal and to
//                  stop inside the next platform zone; blows the "Horn" in every horn zone; pushes the
//                  "DirectionChangeSlider" the offered way at a junction whose diverging track the
//                  route needs (the way to the next platform); walks through the first-run tutorial
//   Instruction    confirms the message ("InsOkButton", or "Halt" when that is the only way on)
//   Pause          resumes
//
// The route is planned when driving begins: from the engine along the rails, choosing at each junction
// the way that passes the most platform zones, and every trigger volume it crosses is placed on it by
// distance. The plan is redone whenever the engine leaves it.
//
// Careful (--careful) it drives the way a player out for three stars does: a clear margin under every
// limit (a fifth of it, at least 5 speed units), each lower limit met by its sign rather than at it,
// braking planned gently, and the head lights on after dark. The XP clock pays for every second spent
// within the limits, so the careful run earns the most XP a level gives a tidy driver; the levels'
// star targets and time limits are set from it.
//
// Runs headless and in a window alike: it acts only between frames, through FrameStepper.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace rx {
class Engine;
class GamePlayManager;
class Collider;
class RailSegment;
class RailTrain;
class Slider;
class TrainMovementScript;
}  // namespace rx

namespace rx::app {

class Program;

// The frames the scenario runner and the autoplay advance. Step runs one frame of `seconds`; `feed` is
// called after the frame's input has been aged (Input::NewFrame) and before the engine's frame: where
// touches, keys and control presses go in.
class FrameStepper {
 public:
  virtual ~FrameStepper() = default;
  virtual Engine& engine() = 0;
  // False once no further frame can run (the window was closed).
  virtual bool Step(float seconds, const std::function<void()>& feed) = 0;
  // Writes what the window shows now to a PNG file. False, with `error` set, when there is no window
  // (a headless run draws nothing) or the file cannot be written.
  virtual bool Shot(const std::string& path, std::string& error) {
    (void)path;
    error = "a headless run draws nothing";
    return false;
  }
  // Whether Shot can work at all.
  virtual bool drawn() const { return false; }
};

// A bare headless engine (tests).
class EngineStepper final : public FrameStepper {
 public:
  explicit EngineStepper(Engine& engine) : engine_(engine) {}
  Engine& engine() override { return engine_; }
  bool Step(float seconds, const std::function<void()>& feed) override;

 private:
  Engine& engine_;
};

// The running program, with or without its window.
class ProgramStepper final : public FrameStepper {
 public:
  explicit ProgramStepper(Program& program) : program_(program) {}
  Engine& engine() override;
  bool Step(float seconds, const std::function<void()>& feed) override;
  bool Shot(const std::string& path, std::string& error) override;
  bool drawn() const override;

 private:
  Program& program_;
};

class AutoplayDriver {
 public:
  explicit AutoplayDriver(bool careful = false);
  ~AutoplayDriver();
  AutoplayDriver(const AutoplayDriver&) = delete;
  AutoplayDriver& operator=(const AutoplayDriver&) = delete;

  // Reads the game as the last frame left it and works the controls for the next frame. Call once
  // before every frame (from FrameStepper's feed) while the driver has the train.
  void Control(Engine& engine);
  // Lets go of every control it holds (the brake, a junction push).
  void ReleaseAll();

  // What it is doing now ("boarding", "braking for StationStop_2" …), for messages.
  const std::string& activity() const { return activity_; }
  bool careful() const { return careful_; }

 private:
  struct Event;
  struct Plan;

  void Doors(Engine& engine);
  void Tutorial(Engine& engine);
  void Drive(Engine& engine);
  bool PlanRoute(Engine& engine);
  // Presses a control once (down, up, click), no more often than every 0.4 s of frames.
  bool Tap(const std::string& name);
  void SetAccelerator(float value);
  void SetBrake(bool on);

  // Switches the head lights on once, when the level is dark.
  void Lights();

  bool careful_ = false;
  std::unique_ptr<Plan> plan_;
  std::map<std::string, std::int64_t> lastTap_;  // control → frame of its last press
  std::int64_t frame_ = 0;
  Ref<GamePlayManager> level_;  // the level run the driver's state belongs to
  Ref<Slider> accelerator_;     // the slider last dragged, to see cheaply that it needs no change
  bool braking_ = false;
  bool stopping_ = false;   // holding the brake until the train stands (a platform or a signal)
  std::int64_t steerUntil_ = -1;  // frame when the junction push is let go
  int chainSeen_ = 0;  // endless sections chained when the route was last planned
  std::string activity_ = "waiting";
};

// One level played by the driver, as `--autoplay` reports it.
struct AutoplayResult {
  int level = 0;
  std::string result;  // "completed", "failed" (time up or a crash), "stuck" (no result in time), "error"
  int stars = 0;
  int xp = 0;
  double timeLeft = 0.0;     // seconds on the level timer at the end
  double simSeconds = 0.0;   // game time from the level's start to its result
  double wallSeconds = 0.0;  // real time it took
  std::string error;         // with "error": what went wrong ("level 4 could not be loaded: …")
};

// {"level":1,"result":"completed","stars":3,"xp":1210,"timeLeft":61.5,"simSeconds":214.3,"wallSeconds":1.2}
// and, for an error, "error":"…" last.
std::string ResultLine(const AutoplayResult& r);

// Starts level `number` as the level page would (single-player mode, iCurrentLevel, the stored
// "CurrentLevel_Playerpref", scene "LevelN") and lets the driver play it until the level is complete,
// has failed for good or `limitSeconds` of game time have passed. A level that cannot be loaded is an
// "error" at once.
// `careful` chooses the careful driver.
AutoplayResult PlayLevel(FrameStepper& frames, int number, double limitSeconds = 1800.0, bool careful = false);

// One race played by the driver, as `--autoplay race` reports it.
struct RaceAutoplayResult {
  std::string result;        // "won", "lost", "stuck" (no result in time), "error"
  int intelligence = 0;      // the computer's intelligence level (1 … 4)
  int track = 0;             // the race track's number
  std::string trackName;
  int opponentTrain = -1;    // the computer's train id
  double simSeconds = 0.0;   // game time from the scene's start to the result
  double wallSeconds = 0.0;
  std::string error;
};

// {"result":"won","intelligence":2,"track":1,"simSeconds":131.2,"trackName":"Green Valley",
//  "opponentTrain":4,"wallSeconds":0.9}, and, for an error, "error":"…" last.
std::string RaceResultLine(const RaceAutoplayResult& r);

// Starts a race as the race menu would (race mode, scene "Multiplayer_Scenes") and lets the driver
// race it to its result. `intelligence` 1 … 4 fixes the computer's level (0: drawn as in play);
// `track` picks the race track (0: drawn as in play).
RaceAutoplayResult PlayRace(FrameStepper& frames, int intelligence = 0, int track = 0, double limitSeconds = 900.0);

// Plays `levels` in turn, one JSON line each on `out`. Exit code 0 when every level was completed,
// 1 otherwise.
int RunAutoplay(FrameStepper& frames, const std::vector<int>& levels, std::ostream& out, bool careful = false);

// The numbers of the registered level scenes ("Level1" …), in build order.
std::vector<int> RegisteredLevels();

// The whole of --autoplay N|all|race against the started program (with --careful, the careful driver
// for the levels). Exit code 2, with a message, for a level that does not exist. `race` races once (its
// line, exit 0 for a result, won or lost); `race:I` fixes the computer's intelligence level I (1 … 4)
// and `race:I:T` the track T too. With --screenshot the first level, or the race, is played undrawn
// for --frames frames (or to its result) and that moment is written as the picture.
int RunAutoplay(Program& program, const std::string& which);

}  // namespace rx::app
