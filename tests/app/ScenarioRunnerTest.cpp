// The scenario runner on a tiny scene: every command once, the queries, and the exit codes of bad
// scripts and failed expectations.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UiBuild.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"

namespace rx::app {
namespace {

// Drives ScenarioRunner with scripts held in strings and checks the exit code, both output streams
// and the state left behind. BuildRunnerScene hangs probes on its objects that write what they
// receive to the Debug log, and the scripts count those lines through `log:` queries. The fixture
// only registers the scene's builder, so a script needs a `scene` line before it can reach an
// object. The last tests use no engine and call the condition parser, the word splitter and the
// autoplay's result line directly.
constexpr const char* kScene = "RunnerTestScene";

// Logs every pointer event it gets: "<object> down", "<object> up", "<object> click".
class PointerProbe : public Behaviour {
 public:
  // The object's name goes into the message because all probes share one log; a script tells "Go
  // down" from "Crate down" by it.
  void OnPointerDown(const PointerEventData&) override { Debug::Log(name() + " down"); }
  void OnPointerUp(const PointerEventData&) override { Debug::Log(name() + " up"); }
  void OnPointerClick(const PointerEventData&) override { Debug::Log(name() + " click"); }
};

// Logs touches and the W key as the game would read them, and counts frames into its text.
class InputProbe : public Behaviour {
 public:
  // The label that shows the count; the scene's builder sets it after adding the component.
  Ref<Text> frames;
  int count = 0;
  void Update() override {
    for (const Touch& t : Input::touches()) {
      // Only these three phases are logged, so a finger resting in place adds no lines.
      if (t.phase == TouchPhase::Began) Debug::Log("touch began");
      if (t.phase == TouchPhase::Moved) Debug::Log("touch moved");
      if (t.phase == TouchPhase::Ended) Debug::Log("touch ended");
    }
    // Asks for the change and not for the held state, so a key held over several frames still
    // gives one line, as the script's `== 1` wants.
    if (Input::GetKeyDown(Key::W)) Debug::Log("key W down");
    if (Input::GetKeyUp(Key::W)) Debug::Log("key W up");
    // The increment sits inside the check: without a label the count stands still. With one, the
    // first Update shows "1".
    if (Text* t = frames.get()) t->text = std::to_string(++count);
  }
};

// A button "Go" in the middle of the screen, a slider "Lever" at the top left, a label, an inactive
// button, a button "Under" that the panel "Cover" lies over, a button "Off" whose image is switched
// off, a label "Dimmed" whose text is switched off, and a 3D object "Crate".
void BuildRunnerScene(Scene&) {
  Canvas* canvas = MakeCanvas("TestCanvas");
  // Being centred is what lets `tap 640 360` hit this button by position, without its name.
  Button* go = MakeButton(canvas, "Go", UiPlace::Centered({200, 100}), "GO");
  go->gameObject()->AddComponent<PointerProbe>();
  Slider* lever = MakeSlider(canvas, "Lever", UiPlace::At(UiAnchor::TopLeft, {40, -40}, {300, 60}),
                             SliderDirection::LeftToRight, 0.0f, 1.0f, 0.0f);
  // The value is left out of the text. The script asks for `>= 1` line, which leaves open how many
  // reports one move of the slider makes.
  lever->onValueChanged.AddListener([](float) { Debug::Log("lever changed"); });
  MakeText(canvas, "Label", UiPlace::At(UiAnchor::Top, {0, -20}, {400, 40}), "hello world");
  Text* frames = MakeText(canvas, "Frames", UiPlace::At(UiAnchor::Bottom, {0, 20}, {200, 40}), "0");
  Button* hidden = MakeButton(canvas, "Hidden", UiPlace::At(UiAnchor::BottomRight, {-20, 20}, {100, 60}), "NO");
  hidden->gameObject()->AddComponent<PointerProbe>();
  // Inactive but still in the scene, so `press Hidden` fails with "is not shown" and not with "no
  // object named".
  hidden->gameObject()->SetActive(false);
  MakeButton(canvas, "Under", UiPlace::At(UiAnchor::Left, {40, 0}, {160, 80}), "UNDER")
      ->gameObject()
      ->AddComponent<PointerProbe>();
  // Lies over the centre of Under: from the left edge it spans x 20 to 260, Under 40 to 200, and
  // it is 120 high against 80. Shrinking or moving it off that centre would let `press Under`
  // through.
  MakePanel(canvas, "Cover", UiPlace::At(UiAnchor::Left, {20, 0}, {240, 120}), Vec4(0, 0, 0, 0.5f));
  Button* off = MakeButton(canvas, "Off", UiPlace::At(UiAnchor::Right, {-40, 0}, {160, 80}), "OFF");
  off->gameObject()->AddComponent<PointerProbe>();
  // Only the image goes off and the object stays active, which is why `press Off` is refused as
  // "switched off" and not as "not shown".
  off->gameObject()->GetComponent<Image>()->SetEnabled(false);
  // The object stays active here too, yet both `shown:Dimmed` and `active:Dimmed` must read false.
  MakeText(canvas, "Dimmed", UiPlace::At(UiAnchor::Top, {0, -80}, {400, 40}), "dim")->SetEnabled(false);

  // Stands outside the canvas, with a collider in place of an image, to show that `press` is not
  // limited to UI controls.
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition(Vec3(0.0f, 0.5f, 10.0f));
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<PointerProbe>();
  GameObject::Create("Watcher")->AddComponent<InputProbe>()->frames = frames;
}

class ScenarioRunnerTest : public test::GameFixture {
 protected:
  ScenarioRunnerTest() {
    // Input is static, so keys and touches from an earlier test would otherwise show up in this
    // one's log.
    Input::Reset();
    SceneRegistry::Register(kScene, BuildRunnerScene);
  }

