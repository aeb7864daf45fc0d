#pragma once
// The autoplay driver on the endless track (--autoplay endless --minutes N): starts the endless run as
// the menus do (train selection's Play in endless mode) and lets the driver (AutoplayDriver) drive it
// for N simulated minutes (the driver plans its way again each time a section is chained ahead).
//
// One JSON line per simulated minute:
//   {"minute":1,"sections":3,"stations":2,"missed":0,"distance":95,"travelled":1480.2,"farthest":1266.3,
//    "objects":8123,"scheduled":14,"rssMB":61.4}
// sections: sections entered so far (the first one included); stations: station stops completed;
// missed: stations passed without a stop; distance: the run's distance figure (the XP the game shows
// as "Km"); travelled: world units driven along the track; farthest: the farthest the engine has been
// from the world origin along X or Z (the world is moved back now and then); objects: live objects of
// the scene; scheduled: pending delayed calls, running routines and tweens; rssMB: the process's
// resident memory.
// A last line {"result":"running"|"failed"|"error", …} sums the run up.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace rx::app {

class FrameStepper;
class Program;

struct EndlessRunResult {
  std::string result;  // "running" (still driving when the time was up), "failed", "error"
  int sections = 0;
  int stations = 0;
  int missed = 0;
  int distance = 0;
  double simSeconds = 0.0;
  std::string error;
};

// Drives the endless run for `total` frames of 1/60 s, writing the minute lines to `out`.
// `inSection`, when given, is called a few seconds into every section the train enters, with the
// number of sections entered so far (for pictures of the way).
EndlessRunResult DriveEndless(FrameStepper& frames, std::int64_t total, std::ostream& out,
                              const std::function<void(int)>& inSection = {});

// The whole of --autoplay endless, for --minutes simulated minutes or --frames frames: exit code 0 when the run was still going at the end and every
// station it met was served, 1 otherwise. With a window and --screenshot FILE nothing is drawn but a
// picture a few seconds into each of the first sections, FILE with "-sN" before its extension.
int RunEndlessAutoplay(Program& program);

}  // namespace rx::app
