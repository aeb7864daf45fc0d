/*
 * Presses the level's buttons by name and checks what each press changes, for two dispatchers: the
 * level controller's OnButtonClick and the one reached through LevelEnabler::mee. Tables of rows
 * give a game state, a button name, an optional setup and an optional check; a row without a check
 * says that the press must change nothing. Run plays each row in a level built from scratch and
 * compares a Probe taken just before the press with one taken just after it. Another test plays
 * the same press once and twice and compares the outcomes, and the last one tries names that no
 * row has in every listed state.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/level/StationFixture.h"

namespace rx::test {
namespace {

using S = eGAME_STATE;

// Everything a button press can change that the tables below look at.
struct Probe {
  // Read from a global, not from the level, so it keeps its value when a scene is loaded; the same
  // goes for the tutorial step below.
  S state = S::None;
  e_INSTRUCTION_STATE step = e_INSTRUCTION_STATE::NoInstruction;
  int clicks = 0;
  float timeScale = 1.0f;
  int xp = 0;
  bool lights = false;
  bool reverse = false;
  bool tutorialPanel = false;
  bool timer = false;
  // The camera view's index; the tables expect it to be 1 after one press of the camera button in
  // a fresh level.
  int view = 0;
  // This field and the four below it are read from PlayerPrefs, so they show a change only once it
  // has been stored there.
  int coins = 0;
  int muted = 0;
  int rated = 0;
  int declined = 0;
  int tutorialDone = 0;
  // Whether each canvas is enabled, in the order of the names in Take. The tables use bare
  // indices: 1 is the HUD, 3 the pause pop-up, 4 the crash pop-up, 6 the result and 8 the share
  // prompt. Inserting a name in the middle would shift these and make the rows check other
  // canvases.
  std::array<bool, 10> canvases{};
  size_t logLines = 0;
  // Compares every field, so a field added here at once becomes part of what an ignored press must
  // leave alone, provided Take fills it in.
  bool operator==(const Probe&) const = default;
};

// Holds the current level, the tables' machinery and the checks that several rows share. The row
// lambdas are no members, so what they need from the base fixtures is made public here.
class DispatcherTest : public StationFixture {
 public:
  // The tables' setups and checks reach the scene through the fixture.
  using StationFixture::r;
  using StationFixture::Clicks;
  using EngineFixture::engine;
  using EngineFixture::Step;

  // The scene builder that FreshLevel registers captures this fixture, and the registry is static;
  // clearing it keeps a later test from calling into a destroyed fixture.
  ~DispatcherTest() override { SceneRegistry::Clear(); }

  // One table row. A check left as {} is not a gap in the table: it makes Run demand that nothing
  // in the Probe changed, that the scene is the same and that the level was not loaded again.
  struct Case {
    S state;
    const char* name;
    // Runs after the row's state has been set and before the first Probe, so it may replace that
    // state, and its own effects are not counted as the press's.
    std::function<void(DispatcherTest&)> setup;  // may be empty
    // Checks the effect; empty means the press must change nothing at all.
    std::function<void(DispatcherTest&, const Probe& before, const Probe& after)> expect;
  };

  // Works only while a level scene stands: it reads through the manager and timer of the current
  // level and expects each canvas named below to exist.
  Probe Take() const {
    Probe p;
    p.state = GlobalVariables::mGameState;
    p.step = GlobalVariables::mInsState;
    p.clicks = Clicks(s);
    p.timeScale = Time::timeScale();
    p.xp = s.manager->mi_XPPoint;
    p.lights = s.manager->isLightsOn;
    p.reverse = s.manager->isReverse;
    p.tutorialPanel = s.manager->isTutorialCompletePopUpShow;
    p.timer = s.timer->isTimmerUpdate;
    p.view = s.manager->iCameraCurrentView;
    p.coins = PlayerPrefs::GetInt("sTotalCoinsAvaliable");
    p.muted = PlayerPrefs::GetInt("CheckForSounds");
    p.rated = PlayerPrefs::GetInt("DoneWithRating");
    p.declined = PlayerPrefs::GetInt("CanclRatingForCurrentGame");
    p.tutorialDone = PlayerPrefs::GetInt("Kivra_TutorialDone");
    const char* names[] = {"GamePlayUICanvas", "HUD-Display", "Catch-LeaveTrain", "PausePopUp", "LevelCrashed",
                           "LevelFailed",      "LevelComplete", "RateCanvas",     "ShareCanvas", "ExitCanvas"};
    for (size_t i = 0; i < p.canvases.size(); ++i) {
      p.canvases[i] = GameObject::Find(names[i])->GetComponent<Canvas>()->enabled();
    }
    // The number of captured log lines, not their text: an ignored press may not even log.
    p.logLines = Debug::Captured().size();
    return p;
  }

  // Each case in a fresh level scene "Level3", with "LoadingPage" and "GameUI" standing by. After the
  // press one frame runs, so a requested scene change has happened when `expect` runs.
  void Run(const std::vector<Case>& cases, const std::function<void(DispatcherTest&, const std::string&)>& press) {
    // Rows are independent of each other, since each one gets its own engine, store and level;
    // their order in a table has no effect on the results.
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << ToString(c.state) << " \"" << c.name << "\"");
      // A failed ASSERT in FreshLevel only returns from FreshLevel. This wrapper also ends Run,
      // which would otherwise go on to use a level that was not built.
      ASSERT_NO_FATAL_FAILURE(FreshLevel());
      // Set after the level's first frame, so that it replaces whatever state the level's start
      // left behind.
      GlobalVariables::mGameState = c.state;
      if (c.setup) c.setup(*this);
      // Remembers the manager that gets the press. If the press reloads the level, s refers to the
      // new level afterwards and only this reference still tells that the old one is gone.
      oldManager = s.manager;
      const Probe before = Take();
      press(*this, c.name);
      // Taken before the frame runs: a requested scene change would remove the canvases that Take
      // reads. The Probe therefore shows what the press did at once; a check that needs later
      // effects steps time itself and reads the globals directly.
      const Probe after = Take();
      StepFrames(1);
      if (c.expect) {
        c.expect(*this, before, after);
      } else {
        // Compares the whole Probe, with click count and log lines, so a press that does nothing
        // but play its click sound fails here too.
        EXPECT_EQ(before, after) << "the press must be ignored";
        // The Probe does not hold the scene. The name shows a change to another scene, and the old
        // manager's reference below shows a reload of the same one, after which the name would
        // again be Level3.
        EXPECT_EQ(engine->activeSceneName(), "Level3");
        EXPECT_TRUE(oldManager);
      }
    }
  }

  // A fresh level scene "Level3" after its first frame, with "LoadingPage" and "GameUI" standing by.
  void FreshLevel() {
    // The old engine is destroyed before the new one is made. With the assignment alone, the new
    // engine would be constructed while the old one still existed.
    engine.reset();
    engine = std::make_unique<Engine>();
    // An empty store for each level, so that coins, the mute setting or a rating saved by one row
    // cannot reach the next. PlayerPrefs gets a bare pointer, so the fixture has to keep the store
    // alive.
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    // Globals such as the game state and the tutorial step live outside the engine, so a new
    // engine does not reset them; the time scale and the captured log are set back separately
    // below.
    ResetGameStatics();
    Time::SetTimeScale(1.0f);
    Debug::ClearCapture();
    SceneRegistry::Clear();
    // The builder runs on every load of Level3, including a reload caused by a press, and each
    // time it points s at the new level.
    SceneRegistry::Register("Level3", [this](Scene&) { s = BuildWithRoute(); });
    for (const char* name : {"LoadingPage", "GameUI"}) {
      // The name is captured by value because the builder runs long after the loop variable is
      // gone. These scenes hold a single object, so a test stops there and does not go on to a
      // further scene.
      SceneRegistry::Register(name, [name](Scene&) { GameObject::Create(std::string("Scene:") + name); });
    }
    ASSERT_TRUE(engine->LoadSceneNow("Level3"));
    StepFrames(1);
  }

  // ---- Setups and effects shared by the tables ----
  static void Tutorial(DispatcherTest& t, e_INSTRUCTION_STATE step) { t.s.manager->ChangeInstructionState(step); }
  // The scene's name is the same before and after a reload, so the proof is that the old manager
  // no longer exists. Time has to run again as well, which matters for rows that stopped it in
  // their setup.
  static void Reloaded(DispatcherTest& t) {
    EXPECT_EQ(t.engine->activeSceneName(), "Level3");
    EXPECT_FALSE(t.oldManager) << "the level was loaded anew";
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  // For a change to another scene, where the name is proof enough. Only the scene and the time
  // scale are checked; the rows add the click and the name of the scene to be loaded next.
  static void Loaded(DispatcherTest& t, const char* scene) {
    EXPECT_EQ(t.engine->activeSceneName(), scene);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
  // Exactly one more click than before, so a press that plays its sound twice fails as well.
  static void Clicked(const Probe& b, const Probe& a) { EXPECT_EQ(a.clicks, b.clicks + 1); }
  // Returns a copy with both counters made equal, so that two Probes can be compared in everything
  // else; the caller checks the counters on their own.
  static Probe Without(Probe p, int clicks) {
    p.clicks = clicks;
    p.logLines = 0;
    return p;
  }
  // Only the click sound (and log lines, when `logs` are given) changed.
  static void OnlyClicked(const Probe& b, const Probe& a, std::vector<const char*> logs = {}) {
    // Three checks together: one click, no other field changed, and as many new log lines as texts
    // in logs. With the one text "share clicked " the log must grow by exactly 1 line; with no
    // texts it must not grow at all.
    Clicked(b, a);
    EXPECT_EQ(Without(b, 0), Without(a, 0));
    for (const char* line : logs) EXPECT_EQ(Debug::CountContaining(line), 1) << line;
    EXPECT_EQ(a.logLines, b.logLines + logs.size());
  }

  LevelScene s;
  Ref<GamePlayManager> oldManager;
};

// The level controller's dispatcher, state by state, with names that must be ignored.
TEST_F(DispatcherTest, LevelControllerTable) {
  using T = DispatcherTest;
  using P = const Probe&;
  // Setups like this one run before the first Probe, so a row that expects a time scale of 1
  // afterwards proves that the press itself set time running again.
  auto timeStopped = [](T&) { Time::SetTimeScale(0.0f); };
  auto hornZone = [](T& t) { t.s.manager->mb_HornEnabled = true; };
  // Goes through the level's own failure call, which brings up what the crash rows need; setting
  // the state to LevelFailed, as Run does, would not do that. The points are set first, as the
  // close button's row looks at the coins it pays.
  auto crashed = [](T& t) {
    t.s.manager->mi_XPPoint = 500;
    t.s.manager->calculateStarsCountInUpdate();
    t.s.manager->OnLevelFailed();
  };
  // Index 6 is the result canvas and 8 the share prompt. It serves both for leaving the prompt and
  // for pressing Share on the result, where the level must stay on the result without opening the
  // prompt.
  auto backToResult = [](T&, P b, P a) {
    Clicked(b, a);
    EXPECT_EQ(a.state, S::LevelComplete);
    EXPECT_TRUE(a.canvases[6]);
    EXPECT_FALSE(a.canvases[8]);
  };
  const std::vector<Case> cases{
      // Driving.
      {S::GamePlay, "CameraButton", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.view, 1); }},
      {S::GamePlay, "Horn", hornZone, [](T&, P b, P a) { EXPECT_EQ(a.xp, b.xp + 250); }},
      {S::GamePlay, "InsOkButton", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::TimeForLevels); },
       [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.step, e_INSTRUCTION_STATE::SpeedLimit); }},
      {S::GamePlay, "PauseButton", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.state, S::Station); EXPECT_TRUE(a.canvases[3]); }},
      {S::GamePlay, "Light", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_TRUE(a.lights); }},
      {S::GamePlay, "ReverseBtn", {}, [](T&, P b, P a) {
         // The direction is static and no part of the Probe, so it is read directly, one frame
         // after the press. The state must stay GamePlay, unlike a crash's way into reverse, which
         // starts from a failed level.
         Clicked(b, a);
         EXPECT_TRUE(a.reverse);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(LevelEnabler::TrainDirection, -1);
       }},
      {S::GamePlay, "Retry", {}, {}},
      {S::GamePlay, "DoorOpen", {}, {}},
      {S::GamePlay, "CloseCrash", {}, {}},
      {S::GamePlay, "tutorialContinue", {}, {}},
      // A tutorial message holds back everything but its own step.
      {S::GamePlay, "PauseButton", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::GamePlay, "Light", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::GamePlay, "ReverseBtn", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::GamePlay, "CameraButton", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::GamePlay, "Horn", [hornZone](T& t) { hornZone(t); Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::GamePlay, "Horn", [hornZone](T& t) { hornZone(t); Tutorial(t, e_INSTRUCTION_STATE::Horn); },
       [](T&, P b, P a) { EXPECT_EQ(a.xp, b.xp + 250); }},
      // The tutorial-complete panel silences the whole dispatcher.
      {S::GamePlay, "Light", [](T& t) { t.s.manager->isTutorialCompletePopUpShow = true; }, {}},
      {S::Pause, "Resume", [](T& t) { t.s.manager->isTutorialCompletePopUpShow = true; }, {}},
      // Station states: the door buttons only.
      {S::StartStation, "DoorOpen", {}, [](T& t, P, P a) {
         EXPECT_TRUE(a.canvases[1]);
         EXPECT_FALSE(t.r.openButton->activeSelf());
       }},
      {S::StartStation, "DoorClose", {}, [](T& t, P, P) {
         // Play does not start in the press but a moment later, so the check runs the level on:
         // one frame from Run plus 1.05 s must be enough.
         t.Step(1.05f);
         EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
       }},
      {S::StartStation, "Horn", hornZone, {}},
      {S::MiddleStation, "DoorOpen", {}, [](T&, P b, P a) {
         Clicked(b, a);
         EXPECT_EQ(Debug::CountContaining("mid station"), 1);
       }},
      {S::MiddleStation, "DoorClose", {}, [](T& t, P b, P a) {
         Clicked(b, a);
         t.Step(1.05f);
         EXPECT_EQ(GlobalVariables::mGameState, S::GamePlay);
       }},
      {S::MiddleStation, "PauseButton", {}, {}},
      {S::LastStation, "DoorOpen", {}, [](T&, P b, P a) {
         // The last station's doors must also bring passengers' objects into the scene: finding
         // the first, Leaving0, is enough here, while the double-press test counts them.
         Clicked(b, a);
         EXPECT_EQ(Debug::CountContaining("last station"), 1);
         EXPECT_TRUE(GameObject::Find("Leaving0"));
       }},
      {S::LastStation, "DoorClose", {}, {}},
      {S::Station, "Resume", {}, {}},
      {S::ExitPopUp, "PauseButton", {}, {}},
      // The result.
      {S::LevelComplete, "NextLevel", {}, [](T& t, P b, P a) {
         // The press asks for the loading page and leaves the real target in a global. The loading
         // page built here does not load anything further, so the target can still be read.
         Clicked(b, a);
         Loaded(t, "LoadingPage");
         EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelectionPage");
       }},
      {S::LevelComplete, "Retry", {}, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::LevelComplete, "Home", {}, [](T& t, P b, P a) {
         Clicked(b, a);
         Loaded(t, "GameUI");
         // Every name written there is a scene the game has.
         EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "GameUI");
       }},
      {S::LevelComplete, "Share", {}, backToResult},
      {S::LevelComplete, "Fshare", {}, [](T&, P b, P a) { OnlyClicked(b, a, {"share clicked "}); }},
      {S::LevelComplete, "RewardVideo", {}, [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::LevelComplete, "MoreGames", {}, [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::LevelComplete, "Resume", {}, {}},
      {S::LevelComplete, "Rate", {}, {}},
      {S::LevelComplete, "ReverseBtn", {}, {}},
      // Failure and crash.
      {S::LevelFailed, "Retry", {}, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::LevelFailed, "Home", {}, [](T& t, P b, P a) { Clicked(b, a); Loaded(t, "GameUI"); }},
      {S::LevelFailed, "ReverseBtn", {}, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::LevelFailed, "MoreGames", {}, [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::LevelFailed, "CloseCrash", crashed, [](T&, P b, P a) {
         // The crash setup gave 500 points, and closing the pop-up must pay 501 coins and hide
         // canvas 4, the crash pop-up. Both are read from the Probe taken right after the press,
         // so neither may wait for a later frame.
         EXPECT_EQ(a.coins, b.coins + 501);
         EXPECT_FALSE(a.canvases[4]);
       }},
      {S::LevelFailed, "ReverseBtn", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::LevelFailed, "CloseCrash", [crashed](T& t) { crashed(t); Tutorial(t, e_INSTRUCTION_STATE::Speed); }, {}},
      {S::LevelFailed, "NextLevel", {}, {}},
      {S::LevelFailed, "Resume", {}, {}},
      // Pause.
      {S::Pause, "Resume", timeStopped, [](T&, P b, P a) {
         Clicked(b, a);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(a.timeScale, 1.0f);
       }},
      {S::Pause, "Retry", timeStopped, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::Pause, "Sound", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.muted, 1); }},
      {S::Pause, "Home", timeStopped, [](T& t, P b, P a) { Clicked(b, a); Loaded(t, "GameUI"); }},
      {S::Pause, "MoreGames", {}, [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::Pause, "PauseButton", {}, {}},
      {S::Pause, "Light", {}, {}},
      // Tutorial messages.
      {S::Instruction, "InsOkButton", [timeStopped](T& t) { timeStopped(t); Tutorial(t, e_INSTRUCTION_STATE::Speed); },
       [](T&, P b, P a) {
         Clicked(b, a);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(a.timeScale, 1.0f);
         EXPECT_EQ(a.step, e_INSTRUCTION_STATE::NoInstruction);
       }},
      {S::Instruction, "Halt", timeStopped, [](T&, P b, P a) {
         Clicked(b, a);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(Debug::CountContaining("Halt"), 1);
       }},
      {S::Instruction, "Horn", hornZone, {}},
      // Share and rate prompts.
      {S::Share, "TrivoBackButton", {}, backToResult},
      {S::Share, "Share", {}, backToResult},
      {S::Share, "Cancel", {}, backToResult},
      {S::Share, "Rate", {}, {}},
      {S::Rate, "Rate", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.rated, 1); EXPECT_EQ(a.state, S::LevelComplete); }},
      {S::Rate, "Cancel", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.declined, 1); EXPECT_EQ(a.state, S::LevelComplete); }},
      {S::Rate, "Later", {}, [](T&, P b, P a) {
         // Both marks start at 0 in the fresh store, so a sum of 0 after the press means that
         // Later stored neither a rating nor a refusal.
         Clicked(b, a);
         EXPECT_EQ(a.state, S::LevelComplete);
         EXPECT_EQ(a.rated + a.declined, 0);
       }},
      {S::Rate, "Share", {}, {}},
  };
  Run(cases, [](T& t, const std::string& name) { t.s.manager->OnButtonClick(name); });
}

// The twin dispatcher: no doors, "Light", "ReverseBtn" or adverts, and the tutorial-complete panel's
// own button.
TEST_F(DispatcherTest, LevelEnablerTable) {
  using T = DispatcherTest;
  using P = const Probe&;
  // Builds the state that the panel's button needs: the panel object, known to the manager, and
  // both tutorial flags. Without it the same button must be ignored, which a row below checks.
  auto panel = [](T& t) {
    GameObject* go = GameObject::Create("NewTutorialUI");
    t.s.manager->NewTutorialUI = go;
    t.s.manager->isTutorialCompletePopUpShow = true;
    t.s.manager->isTutorialMode = true;
  };
  auto timeStopped = [](T&) { Time::SetTimeScale(0.0f); };
  // Unlike the helper of the same name in the table above, this one leaves the share canvas
  // unchecked.
  auto backToResult = [](T&, P b, P a) {
    Clicked(b, a);
    EXPECT_EQ(a.state, S::LevelComplete);
    EXPECT_TRUE(a.canvases[6]);
  };
  const std::vector<Case> cases{
      {S::GamePlay, "tutorialContinue", panel, [](T& t, P b, P a) {
         // The press ends the tutorial as a whole: the clock starts, the flags go back, the
         // tutorial is stored as done and the panel can no longer be found by name. The state
         // stays GamePlay throughout.
         Clicked(b, a);
         EXPECT_TRUE(a.timer);
         EXPECT_FALSE(a.tutorialPanel);
         EXPECT_EQ(a.tutorialDone, 1);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_FALSE(t.s.manager->isTutorialMode);
         EXPECT_FALSE(GameObject::Find("NewTutorialUI"));
       }},
      {S::GamePlay, "CameraButton", panel, {}},
      {S::GamePlay, "PauseButton", panel, {}},
      {S::GamePlay, "tutorialContinue", {}, {}},
      {S::GamePlay, "CameraButton", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.view, 1); }},
      {S::GamePlay, "Horn", [](T& t) { t.s.manager->mb_HornEnabled = true; }, [](T&, P b, P a) { EXPECT_EQ(a.xp, b.xp + 250); }},
      {S::GamePlay, "InsOkButton", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Speed); },
       [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.step, e_INSTRUCTION_STATE::XpPoints); }},
      // The Horn step's OK belongs to the level controller's dispatcher.
      {S::GamePlay, "InsOkButton", [](T& t) { Tutorial(t, e_INSTRUCTION_STATE::Horn); },
       [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::GamePlay, "PauseButton", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.state, S::Station); }},
      {S::GamePlay, "Light", {}, {}},
      {S::GamePlay, "ReverseBtn", {}, {}},
      {S::StartStation, "DoorOpen", {}, {}},
      {S::LevelComplete, "NextLevel", {}, [](T& t, P b, P a) {
         // The log text shows that this dispatcher handled the press, as the scene reached is the
         // same as in the other table.
         Clicked(b, a);
         Loaded(t, "LoadingPage");
         EXPECT_EQ(Debug::CountContaining("Level Enabler"), 1);
       }},
      {S::LevelComplete, "Retry", {}, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::LevelComplete, "Home", {}, [](T& t, P b, P a) { Clicked(b, a); Loaded(t, "GameUI"); }},
      {S::LevelComplete, "MoreGames", {}, [](T&, P b, P a) { OnlyClicked(b, a, {"Level Enabler"}); }},
      {S::LevelComplete, "Share", {}, [backToResult](T& t, P b, P a) {
         backToResult(t, b, a);
         EXPECT_EQ(Debug::CountContaining("share clicked "), 1);
         EXPECT_EQ(Debug::CountContaining("Level Enabler"), 1);
       }},
      {S::LevelComplete, "Fshare", {}, {}},
      {S::LevelComplete, "RewardVideo", {}, {}},
      {S::LevelFailed, "Retry", {}, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::LevelFailed, "Home", {}, [](T& t, P b, P a) { Clicked(b, a); Loaded(t, "GameUI"); }},
      {S::LevelFailed, "MoreGames", {}, [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::LevelFailed, "CloseCrash", {}, {}},
      {S::LevelFailed, "ReverseBtn", {}, {}},
      {S::Pause, "Resume", timeStopped, [](T&, P b, P a) {
         Clicked(b, a);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(a.timeScale, 1.0f);
       }},
      {S::Pause, "Retry", timeStopped, [](T& t, P b, P a) { Clicked(b, a); Reloaded(t); }},
      {S::Pause, "Sound", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.muted, 1); }},
      {S::Pause, "Home", timeStopped, [](T& t, P b, P a) { Clicked(b, a); Loaded(t, "GameUI"); }},
      {S::Pause, "MoreGames", {}, [](T&, P b, P a) { OnlyClicked(b, a); }},
      {S::Pause, "Light", {}, {}},
      {S::Instruction, "InsOkButton", timeStopped, [](T&, P b, P a) {
         Clicked(b, a);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(a.timeScale, 1.0f);
         EXPECT_EQ(Debug::CountContaining("Instruction"), 1);
       }},
      {S::Instruction, "Halt", timeStopped, [](T&, P b, P a) {
         // Here Halt logs the same text as the OK button, whereas the level controller's table
         // expects a line with Halt in it.
         Clicked(b, a);
         EXPECT_EQ(a.state, S::GamePlay);
         EXPECT_EQ(Debug::CountContaining("Instruction"), 1);
       }},
      {S::Share, "Share", {}, backToResult},
      {S::Share, "Cancel", {}, backToResult},
      {S::Share, "TrivoBackButton", {}, {}},
      {S::Rate, "Rate", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.rated, 1); }},
      {S::Rate, "Cancel", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.declined, 1); }},
      {S::Rate, "Later", {}, [](T&, P b, P a) { Clicked(b, a); EXPECT_EQ(a.state, S::LevelComplete); }},
      {S::Rate, "Share", {}, {}},
  };
  // The instance is looked up at each press and not kept, because every row builds a new level.
  Run(cases, [](T&, const std::string& name) { LevelEnabler::mee->OnButtonClick(name); });
}

// A control whose action changes the level state or starts a timed step acts once until the level's
// situation changes: a second press of it (in the same frame, or a moment later while the first one's
// step is still under way) leaves the level exactly as one press does. The pop-up controls bound to an
// operation directly are pressed by their object names as the level's UI binds them.
TEST_F(DispatcherTest, OnePressControlsActOncePerSituation) {
  using T = DispatcherTest;
  // One control to be pressed once and twice. The name is either a dispatcher's button name or one
  // of the five that the press lambda below ties directly to an operation.
  struct Tap {
    S state;
    const char* name;
    std::function<void(T&)> setup;  // may be empty
    float gap;     // seconds between the two presses (0: the same frame)
    float settle;  // seconds run after the presses
    // Sends the press to LevelEnabler's dispatcher; last and with a default, so that most rows can
    // leave it out.
    bool twin = false;
  };
  // The outcome: what the presses did at once (while the scene still stands) and after their steps.
  struct Outcome {
    // Counted from just before the first press until the gap is over, before the settling time
    // runs.
    int clicks = 0;
    size_t logLines = 0;
    int leaving = 0;
    std::string scene;
    Probe settled;
    bool closeButton = false;
    bool operator==(const Outcome&) const = default;
  };
  auto timeStopped = [](T&) { Time::SetTimeScale(0.0f); };
  auto crashed = [](T& t) {
    GlobalVariables::mGameState = S::LevelFailed;
    t.s.manager->OnLevelFailed();
  };
  auto panel = [](T& t) {
    t.s.manager->NewTutorialUI = GameObject::Create("NewTutorialUI");
    t.s.manager->isTutorialCompletePopUpShow = true;
    t.s.manager->isTutorialMode = true;
  };
  // Opening the pop-up moves the state on from GamePlay to ExitPopUp, so the state in these rows
  // is only where the setup starts from.
  auto exitOpen = [](T& t) {
    GlobalVariables::mGameState = S::GamePlay;
    t.s.manager->EnableExitPopUp();
  };
  // The times are chosen so that a second step, if one were started, would end within the run. For
  // CrashContinue the reverse lasts 12 s: a second one begun at 0.5 s would end at 12.5 s, and the
  // run lasts 0.5 + 13 = 13.5 s. The gap must also be shorter than the first step, or the second
  // press would meet a changed situation.
  const std::vector<Tap> taps{
      {S::StartStation, "DoorOpen", {}, 0.3f, 3.5f},
      {S::StartStation, "DoorClose", {}, 0.3f, 1.5f},
      {S::MiddleStation, "DoorOpen", {}, 0.3f, 3.5f},
      {S::MiddleStation, "DoorClose", {}, 0.3f, 1.5f},
      {S::LastStation, "DoorOpen", {}, 0.3f, 3.5f},
      {S::GamePlay, "PauseButton", {}, 0.0f, 1.0f},
      {S::GamePlay, "PauseButton", {}, 0.0f, 1.0f, true},
      {S::GamePlay, "ReverseBtn", {}, 0.3f, 13.0f},
      {S::LevelComplete, "NextLevel", {}, 0.0f, 0.1f},
      {S::LevelComplete, "Retry", {}, 0.0f, 0.1f},
      {S::LevelComplete, "Home", {}, 0.0f, 0.1f},
      {S::LevelComplete, "NextLevel", {}, 0.0f, 0.1f, true},
      {S::LevelComplete, "Share", {}, 0.0f, 0.1f},
      {S::LevelComplete, "RateUs", {}, 0.0f, 0.1f},
      {S::LevelComplete, "ShareResult", {}, 0.0f, 0.1f},
      {S::LevelFailed, "Retry", {}, 0.0f, 0.1f},
      {S::LevelFailed, "Home", {}, 0.0f, 0.1f},
      {S::LevelFailed, "ReverseBtn", {}, 0.0f, 0.1f},
      {S::LevelFailed, "CloseCrash", crashed, 0.0f, 1.0f},
      {S::LevelFailed, "CrashContinue", crashed, 0.5f, 13.0f},
      {S::Pause, "Resume", timeStopped, 0.0f, 0.1f},
      {S::Pause, "Retry", timeStopped, 0.0f, 0.1f},
      {S::Pause, "Home", timeStopped, 0.0f, 0.1f},
      {S::Instruction, "InsOkButton", timeStopped, 0.0f, 0.1f},
      {S::Instruction, "Halt", timeStopped, 0.0f, 0.1f, true},
      {S::GamePlay, "tutorialContinue", panel, 0.0f, 0.1f, true},
      {S::GamePlay, "ExitStay", exitOpen, 0.0f, 1.0f},
      {S::GamePlay, "ExitLeave", exitOpen, 0.0f, 1.0f},
      {S::Share, "Share", {}, 0.0f, 0.1f},
      {S::Share, "Cancel", {}, 0.0f, 0.1f},
      {S::Rate, "Rate", {}, 0.0f, 0.1f},
      {S::Rate, "Later", {}, 0.0f, 0.1f},
  };
  // The five direct names are tested first, so the twin flag has no effect on them; all other
  // names go to one of the two dispatchers.
  auto press = [](T& t, const Tap& c) {
    GamePlayManager& level = *t.s.manager;
    const std::string name = c.name;
    if (name == "CrashContinue") return level.VWatchedContinue();
    if (name == "ExitStay") return level.CloseExit();
    if (name == "ExitLeave") return level.ShowFailRef();
    if (name == "RateUs") return level.OnShowRatePopUp();
    if (name == "ShareResult") return level.OnSharePopUp();
    if (c.twin) return LevelEnabler::mee->OnButtonClick(name);
    level.OnButtonClick(name);
  };
  auto play = [&](T& t, const Tap& c, int presses) {
    Outcome o;
    t.FreshLevel();
    GlobalVariables::mGameState = c.state;
    if (c.setup) c.setup(t);
    t.oldManager = t.s.manager;
    // Taken after the setup, so that clicks made by the setup do not count. The log lines are not
    // offset in this way: they include the setup's, which both runs have in common.
    const int clicksBefore = t.Clicks(t.s);
    for (int i = 0; i < presses; ++i) {
      if (i > 0 && c.gap > 0.0f) t.Step(c.gap);
      press(t, c);
    }
    // A single press waits for the same gap, so both runs are read equally long after the first
    // press. With a gap of 0.3 s and 3.5 s to settle, each ends at 3.8 s; without this wait, timed
    // steps would differ for no reason of the second press.
    if (presses == 1 && c.gap > 0.0f) t.Step(c.gap);
    // Has to be read before the settling time, in which a scene change may replace the level that
    // holds the click count.
    o.clicks = t.Clicks(t.s) - clicksBefore;
    o.logLines = Debug::Captured().size();
    t.Step(c.settle);
    o.scene = t.engine->activeSceneName();
    // Marks a reload, which would otherwise look just like staying in Level3.
    if (!t.oldManager) o.scene += " (loaded again)";
    // After a scene change or a reload the old level is gone, so the remaining fields keep their
    // defaults in both runs and only the scene, clicks and log lines are compared.
    if (o.scene != "Level3") return o;
    o.settled = t.Take();
    // Clicks and log lines were already counted above for the time of the presses, so they are
    // taken out of the settled state.
    o.settled.clicks = 0;
    o.settled.logLines = 0;
    o.closeButton = t.r.closeButton->activeSelf();
    // Counts the objects Leaving0 to Leaving7, so a door routine started twice shows up as a
    // different number of them.
    for (int k = 0; k < 8; ++k) o.leaving += GameObject::Find("Leaving" + std::to_string(k)) ? 1 : 0;
    return o;
  };
  for (const Tap& c : taps) {
    SCOPED_TRACE(testing::Message() << ToString(c.state) << " \"" << c.name << "\"" << (c.twin ? " (twin)" : ""));
    Outcome once = play(*this, c, 1);
    Outcome twice = play(*this, c, 2);
    EXPECT_EQ(once.clicks, twice.clicks);
    EXPECT_EQ(once.logLines, twice.logLines);
    EXPECT_EQ(once.leaving, twice.leaving);
    EXPECT_EQ(once.scene, twice.scene);
    EXPECT_EQ(once.closeButton, twice.closeButton);
    // The message names only the two states. If these are equal, another field of the Probe
    // differs, such as a canvas, the coins or the time scale.
    EXPECT_TRUE(once.settled == twice.settled) << "state " << ToString(once.settled.state) << " / "
                                               << ToString(twice.settled.state);
  }
}

// A name that no row names is ignored in every state by both dispatchers; the empty name too, since
// the tables' rows for every name hold only under a condition.
TEST_F(DispatcherTest, UnknownNameIgnoredInEveryState) {
  using T = DispatcherTest;
  // Built from the enum's table of names, so a state added to that table is tested without any
  // change here.
  std::vector<Case> cases;
  for (const auto& entry : EnumNames<eGAME_STATE>::entries) {
    // Both setup and check are empty, so Run demands that the press changes nothing, whatever the
    // state.
    for (const char* name : {"", "NoSuchControl"}) cases.push_back({entry.value, name, {}, {}});
  }
  {
    // Both passes use the same rows, so this trace is what tells in a failure message which
    // dispatcher was pressed.
    SCOPED_TRACE("GamePlayManager");
    Run(cases, [](T& t, const std::string& name) { t.s.manager->OnButtonClick(name); });
  }
  {
    SCOPED_TRACE("LevelEnabler");
    Run(cases, [](T&, const std::string& name) { LevelEnabler::mee->OnButtonClick(name); });
  }
}

}  // namespace
}  // namespace rx::test