  // Empties both streams first, so a test can compare the whole text of its latest run. The runner
  // is new each time but the engine is the fixture's: its frame count and active scene carry over
  // from one call to the next. "t.script" is the name that error messages begin with.
  int Run(const std::string& script) {
    out.str("");
    err.str("");
    std::istringstream in(script);
    EngineStepper frames(*engine);
    ScenarioRunner runner(frames, out, err);
    return runner.Run(in, "t.script");
  }

  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ScenarioRunnerTest, EveryCommandWorksTheScene) {
  // Log counts add up over the script. "Go click" reaches 3 by the press, the down/up pair and the
  // tap; "touch began" reaches 2 by the tap and the drag, as pressing by name feeds no touch.
  // `until text:Frames == 120` tests equality, so the lines before it must use fewer than 120
  // frames, or the count has already gone past and the wait runs out. The `expect` after it still
  // sees 120 because a check runs no frame.
  const std::string script = R"(# every command once
scene RunnerTestScene
expect scene == RunnerTestScene
press Go                         # down, a frame, up and click, a frame
expect log:"Go down" == 1
expect log:"Go click" == 1
down Go
expect log:"Go down" == 2
expect log:"Go up" == 1
up Go
expect log:"Go up" == 2
press Crate                      # a 3D object gets the same pointer events
expect log:"Crate click" == 1
slider Lever 0.75
expect log:"lever changed" >= 1
tap 640 360                      # the middle of the screen is the Go button
expect log:"Go click" == 3
drag 60 600 300 600 0.25
expect log:"touch began" == 2
expect log:"touch moved" >= 10
expect log:"touch ended" == 2
key W down
expect log:"key W down" == 1
key W up
expect log:"key W up" == 1
set iCurrentLevel 7
set isSinglePlayerMode true
set mGameState Pause
set sSceneToBeLoaded "Level 9"
expect global:iCurrentLevel == 7
expect global:isSinglePlayerMode == true
expect global:sSceneToBeLoaded == "Level 9"
expect state == Pause
pref Score int 42
pref Greeting string "good day"
expect pref:Score == 42
expect pref:Greeting == "good day"
expect pref:Missing == null
expect text:Label == "hello world"
expect active:Hidden == false
expect shown:Go == true
expect shown:Nobody == false
expect timescale == 1
wait 0.5
frames 4
until text:Frames == 120 within 5
expect text:Frames == 120
print scene state pref:Score text:Label speed xp global:iCurrentLevel
)";
  EXPECT_EQ(Run(script), kScriptOk) << err.str();
  // One `print` gives one JSON object with its keys in the order asked. Numbers stay unquoted, and
  // a query without a value, here speed and xp, prints null.
  EXPECT_EQ(out.str(),
            "{\"scene\":\"RunnerTestScene\",\"state\":\"Pause\",\"pref:Score\":42,\"text:Label\":\"hello world\","
            "\"speed\":null,\"xp\":null,\"global:iCurrentLevel\":7}\n");
  // Read directly, so that `set` and `pref` are shown to reach the game's own state and not just
  // the runner's queries.
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 7);
  EXPECT_EQ(PlayerPrefs::GetString("Greeting"), "good day");
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRunnerTest, FramesAreCountedExactly) {
  // scene: 1 frame; wait 0.5: 30; frames 4: 4; press: 2.
  ASSERT_EQ(Run("scene RunnerTestScene\nwait 0.5\nframes 4\npress Go\n"), kScriptOk) << err.str();
  // 1 + 30 + 4 + 2 = 37. The sum holds only for the first run on this engine, so a second Run in
  // this test would need its own start value.
  EXPECT_EQ(engine->time().frameCount, 37);
}

