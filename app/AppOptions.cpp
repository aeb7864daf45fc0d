/*
 * Turns the program's arguments into an AppOptions and decides whether the program goes on or ends
 * at once. CLI11 does the first pass: it writes most values straight into the fields and applies
 * the per-option validators and the pairs that exclude or need each other. Values that need their
 * own range or wording are taken as text and converted after the parse, next to the checks that
 * weigh several options together. The first check that fails prints one line and ends the call, so
 * after a usage error the options may be partly filled and must not be used.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace rx::app {
namespace {

// "1280x720" (or with a capital X or ×) into a width and height, each kMinWindowSide … kMaxWindowSide.
bool ParseSize(const std::string& text, int& w, int& h) {
  std::string s = text;
  size_t pos = s.find("×");
  // The sign × takes more than one byte in UTF-8, so it is swapped for a plain x first; otherwise
  // the one-byte split below would leave stray bytes in a half.
  if (pos != std::string::npos) s.replace(pos, std::string("×").size(), "x");
  pos = s.find_first_of("xX");
  if (pos == std::string::npos) return false;
  auto number = [](const std::string& part, int& v) {
    if (part.empty()) return false;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The whole part must be digits and in range. "1280x720x2" splits at the first x, and its
    // second half "720x2" fails because the conversion stops at the next x.
    return ec == std::errc() && end == part.data() + part.size() && v >= kMinWindowSide && v <= kMaxWindowSide;
  };
  return number(s.substr(0, pos), w) && number(s.substr(pos + 1), h);
}

// Why a script file cannot be played, or empty when it can be read.
std::string UnreadableScript(const std::string& path) {
  namespace fs = std::filesystem;
  // With an error code passed in, a failed lookup comes back as a value instead of an exception.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A lookup that fails for another reason, such as a parent folder that may not be searched, gets
  // this same message.
  if (ec || !fs::exists(status)) return "there is no file " + path;
  if (fs::is_directory(status)) return path + " is a folder, not a script file";
  if (!fs::is_regular_file(status)) return path + " is not a regular file";
  // Opening the file is the real test of read permission; the stream closes again on return.
  std::ifstream in(path);
  if (!in) return "cannot read " + path + " (" + std::strerror(errno) + ")";
  return {};
}

// Parser messages can span several lines, while the caller promises an error of one line.
std::string OneLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

int ParseCommandLine(int argc, const char* const* argv, AppOptions& options, std::ostream& out, std::ostream& err) {
  CLI::App cli("Rail Express: drive a passenger train through its levels.", "railexpress");
  std::string size;
  bool windowed = false;
  std::string seed;

  auto* sceneOption =
      cli.add_option("--scene", options.scene, "Scene to start in (default: the start-up scene, then the title and the main menu)");
  // Kept as text so that a bad value gets the message written below instead of the parser's; the
  // options bind to these locals by reference, so they must live until the parse is over.
  std::string level, train;
  auto* levelOption = cli.add_option("--level", level, "Start level N as the level page would (single player)")
                          ->type_name("N");
  sceneOption->excludes(levelOption);
  cli.add_option("--train", train, "Train to drive, 0 … 24 (default 0)")->type_name("N");
  auto* framesOption = cli.add_option("--frames", options.frames, "Run this many frames, print the frame times, then exit")
      ->check(CLI::Validator(
          [](std::string& v) {
            // A validator answers with an empty string for a good value. As 0 is refused here,
            // frames == 0 later surely means that --frames was not given.
            int n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            return ec == std::errc() && end == v.data() + v.size() && n >= 1 ? std::string()
                                                                            : "wants a whole number of 1 or more";
          },
          "N"));
  cli.add_option("--screenshot", options.screenshot,
                 "Write the last frame (of the run, the script or the autoplay) to this PNG file, then exit");
  cli.add_option("--size", size, "Window size as WxH, e.g. 1280x720 (default)");
  auto* windowedFlag = cli.add_flag("--windowed", windowed, "Open in a window (the default)");
  auto* fullscreenFlag = cli.add_flag("--fullscreen", options.fullscreen, "Open full screen (F11 switches)");
  // A window is already the default, so --windowed matters only in that it cannot be combined with
  // --fullscreen.
  windowedFlag->excludes(fullscreenFlag);
  cli.add_flag("--headless", options.headless,
               "Run without a window, drawing nothing, in frames of 1/60 s: for --script, --autoplay or --frames");
  cli.add_flag("--mute", options.mute, "No sound");
  cli.add_flag("--no-ads", options.noAds, "No interstitial, banner or app-open advert (rewarded videos stay)");
  cli.add_flag("--fps", options.fps, "Show the frame rate in the top-left corner");
  cli.add_option("--seed", seed, "Seed of the game's random numbers, 0 or more (default: a new one each run)");
  auto* saveDirOption =
      cli.add_option("--save-dir", options.saveDir, "Folder of the saved progress (default: $XDG_DATA_HOME/rail-express)");
  auto* scriptOption = cli.add_option("--script", options.script,
                                      "Play a scenario script (FILE, or - for standard input); exit 0, 1 failed, 2 script error")
                          ->type_name("FILE");
  auto* autoplayOption =
      cli.add_option("--autoplay", options.autoplay,
                     "Let the autoplay driver play level N, every level (all), the endless mode (endless) or a "
                     "race against the computer (race; race:I fixes its intelligence 1 to 4, race:I:T the track too)")
          ->check(CLI::Validator(
              [](std::string& v) {
                int n = 0;
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                // Only the prefix counts here: "race:9" passes and is turned down later by
                // RunAutoplay, which reads the numbers.
                const bool race = v == "race" || v.rfind("race:", 0) == 0;  // checked in full by the race itself
                return v == "all" || v == "endless" || race || (ec == std::errc() && end == v.data() + v.size() && n >= 1)
                           ? std::string()
                           : "wants a level number, all, endless or race";
              },
              ""))
          ->type_name("N|all|endless|race");
  scriptOption->excludes(autoplayOption);
  cli.add_option("--minutes", options.minutes, "How long --autoplay endless drives, in simulated minutes (default 10)")
      ->check(CLI::Range(1, 24 * 60))
      ->type_name("N");
  cli.add_flag("--verbose", options.verbose,
               "Show the diagnostic log on the terminal (it always goes to railexpress.log in the save folder)");
  std::string msaa, maxFps;
  cli.add_option("--msaa", msaa, "Anti-aliasing samples: 0, 2 or 4 (default: the setting, automatic: 0 on software GL, 4 on a GPU)")
      ->type_name("0|2|4");
  cli.add_option("--max-fps", maxFps, "Frames a second at most (default 60 when vsync does not hold; 0: no limit)")
      ->type_name("N");
  cli.add_flag("--careful", options.careful,
               "With --autoplay: drive with a margin under every limit, as a player out for three stars")
      ->needs(autoplayOption);

  try {
    // CallForHelp derives from ParseError, so its handler has to come first or --help would end as
    // a usage error.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    err << "railexpress: " << OneLine(e.what()) << " (see --help)\n";
    return kExitUsage;
  }
  // An empty saveDir means the standard folder, so an empty path given by hand, say from an unset
  // shell variable, would quietly use the real saved progress. The count tells the two cases
  // apart.
  if (saveDirOption->count() > 0 && options.saveDir.empty()) {
    err << "railexpress: --save-dir wants a folder, not an empty path\n";
    return kExitUsage;
  }
  if (!size.empty() && !ParseSize(size, options.width, options.height)) {
    err << "railexpress: --size wants WIDTHxHEIGHT in pixels, each side from " << kMinWindowSide << " to "
        << kMaxWindowSide << ", e.g. 1280x720 (got '" << size << "')\n";
    return kExitUsage;
  }
  if (options.headless && !options.screenshot.empty()) {
    err << "railexpress: --screenshot needs a window; leave out --headless (without a display, set "
           "SDL_VIDEODRIVER=offscreen)\n";
    return kExitUsage;
  }
  const bool driven = !options.script.empty() || !options.autoplay.empty();
  // A picture of an autoplayed run is taken at the frame --frames names.
  const bool autoplayPicture = !options.autoplay.empty() && !options.screenshot.empty();
  // --frames with --autoplay is accepted only beside --screenshot, where it sets when the run
  // stops for its picture. With a script it is refused, screenshot or not.
  if (driven && framesOption->count() > 0 && !autoplayPicture) {
    err << "railexpress: --frames counts the frames of a free run; a script or the autoplay driver runs its own "
           "frames, so leave it out\n";
    return kExitUsage;
  }
  if (options.headless && !driven && options.frames == 0) {
    err << "railexpress: --headless draws nothing and would run until stopped; give it --frames N, --script FILE "
           "or --autoplay N|all\n";
    return kExitUsage;
  }
  // "-" stands for standard input, so there is no path to look up.
  if (!options.script.empty() && options.script != "-") {
    if (std::string why = UnreadableScript(options.script); !why.empty()) {
      err << "railexpress: --script: " << why << "\n";
      return kExitUsage;
    }
  }
  // The number is stored before its range is checked, so a refused value can remain in the field;
  // each caller returns at once in that case. Trailing characters and overflow fail too.
  auto wholeNumber = [](const std::string& text, int low, int high, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
  };
  // Any level number passes here; the program names the levels that exist when it has none of that number.
  if (!level.empty() && !wholeNumber(level, 1, std::numeric_limits<int>::max(), options.level)) {
    err << "railexpress: --level wants a level number of 1 or more (got '" << level << "')\n";
    return kExitUsage;
  }
  if (!train.empty() && !wholeNumber(train, 0, kTrainCount - 1, options.train)) {
    err << "railexpress: --train wants a train number from 0 to " << kTrainCount - 1 << " (got '" << train << "')\n";
    return kExitUsage;
  }
  // The range lets 0 to 4 through, then 1 and 3 are dropped. The order matters: options.msaa holds
  // the new number only once wholeNumber has run.
  if (!msaa.empty() && !(wholeNumber(msaa, 0, 4, options.msaa) && options.msaa != 1 && options.msaa != 3)) {
    err << "railexpress: --msaa wants 0, 2 or 4 (got '" << msaa << "')\n";
    return kExitUsage;
  }
  if (!maxFps.empty() && !wholeNumber(maxFps, 0, 1000, options.maxFps)) {
    err << "railexpress: --max-fps wants a whole number from 0 (no limit) to 1000 (got '" << maxFps << "')\n";
    return kExitUsage;
  }
  if (!seed.empty()) {
    // Parsing into an unsigned type refuses a minus sign and covers the full 64 bits. The optional
    // is set only after success, and since 0 is a valid seed, "not given" has to be the empty
    // optional.
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (ec != std::errc() || end != seed.data() + seed.size()) {
      err << "railexpress: --seed wants a whole number of 0 or more (got '" << seed << "')\n";
      return kExitUsage;
    }
    options.seed = value;
  }
  // Lies outside the exit codes 0 to 2, so the caller can tell "go on" from "end with success".
  return -1;
}

}  // namespace rx::app
