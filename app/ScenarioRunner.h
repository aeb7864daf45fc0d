#pragma once
// The scenario runner (--script FILE, or - for standard input): plays a text script against the
// running game, one command a line, `#` starting a comment. Every frame it runs is 1/60 s, with a
// window or without.
//
//   scene NAME                 load the scene (at time scale 1) and run one frame
//   set FIELD VALUE            a GlobalVariables field by its name (enumerations by member name)
//   pref KEY int|string VALUE  write a stored key
//   wait S                     S seconds of frames;  frames N: N frames
//   press NAME                 a finger on the control (or 3D object) NAME: down, one frame, up, one frame.
//                              As with a finger, a control that something else covers at its centre, or
//                              that is switched off, cannot be pressed: the script fails there.
//   down NAME / up NAME        hold / release it the same way, each followed by one frame
//   press-anyway NAME          presses NAME whatever covers it, even when it is not shown or is switched
//                              off (its components get the pointer events directly)
//   slider NAME VALUE          drag the slider to VALUE as a finger would, then one frame
//   tap X Y                    a finger down and up at a screen point (pixels from the bottom-left)
//   drag X1 Y1 X2 Y2 S         a finger drawn from one point to the other over S seconds
//   key KEY down|up            a key ("W", "Space", "Escape" …), then one frame
//   drive on|off               hand the train to the autoplay driver (it acts before every frame)
//   shot FILE                  a PNG of what the window shows now (a headless run notes that it draws
//                              nothing and goes on)
//   until COND [within S]      frames until COND holds (at most S seconds, 600 by default)
//   expect COND                COND must hold now
//   print QUERY…               one JSON object on standard output with each query's value
//
// COND is QUERY OP VALUE (see ScenarioQueries.h). The whole script is checked before its first line
// runs. Exit status: 0 when the script ran to its end; 1 when an expect or until failed (the message
// names the line and the value seen); 2 for a script error (unknown command or query, bad syntax, no
// object of that name), with the line number. Messages go to the error stream as "FILE:LINE: …".
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/ScenarioQueries.h"
#include "platform/input/Input.h"

namespace rx::app {

struct ScriptCommand {
  enum class Kind {
    Scene, Set, Pref, Wait, Frames, Press, PressAnyway, Down, Up, Slider, Tap, Drag, Key, Drive, Shot, Until, Expect,
    Print,
  };

  int line = 0;
  Kind kind = Kind::Scene;
  std::string name;                    // scene, control, key, stored key or file
  const GlobalField* field = nullptr;  // set
  Json value;                          // set, pref
  std::vector<float> numbers;          // wait, frames, slider, tap, drag; until: the limit in seconds
  Key key = Key::Unknown;
  bool flag = false;                   // key: down; drive: on
  std::optional<Condition> condition;  // until, expect
  std::vector<Query> queries;          // print
};

struct Script {
  std::string name;  // file name for messages ("-" for standard input)
  std::vector<ScriptCommand> commands;
};

// Reads and checks a whole script. False, with `errorLine` and `error` set, at its first bad line.
bool ParseScript(std::istream& in, Script& out, int& errorLine, std::string& error);

class ScenarioRunner {
 public:
  ScenarioRunner(FrameStepper& frames, std::ostream& out, std::ostream& err);
  ~ScenarioRunner();

  // Checks and runs a script; returns the exit status and writes any message to the error stream.
  int Run(std::istream& in, const std::string& name);
  int Run(const Script& script);

  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kDefaultUntilSeconds = 600.0f;

 private:
  void Execute(const ScriptCommand& c);
  // One frame, with what the commands queued for its input phase and, while driving, the driver.
  void Frame();
  void Frames(int n);
  void PressDown(const ScriptCommand& c);
  void PressUp(const ScriptCommand& c);
  void PressAnyway(const ScriptCommand& c);
  void Shot(const ScriptCommand& c);

  FrameStepper& frames_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::function<void()>> feed_;  // for the next frame's input phase
  std::unique_ptr<AutoplayDriver> driver_;
  bool driving_ = false;
  bool notedHeadlessShot_ = false;
};

// The whole of --script: FILE or "-" for standard input, run against the started program.
int RunScriptFile(Program& program, const std::string& path);

// A fresh folder for the saved progress of a scripted or autoplayed run, so that such a run neither
// reads nor changes the player's progress and always starts from a new player's. Removed, with all
// in it, when the object goes (after the program that used it).
class ScratchSaveDir {
 public:
  ScratchSaveDir();
  ~ScratchSaveDir();
  ScratchSaveDir(const ScratchSaveDir&) = delete;
  ScratchSaveDir& operator=(const ScratchSaveDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace rx::app