// Bad lines are found before the first line runs: exit 2 naming the line, and nothing done.
TEST_F(ScenarioRunnerTest, BadSyntaxIsAScriptErrorWithItsLine) {
  struct Case {
    const char* line;
    // Matched as the text right after "t.script:2: ", so the start of a usage message is enough.
    const char* message;
  };
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"wait", "usage: wait SECONDS"},
      {"wait -1", "usage: wait"},
      {"frames 1.5", "usage: frames N"},
      {"press", "usage: press NAME"},
      {"press-anyway", "usage: press-anyway NAME"},
      {"shot", "usage: shot FILE"},
      {"press Go Now", "usage: press NAME"},
      {"slider Lever high", "usage: slider"},
      {"tap 10", "usage: tap X Y"},
      {"drag 1 2 3 4", "usage: drag"},
      {"key Q2 down", "unknown key 'Q2'"},
      {"key W sideways", "usage: key"},
      {"drive maybe", "usage: drive on|off"},
      {"set nosuch 1", "unknown GlobalVariables field 'nosuch'"},
      {"set iCurrentLevel seven", "iCurrentLevel wants a whole number"},
      {"set isEndlessMode 1", "isEndlessMode wants true or false"},
      {"set mGameState Gameplay", "mGameState has no member 'Gameplay'"},
      {"pref Score float 1", "pref wants int or string"},
      {"pref Score int many", "pref Score int wants a whole number"},
      {"print", "usage: print"},
      {"print speed nosuch", "unknown query 'nosuch'"},
      {"print global:nosuch", "unknown global 'nosuch'"},
      {"print pref:", "query 'pref:' needs a name after the colon"},
      {"expect speed", "usage: expect"},
      {"expect speed ~ 3", "unknown operator '~'"},
      {"expect speed > fast", "'>' compares numbers"},
      {"expect state == Gameplay", "'Gameplay' is not a value of state"},
      {"expect camera < 3", "'camera' is compared with == or != only"},
      {"until speed > 1 within", "usage: until"},
      {"until speed > 1 inside 3", "usage: until"},
      {"print text:\"Main Camera", "unterminated quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line stands between two good ones. Had the first run, the scene would be active; had
    // the third run, there would be output.
    EXPECT_EQ(Run(std::string("scene RunnerTestScene\n") + c.line + "\nprint scene\n"), kScriptError);
    EXPECT_NE(err.str().find(std::string("t.script:2: ") + c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    // The engine is shared by all cases, so a single script that got as far as loading the scene
    // would fail the cases after it as well.
    EXPECT_NE(engine->activeSceneName(), kScene);
  }
}

// Names and scenes are checked when their line runs; what ran before it stands.
TEST_F(ScenarioRunnerTest, MissingNamesStopTheScriptAtTheirLine) {
  struct Case {
    const char* line;
    // A name that does not exist, or an object of the wrong kind, is a script error; an object
    // that exists but cannot take the action now is a failure.
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"press Nothing", kScriptError, "no object named 'Nothing'"},
      {"down Nothing", kScriptError, "no object named 'Nothing'"},
      {"expect text:Nothing == x", kScriptError, "no object named 'Nothing'"},
      {"print text:Go", kScriptError, "object 'Go' has no text"},
      {"slider Go 1", kScriptError, "'Go' is not a slider"},
      {"scene Nowhere", kScriptError, "unknown scene 'Nowhere'"},
      {"press Hidden", kScriptFailed, "Hidden is not shown"},
      {"up Go", kScriptFailed, "Go is not held"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(std::string("scene RunnerTestScene\nprint scene\n\n") + c.line + "\nprint state\n"), c.code);
    EXPECT_NE(err.str().find(std::string("t.script:4: ") + c.message), std::string::npos) << err.str();
    // Exactly one line: the `print` before the stop is kept and the one after it never runs.
    EXPECT_EQ(out.str(), "{\"scene\":\"RunnerTestScene\"}\n");
  }
}

