#pragma once
// The command line of railexpress. New flags go here: a field, then its option in AddOptions.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace rx::app {

struct AppOptions {
  std::string scene;                 // empty: the default scene
  int level = 0;                     // --level N: start "LevelN" as the level page would (0: not given)
  int train = 0;                     // --train N: the train driven, 0 … kTrainCount - 1
  int frames = 0;                    // 0: run until the window is closed (headless needs a script or autoplay)
  std::string screenshot;            // PNG of the last frame (of a free run, a script or the autoplay);
                                     // a free run without --frames then runs 60 frames
  int width = 1280;                  // window size
  int height = 720;
  bool fullscreen = false;
  bool headless = false;             // no window, no drawing, fixed 1/60 s frames
  bool mute = false;
  bool noAds = false;                // --no-ads: no interstitial, banner or app-open advert this run
  bool fps = false;                  // --fps: a frame-rate read-out in a corner of every screen
  std::optional<std::uint64_t> seed;
  std::string saveDir;               // empty: the standard folder
  std::string script;                // scenario script to play, "-" for standard input
  std::string autoplay;              // level number, "all" or "endless" for the autoplay driver
  int minutes = 10;                  // --minutes N: simulated minutes the endless autoplay drives
  bool verbose = false;              // the diagnostic log on the terminal too (it always goes to the log file)
  int msaa = -1;                     // --msaa 0|2|4: anti-aliasing samples; -1: the stored setting (automatic: none on software GL, 4 else)
  int maxFps = -1;                   // --max-fps N: frame limit; -1: 60 unless vsync holds; 0: none
  bool careful = false;              // --careful: the autoplay drives the careful way
};

// The accepted window sizes (--size), each side in pixels.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

// Trains the player can choose from (--train 0 … 24).
inline constexpr int kTrainCount = 25;

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the program could not run (no display, no GL, no fonts, no store)
inline constexpr int kExitUsage = 2;    // bad flags or values

// Parses the command line into `options`. Returns -1 to go on, or the exit code to end with: 0 after
// --help (printed to `out`), kExitUsage after a one-line error (printed to `err`).
int ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rx::app
