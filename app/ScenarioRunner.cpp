/*
 * Plays a scenario script against the running game, one frame at a time. The whole script is
 * parsed into commands first, so a syntax error on the last line stops the run before the first
 * command. Execute then handles the commands in order: some act at once, others queue input in
 * `feed_` and call Frame, which delivers it inside the next step. Failures travel as ScenarioError
 * up to Run, which prints the line and returns the exit code. The driver, once switched on, acts
 * in each frame alongside the script's own input.
 */
#include "app/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiLayout.h"

namespace rx::app {

// ---- Parsing --------------------------------------------------------------------------------------

namespace {

struct CommandName {
  const char* name;
  ScriptCommand::Kind kind;
  const char* usage;
};
// The usage text is what ParseCommand reports when the number or form of the arguments is wrong,
// so it has to change together with the matching case there.
constexpr CommandName kCommands[] = {
    {"scene", ScriptCommand::Kind::Scene, "scene NAME"},
    {"set", ScriptCommand::Kind::Set, "set FIELD VALUE"},
    {"pref", ScriptCommand::Kind::Pref, "pref KEY int|string VALUE"},
    {"wait", ScriptCommand::Kind::Wait, "wait SECONDS"},
    {"frames", ScriptCommand::Kind::Frames, "frames N"},
    {"press", ScriptCommand::Kind::Press, "press NAME"},
    {"press-anyway", ScriptCommand::Kind::PressAnyway, "press-anyway NAME"},
    {"down", ScriptCommand::Kind::Down, "down NAME"},
    {"up", ScriptCommand::Kind::Up, "up NAME"},
    {"slider", ScriptCommand::Kind::Slider, "slider NAME VALUE"},
    {"tap", ScriptCommand::Kind::Tap, "tap X Y"},
    {"drag", ScriptCommand::Kind::Drag, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", ScriptCommand::Kind::Key, "key KEY down|up"},
    {"drive", ScriptCommand::Kind::Drive, "drive on|off"},
    {"shot", ScriptCommand::Kind::Shot, "shot FILE"},
    {"until", ScriptCommand::Kind::Until, "until QUERY OP VALUE [within SECONDS]"},
    {"expect", ScriptCommand::Kind::Expect, "expect QUERY OP VALUE"},
    {"print", ScriptCommand::Kind::Print, "print QUERY..."},
};

// Reads a finite decimal number that fills the whole word. Quoted words are refused because they
// are strings by rule, and isfinite keeps out inf and nan, which would make no sense as times or
// positions.
bool Number(const Word& w, float& out) {
  if (w.quoted || w.text.empty()) return false;
  const char* begin = w.text.data() + (w.text[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(begin, w.text.data() + w.text.size(), out);
  return ec == std::errc() && end == w.text.data() + w.text.size() && std::isfinite(out);
}

// Refuses fractions, a leading plus and values too large for the type; a minus sign is accepted,
// so callers check the range themselves.
bool WholeNumber(const Word& w, long long& out) {
  if (w.quoted || w.text.empty()) return false;
  auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), out);
  return ec == std::errc() && end == w.text.data() + w.text.size();
}

// Parses one non-empty line into `c`; an error message otherwise.
std::string ParseCommand(const std::vector<Word>& w, ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  const CommandName* cmd = nullptr;
  for (const CommandName& n : kCommands) {
    // Reading the first word is allowed because ParseScript skips lines without words. A quoted
    // word is not taken as a command.
    if (!w[0].quoted && w[0].text == n.name) cmd = &n;
  }
  if (!cmd) return "unknown command '" + w[0].text + "'";
  c.kind = cmd->kind;
  const size_t args = w.size() - 1;
  const std::string usage = std::string("usage: ") + cmd->usage;
  auto wantArgs = [&](size_t n) { return args == n; };
  // Appends `count` numbers starting at word `from`, where word 0 is the command itself. For
  // `slider NAME VALUE` the call is numbers(2, 1), and the value still ends up in c.numbers[0].
  auto numbers = [&](size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      float v = 0.0f;
      if (!Number(w[from + i], v)) return false;
      c.numbers.push_back(v);
    }
    return true;
  };

  switch (c.kind) {
    case K::Scene:
    case K::Press:
    case K::PressAnyway:
    case K::Down:
    case K::Up:
    case K::Shot:
      if (!wantArgs(1)) return usage;
      c.name = w[1].text;
      return {};
    case K::Set: {
      if (!wantArgs(2)) return usage;
      c.field = FindGlobalField(w[1].text);
      if (!c.field) return "unknown GlobalVariables field '" + w[1].text + "'";
      // The value is checked against the field's type now, so Execute can pass it to the setter
      // without another test.
      std::string error;
      std::optional<Json> v = c.field->Check(Literal::From(w[2]), error);
      if (!v) return error;
      c.value = *v;
      return {};
    }
    case K::Pref: {
      if (!wantArgs(3)) return usage;
      c.name = w[1].text;
      if (w[2].text == "int") {
        long long v = 0;
        // The value is narrowed to int below, hence the 32-bit range test.
        if (!WholeNumber(w[3], v) || v < INT32_MIN || v > INT32_MAX) return "pref " + c.name + " int wants a whole number";
        c.value = static_cast<int>(v);
      } else if (w[2].text == "string") {
        c.value = w[3].text;
      } else {
        return "pref wants int or string as its type (got '" + w[2].text + "')";
      }
      return {};
    }
    case K::Wait:
      // The order of the tests matters: the count guards the access to w[1], and c.numbers[0]
      // exists only once `numbers` has succeeded. The same pattern is used in the cases below.
      if (!wantArgs(1) || !numbers(1, 1) || c.numbers[0] < 0.0f) return usage + " (seconds of 0 or more)";
      return {};
    case K::Frames: {
      long long n = 0;
      if (!wantArgs(1) || !WholeNumber(w[1], n) || n < 0) return usage + " (a whole number of 0 or more)";
      c.numbers.push_back(static_cast<float>(n));
      return {};
    }
    case K::Slider:
      if (!wantArgs(2) || !numbers(2, 1)) return usage;
      c.name = w[1].text;
      return {};
    case K::Tap:
      if (!wantArgs(2) || !numbers(1, 2)) return usage;
      return {};
    case K::Drag:
      if (!wantArgs(5) || !numbers(1, 5) || c.numbers[4] < 0.0f) return usage;
      return {};
    case K::Key:
      if (!wantArgs(2)) return usage;
      // The key name is resolved while parsing, so a misspelled key fails before the run starts.
      c.key = Input::KeyFromName(w[1].text);
      if (c.key == Key::Unknown) return "unknown key '" + w[1].text + "'";
      if (w[2].text != "down" && w[2].text != "up") return usage;
      c.name = w[1].text;
      c.flag = w[2].text == "down";
      return {};
    case K::Drive:
      if (!wantArgs(1) || (w[1].text != "on" && w[1].text != "off")) return usage;
      c.flag = w[1].text == "on";
      return {};
    case K::Until:
    case K::Expect: {
      // `until speed >= 40 within 20` has five arguments, and the same line without its limit has
      // three. Four arguments, or a limit on `expect`, give the usage message.
      const bool within = c.kind == K::Until && args == 5;
      if (!(args == 3 || within)) return usage;
      if (within) {
        float s = 0.0f;
        if (w[4].text != "within" || !Number(w[5], s) || s < 0.0f) return usage;
        c.numbers.push_back(s);
      } else if (c.kind == K::Until) {
        // Puts the default in the same slot as a written limit, so Execute reads c.numbers[0] in
        // both cases.
        c.numbers.push_back(ScenarioRunner::kDefaultUntilSeconds);
      }
      Condition cond;
      std::string error;
      if (!Condition::Parse(w[1], w[2], w[3], cond, error)) return error;
      c.condition = std::move(cond);
      return {};
    }
    case K::Print:
      if (args == 0) return usage;
      for (size_t i = 1; i < w.size(); ++i) {
        Query q;
        std::string error;
        if (!Query::Parse(w[i].text, q, error)) return error;
        c.queries.push_back(std::move(q));
      }
      return {};
  }
  return usage;
}

}  // namespace

// Stops at the first bad line and reports its number, counted from 1 with blank and comment lines
// included. On failure `out` may hold the commands before that line, so the caller must not run
// it.
bool ParseScript(std::istream& in, Script& out, int& errorLine, std::string& error) {
  out.commands.clear();
  std::string text;
  int line = 0;
  std::vector<Word> words;
  while (std::getline(in, text)) {
    ++line;
    // A UTF-8 byte order mark would otherwise stick to the first word and turn it into an unknown
    // command.
    if (line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!SplitWords(text, words, error)) {
      errorLine = line;
      return false;
    }
    // Blank lines and lines holding just a comment give no words and are skipped, which also
    // spares ParseCommand an empty list.
    if (words.empty()) continue;
    ScriptCommand c;
    c.line = line;
    // ParseCommand signals success with an empty string, so its result doubles as the error text.
    error = ParseCommand(words, c);
    if (!error.empty()) {
      errorLine = line;
      return false;
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

// ---- Running --------------------------------------------------------------------------------------

namespace {

constexpr int kTapFinger = 1;  // the first touch-screen finger (the mouse is finger 0)

// Leaves out objects already marked for destruction. The pointers are plain, so code that steps a
// frame afterwards and still needs the object should hold it in a Ref, as the press methods do.
std::vector<GameObject*> Named(Engine& engine, const std::string& name) {
  std::vector<GameObject*> out;
  for (const auto& go : engine.objects()) {
    if (go->name == name && !go->pendingDestroy()) out.push_back(go.get());
  }
  return out;
}

// An active scene object (not a UI element) of that name, for a press on a 3D object.
GameObject* WorldObject(Engine& engine, const std::string& name) {
  for (GameObject* go : Named(engine, name)) {
    // The RectTransform is what tells a UI element from a scene object here; an inactive object is
    // passed over in favour of a later active one.
    if (go->activeInHierarchy() && !go->GetComponent<RectTransform>()) return go;
  }
  return nullptr;
}

// Pointer events for a 3D object, as a pointer over it would deliver them.
enum class Hook { Down, Up };
// Calls the pointer methods directly on the enabled components, without any hit test. The screen
// position comes from the main camera and keeps its default when there is none.
void SendPointer(GameObject* go, Hook hook) {
  PointerEventData e;
  e.pointerId = EventSystem::kScriptPointerBase;
  if (Camera* cam = Camera::main()) {
    Vec3 p = cam->WorldToScreenPoint(go->transform()->position());
    e.position = e.pressPosition = Vec2(p.x, p.y);
  }
  for (Behaviour* b : go->GetComponents<Behaviour>()) {
    if (!b->enabled()) continue;
    if (hook == Hook::Down) {
      b->OnPointerDown(e);
    } else {
      b->OnPointerUp(e);
      // The click follows the release within the same call, so handlers see down, then up, then
      // click.
      b->OnPointerClick(e);
    }
  }
}

// Why a finger could not press the shown control `go` now, or empty when it can: something switched
// off on it, or something else (or nothing that takes a finger) at its centre.
std::string WhyNotPressable(const EventSystem& events, GameObject* go) {
  // The reasons are tested from the object outwards: its own switches, its place on the screen,
  // then what lies at its centre.
  if (!UiPartsSwitchedOn(go)) return go->name + " is switched off";
  UiFrame frame;
  if (!UiLayout::FrameOf(go, frame)) return go->name + " has no place on the screen";
  const Vec2 centre = frame.toScreen.Apply(frame.rect.center());
  GameObject* hit = events.Raycast(centre);
  // Press targets are compared rather than the objects themselves, so hitting another object that
  // leads to the same target still counts as reaching the control.
  if (hit && EventSystem::PressTargetOf(hit) == EventSystem::PressTargetOf(go)) return {};
  if (!hit) return go->name + " does not take a finger at its centre";
  return go->name + " is covered by " + EventSystem::PressTargetOf(hit)->name;
}

// The object is put together by hand because nlohmann's json sorts its keys, while this keeps the
// order in which the queries were written. For example, `print timer speed` can give
// {"timer":12.346,"speed":40}. A query written twice appears twice.
std::string PrintLine(Engine& engine, const std::vector<Query>& queries) {
  std::string line = "{";
  for (size_t i = 0; i < queries.size(); ++i) {
    if (i) line += ",";
    line += Json(queries[i].text()).dump() + ":" + ShowValue(queries[i].Evaluate(engine));
  }
  return line + "}";
}

}  // namespace

ScenarioRunner::ScenarioRunner(FrameStepper& frames, std::ostream& out, std::ostream& err)
    : frames_(frames), out_(out), err_(err) {}

ScenarioRunner::~ScenarioRunner() = default;

// A parse error returns kScriptError without executing anything; the message has the form
// name:line: text.
int ScenarioRunner::Run(std::istream& in, const std::string& name) {
  Script script;
  script.name = name;
  int line = 0;
  std::string error;
  if (!ParseScript(in, script, line, error)) {
    err_ << name << ":" << line << ": " << error << "\n";
    return kScriptError;
  }
  return Run(script);
}

// Runs until the end or the first ScenarioError, whose code becomes the result. Other exceptions
// are not caught here.
int ScenarioRunner::Run(const Script& script) {
  for (const ScriptCommand& c : script.commands) {
    try {
      Execute(c);
    } catch (const ScenarioError& e) {
      err_ << script.name << ":" << c.line << ": " << e.what() << "\n";
      // The driver may be holding controls when a command fails, so they are released before
      // leaving.
      if (driver_) driver_->ReleaseAll();
      return e.code;
    }
  }
  out_.flush();
  return kScriptOk;
}

void ScenarioRunner::Frame() {
  Engine& engine = frames_.engine();
  const bool ok = frames_.Step(kFrame, [&] {
    std::vector<std::function<void()>> feed;
    // The queue is swapped out before it runs. An input that queues another one therefore adds to
    // the next frame's list instead of growing the vector being walked.
    feed.swap(feed_);
    for (auto& f : feed) f();
    // The driver acts after the script's queued input of the same frame.
    if (driving_ && driver_) driver_->Control(engine);
  });
  // A closed window ends the script as a failure, since the remaining commands were not carried
  // out.
  if (!ok) throw ScenarioError(kScriptFailed, "the window was closed");
}

void ScenarioRunner::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// Takes one of three ways: a shown UI control is held through the event system, an active 3D
// object gets a queued pointer event, and anything else is an error. A name that no object has is
// a script error, while a hidden or covered control is a failed run, so the exit code tells the
// two apart.
void ScenarioRunner::PressDown(const ScriptCommand& c) {
  Engine& engine = frames_.engine();
  if (Named(engine, c.name).empty()) throw ScenarioError(kScriptError, "no object named '" + c.name + "'");
  EventSystem& events = EventSystem::Current();
  if (GameObject* control = events.FindShown(c.name)) {
    if (std::string why = WhyNotPressable(events, control); !why.empty()) throw ScenarioError(kScriptFailed, why);
    events.Hold(c.name);
  } else if (GameObject* go = WorldObject(engine, c.name)) {
    // The event runs later, inside the frame, so the object is kept as a Ref and looked up again;
    // if it is gone by then, nothing is sent.
    Ref<GameObject> ref(go);
    feed_.push_back([ref] {
      if (GameObject* g = ref.get()) SendPointer(g, Hook::Down);
    });
  } else {
    throw ScenarioError(kScriptFailed, c.name + " is not shown");
  }
  Frame();
}

// Tries the event system first, as it knows whether a UI control of that name is held. When it has
// none, an active 3D object receives the release, without a check that a `down` came before.
void ScenarioRunner::PressUp(const ScriptCommand& c) {
  Engine& engine = frames_.engine();
  if (Named(engine, c.name).empty()) throw ScenarioError(kScriptError, "no object named '" + c.name + "'");
  EventSystem& events = EventSystem::Current();
  if (!events.Release(c.name)) {
    GameObject* go = WorldObject(engine, c.name);
    if (!go) throw ScenarioError(kScriptFailed, c.name + " is not held");
    Ref<GameObject> ref(go);
    feed_.push_back([ref] {
      if (GameObject* g = ref.get()) SendPointer(g, Hook::Up);
    });
  }
  Frame();
}

// Skips the test for covered or switched-off controls that PressDown makes. Either way the press
// takes two frames, one for down and one for up, so the game can react to both.
void ScenarioRunner::PressAnyway(const ScriptCommand& c) {
  Engine& engine = frames_.engine();
  std::vector<GameObject*> named = Named(engine, c.name);
  if (named.empty()) throw ScenarioError(kScriptError, "no object named '" + c.name + "'");
  EventSystem& events = EventSystem::Current();
  if (events.FindShown(c.name)) {
    // A virtual pointer straight on the control, whatever lies over it.
    events.Hold(c.name);
    Frame();
    events.Release(c.name);
    Frame();
    return;
  }
  // Not shown (inactive, under a hidden canvas) or no UI at all: the events go to its components.
  GameObject* go = WorldObject(engine, c.name);
  // Prefers an active 3D object and otherwise takes the first object of that name, even an
  // inactive one. The same Ref serves both events because the press itself may destroy the object,
  // in which case the release is dropped.
  Ref<GameObject> ref(go ? go : named.front());
  feed_.push_back([ref] {
    if (GameObject* g = ref.get()) SendPointer(g, Hook::Down);
  });
  Frame();
  feed_.push_back([ref] {
    if (GameObject* g = ref.get()) SendPointer(g, Hook::Up);
  });
  Frame();
}

void ScenarioRunner::Shot(const ScriptCommand& c) {
  if (!frames_.drawn()) {
    // The note is printed once per runner, and the command counts as done, so one script can run
    // with and without a picture.
    if (!notedHeadlessShot_) err_ << "shot " << c.name << ": a headless run draws nothing; no picture written\n";
    notedHeadlessShot_ = true;
    return;
  }
  std::string error;
  if (!frames_.Shot(c.name, error)) throw ScenarioError(kScriptFailed, "shot " + c.name + ": " + error);
}

void ScenarioRunner::Execute(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  Engine& engine = frames_.engine();
  switch (c.kind) {
    case K::Scene: {
      // Scene names are checked when the command runs, not while parsing, so a wrong one is
      // reported after the earlier lines have taken effect.
      if (SceneRegistry::IndexOf(c.name) < 0) {
        std::string known;
        for (int i = 0; i < SceneRegistry::Count(); ++i) known += (i ? ", " : "") + SceneRegistry::NameAt(i);
        throw ScenarioError(kScriptError, "unknown scene '" + c.name + "' (scenes: " + known + ")");
      }
      // Held controls and queued input belong to the old scene and must not reach the new one.
      // `driving_` is left as it is, so a driver that was on goes on driving after the change.
      if (driver_) driver_->ReleaseAll();
      feed_.clear();
      // Every way into a scene runs it at time scale 1.
      Time::SetTimeScale(1.0f);
      if (!engine.LoadSceneNow(c.name)) throw ScenarioError(kScriptFailed, "scene '" + c.name + "' could not be built");
      Frame();
      return;
    }
    // Takes effect at once and steps no frame, so several `set` lines in a row are all in place
    // before the game next runs.
    case K::Set: c.field->set(c.value); return;
    case K::Pref:
      if (c.value.is_number()) {
        PlayerPrefs::SetInt(c.name, c.value.get<int>());
      } else {
        PlayerPrefs::SetString(c.name, c.value.get<std::string>());
      }
      return;
    // Time is counted in frames at 60 to the second, rounded to the nearest: `wait 0.5` steps 30
    // frames, 0.01 steps one and 0.005 steps none. Real time plays no part in the count.
    case K::Wait: Frames(static_cast<int>(std::lround(c.numbers[0] * 60.0))); return;
    case K::Frames: Frames(static_cast<int>(c.numbers[0])); return;
    case K::Press:
      // Each half steps a frame of its own, so the control is down for one whole frame before it
      // is lifted.
      PressDown(c);
      PressUp(c);
      return;
    case K::PressAnyway: PressAnyway(c); return;
    case K::Shot: Shot(c); return;
    case K::Down: PressDown(c); return;
    case K::Up: PressUp(c); return;
    case K::Slider: {
      std::vector<GameObject*> named = Named(engine, c.name);
      if (named.empty()) throw ScenarioError(kScriptError, "no object named '" + c.name + "'");
      bool slider = false;
      // One slider among the objects of that name is enough. A name without any is a script error,
      // whereas a slider that is merely not shown fails the run below.
      for (GameObject* go : named) slider = slider || go->GetComponent<Slider>();
      if (!slider) throw ScenarioError(kScriptError, "'" + c.name + "' is not a slider");
      // As a finger would: down and moved to the value in one frame, lifted in the next, so that a
      // component reading the value in its Update sees it before a spring-back on release.
      if (!EventSystem::Current().HoldSlider(c.name, c.numbers[0])) throw ScenarioError(kScriptFailed, c.name + " is not shown");
      Frame();
      EventSystem::Current().Release(c.name);
      Frame();
      return;
    }
    case K::Tap: {
      const Vec2 p(c.numbers[0], c.numbers[1]);
      // Touch input goes through the queue so that it arrives inside the step. Down and up are in
      // separate frames, and the point is captured by value.
      feed_.push_back([p] { Input::FeedTouchDown(kTapFinger, p); });
      Frame();
      feed_.push_back([p] { Input::FeedTouchUp(kTapFinger, p); });
      Frame();
      return;
    }
    case K::Drag: {
      const Vec2 a(c.numbers[0], c.numbers[1]);
      const Vec2 b(c.numbers[2], c.numbers[3]);
      // At least one step, which avoids dividing by zero when the time is 0. For `drag 100 200 300
      // 200 0.05` there are 3 steps, moving x to about 166.7, 233.3 and 300; with the down and up
      // frames the drag takes 5 frames.
      const int steps = std::max(1, static_cast<int>(std::lround(c.numbers[4] * 60.0)));
      feed_.push_back([a] { Input::FeedTouchDown(kTapFinger, a); });
      Frame();
      for (int i = 1; i <= steps; ++i) {
        // In the last step the factor is 1, so the finger reaches the end point before it is
        // lifted there.
        const Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        feed_.push_back([p] { Input::FeedTouchMove(kTapFinger, p); });
        Frame();
      }
      feed_.push_back([b] { Input::FeedTouchUp(kTapFinger, b); });
      Frame();
      return;
    }
    case K::Key: {
      // Sends a single change of the key. Nothing here lifts it again, so a script needs its own
      // `key KEY up`.
      const Key key = c.key;
      const bool down = c.flag;
      feed_.push_back([key, down] { Input::FeedKey(key, down); });
      Frame();
      return;
    }
    case K::Drive:
      if (c.flag) {
        // The driver is made on the first `drive on` and kept afterwards, so switching it off and
        // on again continues with the same one.
        if (!driver_) driver_ = std::make_unique<AutoplayDriver>();
        // While this flag is true the driver exists, which is why the branch for `off` uses it
        // without a test. `drive off` without an earlier `on` does nothing.
        driving_ = true;
      } else if (driving_) {
        driving_ = false;
        driver_->ReleaseAll();
      }
      return;
    case K::Until: {
      const Condition& cond = *c.condition;
      const int limit = static_cast<int>(std::lround(c.numbers[0] * 60.0));
      // Evaluated before any frame, so a condition that already holds costs no time and a limit of
      // 0 still tests once. With `within 2` at most 120 frames follow, and the value is read again
      // after each.
      Json seen = cond.query().Evaluate(engine);
      for (int i = 0; i < limit && !cond.Holds(seen); ++i) {
        Frame();
        seen = cond.query().Evaluate(engine);
      }
      // The loop ends either on success or at the limit, so the last value read decides which it
      // was.
      if (!cond.Holds(seen)) {
        std::ostringstream msg;
        msg << "until " << cond.Describe() << " within " << c.numbers[0] << " s: " << cond.query().text() << " is "
            << ShowValue(seen);
        // What the driver was doing is added to help explain a train that did not get where the
        // script expected.
        if (driving_ && driver_) msg << " (driver: " << driver_->activity() << ")";
        throw ScenarioError(kScriptFailed, msg.str());
      }
      return;
    }
    // Tests the present moment without stepping a frame; a value that needs time to change calls
    // for `until`.
    case K::Expect: {
      const Condition& cond = *c.condition;
      const Json seen = cond.query().Evaluate(engine);
      if (!cond.Holds(seen)) {
        throw ScenarioError(kScriptFailed,
                            "expect " + cond.Describe() + ": " + cond.query().text() + " is " + ShowValue(seen));
      }
      return;
    }
    case K::Print: out_ << PrintLine(engine, c.queries) << "\n"; return;
  }
}

// Runs a script from a file, or from standard input when the path is a single dash. A file that
// cannot be opened gives the same exit code as a faulty script.
int RunScriptFile(Program& program, const std::string& path) {
  ProgramStepper frames(program);
  ScenarioRunner runner(frames, std::cout, std::cerr);
  if (path == "-") return runner.Run(std::cin, "-");
  std::ifstream file(path);
  if (!file) {
    std::cerr << "railexpress: cannot read the script " << path << "\n";
    return kScriptError;
  }
  return runner.Run(file, path);
}

ScratchSaveDir::ScratchSaveDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path p = (ec ? fs::path("/tmp") : base) / ("railexpress-run-" + std::to_string(rd()));
    // create_directory returns true only when it made the folder itself, so a name that already
    // exists is not taken over and another random one is tried, up to 16 times.
    if (fs::create_directory(p, ec)) {
      path_ = p.string();
      return;
    }
  }
  // Let the store report the folder it cannot use.
  path_ = ((ec ? fs::path("/tmp") : base) / "railexpress-run").string();
}

ScratchSaveDir::~ScratchSaveDir() {
  std::error_code ec;
  // Removes the folder with everything in it. The form with an error code is used so that a failed
  // removal does not throw out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace rx::app