// `press` is a finger's: a control covered at its centre, or switched off, cannot be pressed, and the
// message says why; `press-anyway` reaches it all the same, even when it is not shown. `shown:` and
// `active:` see a switched-off text.
TEST_F(ScenarioRunnerTest, PressHitTestsLikeAFingerAndPressAnywayReachesEverything) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A refused press gives its reason; a failed `expect` repeats its condition and then gives the
  // value seen.
  const Case cases[] = {
      {"press Under", "Under is covered by Cover"},
      {"down Under", "Under is covered by Cover"},
      {"press Off", "Off is switched off"},
      {"expect shown:Dimmed == true", "expect shown:Dimmed == true: shown:Dimmed is false"},
      {"expect active:Dimmed == true", "expect active:Dimmed == true: active:Dimmed is false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(std::string("scene RunnerTestScene\n") + c.line + "\n"), kScriptFailed);
    EXPECT_NE(err.str().find(std::string("t.script:2: ") + c.message), std::string::npos) << err.str();
  }
  // A refused press must not deliver even its first event. The `== 1` counts in the next script
  // also rely on starting from zero.
  EXPECT_EQ(Debug::CountContaining("Under down"), 0);
  EXPECT_EQ(Debug::CountContaining("Off down"), 0);

  // Covers the three obstacles in turn: covered, image switched off, object inactive. Label is the
  // counterpart to Dimmed, with its text switched on.
  const std::string script = R"(scene RunnerTestScene
press-anyway Under
expect log:"Under down" == 1
expect log:"Under click" == 1
press-anyway Off
expect log:"Off click" == 1
press-anyway Hidden
expect log:"Hidden click" == 1
expect active:Label == true
expect shown:Label == true
expect shown:Cover == true
)";
  EXPECT_EQ(Run(script), kScriptOk) << err.str();
}

// A headless run draws nothing: `shot` says so once and the script goes on.
TEST_F(ScenarioRunnerTest, ShotInAHeadlessRunIsNotedAndSkipped) {
  EXPECT_EQ(Run("scene RunnerTestScene\nshot a.png\nshot b.png\nprint scene\n"), kScriptOk) << err.str();
  // Compares the whole stream, so a second note for b.png would fail here.
  EXPECT_EQ(err.str(), "shot a.png: a headless run draws nothing; no picture written\n");
  EXPECT_EQ(out.str(), "{\"scene\":\"RunnerTestScene\"}\n");
  // The path is relative, so this looks in the directory the tests are run from.
  EXPECT_FALSE(std::filesystem::exists("a.png"));
}

TEST_F(ScenarioRunnerTest, AFailedExpectationNamesTheLineAndTheValueSeen) {
  EXPECT_EQ(Run("scene RunnerTestScene\n# a comment\nexpect text:Label == \"good bye\"\n"), kScriptFailed);
  EXPECT_EQ(err.str(), "t.script:3: expect text:Label == \"good bye\": text:Label is \"hello world\"\n");

  EXPECT_EQ(Run("scene RunnerTestScene\nexpect xp >= 10\n"), kScriptFailed);
  // A null satisfies no ordering comparison, so the expectation fails with the value named instead
  // of treating xp as 0.
  EXPECT_EQ(err.str(), "t.script:2: expect xp >= 10: xp is null\n");
}

TEST_F(ScenarioRunnerTest, UntilGivesUpAfterItsLimit) {
  EXPECT_EQ(Run("scene RunnerTestScene\nuntil log:never >= 1 within 0.5\nprint scene\n"), kScriptFailed);
  EXPECT_EQ(err.str(), "t.script:2: until log:never >= 1 within 0.5 s: log:never is 0\n");
  // One frame for `scene` and 30 for the 0.5 s limit, at the same 60 frames a second as `wait`.
  EXPECT_EQ(engine->time().frameCount, 1 + 30);
  EXPECT_EQ(out.str(), "");
}

TEST_F(ScenarioRunnerTest, UntilThatAlreadyHoldsRunsNoFrame) {
  // A limit of 0 passes only if the condition is checked before the first frame is run; the one
  // frame counted is that of `scene`.
  ASSERT_EQ(Run("scene RunnerTestScene\nuntil scene == RunnerTestScene within 0\n"), kScriptOk) << err.str();
  EXPECT_EQ(engine->time().frameCount, 1);
}

TEST(ScenarioConditionTest, ComparesLikeTheScriptReads) {
  struct Case {
    Json value;
    const char* op;
    // The word's text and then whether it was quoted; cases that leave the second out mean an
    // unquoted word.
    Word literal;
    bool holds;
  };
  // The value's type decides the comparison: the number 3 equals "3.0", so `!=` is false there,
  // while the text "42" is compared letter by letter. An unquoted null matches a missing value.
  const Case cases[] = {
      {Json(40), ">=", {"40"}, true},
      {Json(39.5), ">=", {"40"}, false},
      {Json(3), "!=", {"3.0"}, false},
      {Json("42"), "==", {"42"}, true},              // a text compares with the word as written
      {Json("42"), "==", {"42", true}, true},
      {Json("R 0"), "==", {"R 0", true}, true},
      {Json(nullptr), "==", {"null"}, true},
      {Json(nullptr), ">", {"3"}, false},            // a missing value is never greater or smaller
      {Json(nullptr), "!=", {"3"}, true},
      {Json(true), "==", {"true"}, true},
      {Json(true), "==", {"true", true}, false},     // a quoted "true" is a string
      {Json(false), "!=", {"true"}, true},
      {Json("GamePlay"), "!=", {"GamePlay"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump() + " " + c.op + " " + c.literal.text);
    Condition cond;
    std::string error;
    // The query is a `pref:` one because Parse also checks the literal against the query, and a
    // pref may hold a number or a text. The pref is never read: the value goes straight to Holds.
    ASSERT_TRUE(Condition::Parse({"pref:k"}, {c.op}, c.literal, cond, error)) << error;
    EXPECT_EQ(cond.Holds(c.value), c.holds);
  }
}

TEST(ScenarioWordsTest, QuotesKeepBlanksAndHashesEndTheLine) {
  std::vector<Word> words;
  std::string error;
  // Splits into `expect`, `log:mid station`, `==` and the quoted text. The first hash lies inside
  // quotes and is kept; the second lies outside and ends the line.
  ASSERT_TRUE(SplitWords(R"(expect log:"mid station" == "say \"hi\" # not a comment"  # a comment)", words, error));
  ASSERT_EQ(words.size(), 4u);
  EXPECT_EQ(words[1].text, "log:mid station");
  // Quotes that open in the middle of a word still mark the whole word as quoted, and the part
  // before them stays attached.
  EXPECT_TRUE(words[1].quoted);
  EXPECT_EQ(words[3].text, "say \"hi\" # not a comment");
  EXPECT_FALSE(words[2].quoted);
}

TEST(AutoplayResultTest, OneJsonLineWithTheFieldsInTheirOrder) {
  AutoplayResult r;
  r.level = 2;
  r.result = "completed";
  r.stars = 3;
  r.xp = 1210;
  // Times are rounded for the line: 61.4999 becomes 61.5 and 214.32 becomes 214.3 with one
  // decimal, while wallSeconds keeps two, 1.234 becoming 1.23.
  r.timeLeft = 61.4999;
  r.simSeconds = 214.32;
  r.wallSeconds = 1.234;
  // No error was set, and the expected line has no "error" key.
  EXPECT_EQ(ResultLine(r),
            "{\"level\":2,\"result\":\"completed\",\"stars\":3,\"xp\":1210,\"timeLeft\":61.5,\"simSeconds\":214.3,"
            "\"wallSeconds\":1.23}");
}

}  // namespace
}  // namespace rx::app
