/*
 * Checks the state that outlives a scene: the defaults of the global variables, the names and
 * numbers of the enumerations, the registered game states, the level manager's instance and the
 * reset of the game's statics. Two snapshots taken during static initialisation serve as the
 * reference, since tests change these statics as they run. The reset is tested by value, against
 * the second snapshot, and again by reading the source tree, which also finds statics that the
 * snapshot does not list. The snapshot lists are ordered and kept by hand, so a new field has to
 * be added to them in the right place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "level/InstructionHandler.h"
#include "level/LevelEnabler.h"
#include "platform/physics/BoxCollider.h"
#include "state/EngineSoundFlags.h"
#include "state/EnumNames.h"
#include "state/Enums.h"
#include "state/GameManager.h"
#include "state/GameStates.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "state/StaticVariables.h"
#include "tests/state/StateFixture.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"

namespace rx {
namespace {

using GV = GlobalVariables;

// Every field of GlobalVariables as text, in declaration order.
std::vector<std::string> CurrentValues() {
  auto i = [](std::int32_t v) { return std::to_string(v); };
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  // A field added here needs its default at the same place in kDefaults, or the entries after it
  // are compared with the wrong ones. For example, entry 9, counted from 0, is iNextLevelToUnlock
  // with "0" and entry 10 is iCurrentLevel with "1". GameStaticValues numbers its first lines by
  // these places too.
  return {ToString(GV::mGameState), ToString(GV::mCurrentScene), ToString(GV::mCameraMode), ToString(GV::mInsTrigger),
          ToString(GV::mInsState), ToString(GV::mInsSubState), GV::sSceneToBeLoaded, GV::sSoundsString,
          GV::sTotalUnlockedLevels, i(GV::iNextLevelToUnlock), i(GV::iCurrentLevel), i(GV::iTotalLevels),
          i(GV::iTotalTrainsAvalaiable), i(GV::i_CurrentTrainSelected), i(GV::iMenuEnableIndex),
          b(GV::isMultiPlayerMode), b(GV::isEndlessMode), b(GV::isSinglePlayerMode), GV::sTotalStarsGained,
          GV::sStarsGainedInEachLevel, GV::loadScene,
          i(GV::iRequiredCoinsForLevel6), i(GV::iRequiredCoinsForLevel11), i(GV::iRequiredCoinsForLevel16),
          i(GV::iRequiredCoinsForLevel21), i(GV::iRequiredCoinsForLevel26), i(GV::iRequiredCoinsForLevel31),
          i(GV::iRequiredCoinsForLevel36), i(GV::iRequiredCoinsForLevel41), i(GV::iRequiredCoinsForLevel46),
          i(GV::iRequiredStarsForLevel6), i(GV::iRequiredStarsForLevel11), i(GV::iRequiredStarsForLevel16),
          i(GV::iRequiredStarsForLevel21), i(GV::iRequiredStarsForLevel26), i(GV::iRequiredStarsForLevel31),
          i(GV::iRequiredStarsForLevel36), i(GV::iRequiredStarsForLevel41), i(GV::iRequiredStarsForLevel46),
          GV::_sRatingString, GV::_sRatingCancel};
}

// The game's table of defaults, in the same order.
const std::vector<std::string> kDefaults = {
    "InitialDelay", "GamePlay", "FreeHandView", "NoTrigger", "NoInstruction", "CameraFreeHandMode", "GameUI",
    "CheckForSounds", "UnloackedLevelsCount", "0", "1", "30", "25", "0", "0", "false", "false", "false",
    "TotalStarsGainedInAllLevels", "StarsGainedInEachLevel", "FreeMode-Unlimited",
    "10000", "25000", "50000", "100000", "150000", "200000", "250000", "300000", "350000",
    "12", "23", "33", "42", "52", "65", "73", "82", "92",
    "DoneWithRating", "CanclRatingForCurrentGame"};

// Taken before main, so before any test has touched the fields.
const std::vector<std::string> kAtProcessStart = CurrentValues();

TEST(GlobalVariablesTest, ProcessStartsWithTheDefaultsAndResetRestoresThem) {
  // Compares the snapshot and not the current values, because a test that ran earlier in this
  // process may have changed the fields.
  EXPECT_EQ(kAtProcessStart, kDefaults);

  // Touches each kind of field, enumeration, number, flag and string, including the last entry of
  // the list. All fields are compared after the reset, so one that was forgotten shows up by its
  // place.
  GV::mGameState = eGAME_STATE::Crash;
  GV::mCameraMode = e_CAMERA_MODE::DriverView;
  GV::iCurrentLevel = 17;
  GV::isEndlessMode = true;
  GV::sSceneToBeLoaded = "Level17";
  GV::iRequiredStarsForLevel46 = 1;
  GV::_sRatingCancel.clear();
  GV::ResetToDefaults();
  EXPECT_EQ(CurrentValues(), kDefaults);
}

// Members as the game's enumeration table writes them: "Name value, Name value, ...".
template <class E>
void ExpectMembers(const std::string& table) {
  // The whole table goes into the trace, so a failure tells which enumeration it belongs to; the
  // template's checks otherwise look the same for all of them.
  SCOPED_TRACE(table);
  std::istringstream in(table);
  std::string name;
  int value = 0;
  size_t count = 0;
  // In "Menu 0, TrainSelection 1" the number stops at the comma, which is then dropped, and the
  // next read skips the space. After the last pair the read fails and ends the loop.
  while (in >> name >> value) {
    ++count;
    // Checks both directions, name to value and value to name, so two tables inside the lookup
    // that disagree cannot pass.
    auto parsed = FromName<E>(name);
    ASSERT_TRUE(parsed.has_value()) << name;
    EXPECT_EQ(static_cast<int>(*parsed), value) << name;
    EXPECT_EQ(NameOf(static_cast<E>(value)), name);
    in.ignore(1);  // the comma
  }
  // The loop only proves that the table's members exist in the enumeration. The equal count proves
  // the reverse, so a member added to the enumeration has to be added to the table as well.
  EXPECT_EQ(AllMembers<E>().size(), count) << "members beyond the table";
}

// Names are matched letter for letter, unusual spellings such as Accelration and fadeOut included.
// Renaming a member or inserting one in the middle, which shifts the values after it, fails here.
TEST(EnumsTest, EveryMemberHasItsNameAndValue) {
  ExpectMembers<eGAME_STATE>("InitialDelay 0, StartStation 1, MiddleStation 2, LastStation 3, GamePlay 4, LevelComplete 5, LevelFailed 6, Pause 7, Station 8, Crash 9, Instruction 10, ExitPopUp 11, Share 12, Rate 13, Tutorial 14, None 15");
  ExpectMembers<eCURRENT_SCENE>("Menu 0, TrainSelection 1, LevelSelection 2, GamePlay 3");
  ExpectMembers<e_CAMERA_MODE>("InitialView 0, FreeDoorView 1, FreeHandView 2, DriverView 3, StationView 4, CrashView 5, LevelCompleteView 6, BridgeView_1 7, TrainFullView 8, FrontView 9, OnPlaceView 10");
  ExpectMembers<e_INSTRUCTION_STATE>("NoInstruction 0, Accelration 1, Break 2, CameraButton 3, CameraFreeHandMode 4, CameraDriverMode 5, Horn 6, ChangeDirection_Left 7, ChangeDirection_Right 8, Speed 9, XpPoints 10, TimeForLevels 11, SpeedLimit 12, ChangeDirection 13, Signals 14, Reverse 15");
  ExpectMembers<e_INSTRUCTION_TRIGGER>("SpeedTrigger 0, ChangeDirectionLeft_Trigger 1, ChangeDirectionRight_Trigger 2, HornTrigger 3, StationStopTrigger 4, AITrainSignalTrigger 5, NoTrigger 6");
  ExpectMembers<eTRIGGER_STATE>("None 0, SpeedLimiter 1, Horn 2, HornGateClose 3, DirectionChangeEnable 4, StationStop 5, DirectionChangeDisable 6, AITrainStart 7, AICarStart 8, TrainSignalAlert 9, TrainSignalAlertExit 10, LeftTrainStationTrigger 11, RightTrainStationTrigger 12, StaticCameraEntry 13, StaticCameraExit 14, TunnelStaticCameraEntry 15, TunnelStaticCameraExit 16, AICharacterStart 17, MenuCameraChanger 18, SnowEffectOn 19, SnowEffectOff 20, RainEffectOn 21, RainEffectOff 22, TrainSignalAlertMP 23, TrainSignalAlertExitMP 24");
  ExpectMembers<eDIRECTION_TO_CHANGE>("None 0, Left 1, Right 2");
  ExpectMembers<e_TRAIN_SIGNAL>("Red 0, Green 1, Yellow 2");
  ExpectMembers<ePATTERN_GENERATION>("Random 0, Queue 1");
  ExpectMembers<GAME_STATE>("MAIN_MENU 0, LOADING_PAGE 1, STORE_PAGE 2, SETTINGS_PAGE 3, TRAIN_SELECTION 4, MODE_SELECTION 5, INGAME 6, PAUSE_PAGE 7, LEVEL_FAIL 8, LEVEL_COMPLETE 9");
  ExpectMembers<SOUND_CLIP>("SD_MENU_BG 0, SD_PLAY_BG 1, SD_BUTTON 2, SD_WATER_MENU 3, SD_COIN 4, SD_BTN_CLICK 5, SD_OBSTACLE 6, SD_BUY 7, SD_BRAKE 8, SD_FAIL 9, SD_PAGE_SWIPE 10, SD_ENGINE 11, SD_WATER_IMPACT 12, SD_WIN 13, SD_LEVEL_FAIL 14, SD_LOADING_PAGE 15, SD_DEACCL 16, SD_ACCL 17");
  // Six members although the highest value is 6, because 3 is not used. The count compares
  // members, not the range of values.
  ExpectMembers<e_POPUP_STATE>("Levels 0, LevelDetails 1, UnlockUsingStarsPopUp 2, Shop 4, ratepop 5, None 6");
  ExpectMembers<e_TRAINSELECTIONPAGE_sSTATE>("Animating 0, ButtonEnabled 1");
  ExpectMembers<eACHIEVEMENTSTAG>("Unlock_Level_6 0, Unlock_Level_11 1, Unlock_Level_16 2, Unlock_Level_21 3, Unlock_Level_26 4, Unlock_Level_31 5, Unlock_AllTrains 6, Complete_All_Levels_With_3_Stars 7, Collect_50_Stars 8, Collect_100_Stars 9");
  ExpectMembers<TWEEN_EVENT>("ON_COMPLETE 0, LOOP 1, ONCE 2, REMOVE 3");
  ExpectMembers<CURRENT_AXIS>("X_AXIS 0, Y_AXIS 1, Z_AXIS 2");
  ExpectMembers<eMOVE_MODE>("Up 0, Down 1, Left 2, Right 3");
  ExpectMembers<eMovementDirection>("Up 0, Down 1, Left 2, Right 3");
  ExpectMembers<eFADE_MODE>("FadeIn 0, fadeOut 1");
}

TEST(EnumsTest, ValuesOutsideTheMembersAndUnknownNames) {
  EXPECT_EQ(NameOf(static_cast<e_POPUP_STATE>(3)), "");  // the gap between UnlockUsingStarsPopUp and Shop
  // Where NameOf gives an empty string, ToString falls back to the number, so a value outside the
  // members still shows up in the text of the snapshots.
  EXPECT_EQ(ToString(static_cast<e_POPUP_STATE>(3)), "3");
  EXPECT_EQ(ToString(static_cast<eGAME_STATE>(-1)), "-1");
  EXPECT_FALSE(FromName<eFADE_MODE>("FadeOut").has_value());  // names are case-sensitive
  EXPECT_FALSE(FromName<eGAME_STATE>("").has_value());
}

class GameStatesTest : public test::StateFixture {};

// A second registration for the same state is ignored: it neither replaces the callback nor adds
// an entry. The two callbacks record different numbers, so the recorded 1 tells which of them was
// kept.
TEST_F(GameStatesTest, SecondRegistrationKeepsTheFirstCallback) {
  std::vector<int> calls;
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [&] { calls.push_back(1); });
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [&] { calls.push_back(2); });
  EXPECT_EQ(GameStates::States.size(), 1u);

  // Switching only puts the state's callback into _currentState; running it is left to the caller,
  // as the test does by hand two lines further on.
  GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  EXPECT_TRUE(calls.empty()) << "switching state never calls the callback";
  ASSERT_TRUE(GameStates::_currentState);
  GameStates::_currentState();
  EXPECT_EQ(calls, std::vector<int>{1});
}

// The current and previous states move on even when nothing is registered for the new state; only
// the callback becomes empty. Going from MAIN_MENU to STORE_PAGE to SETTINGS_PAGE therefore leaves
// STORE_PAGE as the previous state, not the last one that had a callback.
TEST_F(GameStatesTest, SwitchingToAnUnregisteredStateLeavesNoCallbackAndKeepsThePrevious) {
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [] {});
  GameStates::SetCurrentStateTO(GAME_STATE::MAIN_MENU);
  GameStates::SetCurrentStateTO(GAME_STATE::STORE_PAGE);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::STORE_PAGE);
  EXPECT_EQ(GameStates::previousState, GAME_STATE::MAIN_MENU);
  EXPECT_FALSE(GameStates::_currentState);

  GameStates::SetCurrentStateTO(GAME_STATE::SETTINGS_PAGE);
  EXPECT_EQ(GameStates::previousState, GAME_STATE::STORE_PAGE);
}

class LevelManagerTest : public test::StateFixture {};

TEST_F(LevelManagerTest, InstanceIsTheFirstOfTheSceneAndIsFoundAgainAfterAReload) {
  // The first manager gets two track entries and the second none, so the size tells them apart as
  // well as the object's name does.
  SceneRegistry::Register("Level1", [](Scene& s) {
    s.Create("LevelManager")->AddComponent<LevelManager>()->_scrTrackChange.resize(2);
    s.Create("Second")->AddComponent<LevelManager>();
  });
  ASSERT_TRUE(engine->LoadSceneNow("Level1"));
  LevelManager* first = LevelManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_scrTrackChange.size(), 2u);
  EXPECT_EQ(first->gameObject()->name, "LevelManager");

  // Loading the scene again destroys its objects, so `first` must not be used from here on. A
  // pointer cached by Instance would be stale too, which is why the manager has to be looked up
  // anew.
  ASSERT_TRUE(engine->LoadSceneNow("Level1"));
  LevelManager* again = LevelManager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject()->name, "LevelManager");
  EXPECT_TRUE(again->alive());
}

// ---- The one reset of the game's statics ----

// Every static of the game that holds a value or a handle (the cached instances look themselves up
// again), one "name value" line each: the global variables by their place in CurrentValues, then the
// rest by name.
std::string GameStaticValues() {
  // Everything becomes text so that statics of different types fit in one string, and a failed
  // comparison can point at the lines that differ.
  auto i = [](std::int32_t v) { return std::to_string(v); };
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  std::string out;
  const std::vector<std::string> globals = CurrentValues();
  for (size_t k = 0; k < globals.size(); ++k) out += "GlobalVariables[" + std::to_string(k) + "] " + globals[k] + "\n";
  // Handles and callbacks are written only as set or not set, since their addresses say nothing
  // across a reset, and the registered states only by their number. The list is kept by hand: a
  // static missing here is not compared by value, and only the source scan further down covers it.
  const std::pair<const char*, std::string> rest[] = {
      {"GameStates::currentState", ToString(GameStates::currentState)},
      {"GameStates::previousState", ToString(GameStates::previousState)},
      {"GameStates::SetToCurrentState", ToString(GameStates::SetToCurrentState)},
      {"GameStates::_currentState", b(static_cast<bool>(GameStates::_currentState))},
      {"GameStates::States", i(static_cast<std::int32_t>(GameStates::States.size()))},
      {"EngineSoundFlags::goingSpeed", b(EngineSoundFlags::goingSpeed)},
      {"EngineSoundFlags::goingSlow", b(EngineSoundFlags::goingSlow)},
      {"EngineSoundFlags::crowdSnd", b(EngineSoundFlags::crowdSnd)},
      {"StaticVariables::soundOff", b(StaticVariables::soundOff)},
      {"StaticVariables::tilting", b(StaticVariables::tilting)},
      {"StaticVariables::forMobile", b(StaticVariables::forMobile)},
      {"GameManager::isCharaterAnimationEnable", b(GameManager::isCharaterAnimationEnable)},
      {"GamePlayManager::coinsColledted", i(GamePlayManager::coinsColledted)},
      {"LevelEnabler::mee", b(LevelEnabler::mee != nullptr)},
      {"LevelEnabler::TrainDirection", i(LevelEnabler::TrainDirection)},
      {"LevelEnabler::ReverseDone", b(LevelEnabler::ReverseDone)},
      {"InstructionHandler::Instance()", b(InstructionHandler::Instance() != nullptr)},
      {"TrainBreakScript::waitForbreak", b(TrainBreakScript::waitForbreak)},
      {"TrainCollisionHandler::mee", b(TrainCollisionHandler::mee != nullptr)},
      {"TrainCollisionHandler::finalStopCol", b(TrainCollisionHandler::finalStopCol != nullptr)},
      {"TrainCollisionHandler::disabledCollider", b(TrainCollisionHandler::disabledCollider != nullptr)},
      {"TrainCollisionHandler::AiMovingTrainCollider", b(TrainCollisionHandler::AiMovingTrainCollider != nullptr)},
  };
  for (const auto& [name, value] : rest) out += std::string(name) + " " + value + "\n";
  return out;
}

// Taken before main, like kAtProcessStart.
const std::string kGameStaticsAtProcessStart = GameStaticValues();

class GameStaticsTest : public test::StateFixture {};

TEST_F(GameStaticsTest, ResetPutsEveryStaticBackAsAtProcessStart) {
  // Handles to objects that are still alive when the reset runs: the reset itself must drop them.
  GameObject* go = Make("Engine");
  go->AddComponent<InstructionHandler>();
  auto* collider = go->AddComponent<BoxCollider>();
  TrainCollisionHandler::mee = go->AddComponent<TrainCollisionHandler>();
  LevelEnabler::mee = go->AddComponent<LevelEnabler>();
  // One collider serves all three handles, because the snapshot records only whether each is set.
  TrainCollisionHandler::finalStopCol = collider;
  TrainCollisionHandler::disabledCollider = collider;
  TrainCollisionHandler::AiMovingTrainCollider = collider;

  // Moves the statics away from their starting values. One left at its starting value would match
  // after the reset whether or not the reset handles it.
  GlobalVariables::mGameState = eGAME_STATE::Crash;
  GlobalVariables::iCurrentLevel = 9;
  GlobalVariables::isMultiPlayerMode = true;
  GameStates::RegisterStates(GAME_STATE::INGAME, [] {});
  GameStates::SetCurrentStateTO(GAME_STATE::INGAME);
  GameStates::SetToCurrentState = GAME_STATE::PAUSE_PAGE;
  EngineSoundFlags::goingSpeed = EngineSoundFlags::goingSlow = EngineSoundFlags::crowdSnd = true;
  StaticVariables::soundOff = StaticVariables::tilting = StaticVariables::forMobile = true;
  GameManager::isCharaterAnimationEnable = false;
  GamePlayManager::coinsColledted = 250;
  LevelEnabler::TrainDirection = -1;
  LevelEnabler::ReverseDone = true;
  TrainBreakScript::waitForbreak = true;
  // Without a difference at this point the comparison after the reset would prove nothing.
  ASSERT_NE(GameStaticValues(), kGameStaticsAtProcessStart);

  ResetGameStatics();
  EXPECT_EQ(GameStaticValues(), kGameStaticsAtProcessStart);
  // The reset lets go of its handles but does not destroy what they point to; the objects still
  // belong to the scene.
  EXPECT_TRUE(go->alive());
}

// The source tree, from this file's place in it (tests/state/).
std::filesystem::path SourceRoot() { return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path(); }

// A file that cannot be opened reads as an empty string, in which FunctionBody then finds nothing,
// so callers that need the file must check for it themselves.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The body of the first function definition in `text` whose head matches `head`, braces and all
// (empty when there is none).
std::string FunctionBody(const std::string& text, const std::regex& head) {
  std::smatch m;
  if (!std::regex_search(text, m, head)) return {};
  // Searches from the start of the match, not its end: the heads used here already include the
  // opening brace, so a search from the end would find an inner brace or none.
  const size_t open = text.find('{', static_cast<size_t>(m.position(0)));
  if (open == std::string::npos) return {};
  // The body ends where the depth returns to 0: in "{ a { b } }" it runs 1, 2, 1, 0. The text is
  // not parsed, so braces in comments and strings count as well and have to balance.
  int depth = 0;
  for (size_t k = open; k < text.size(); ++k) {
    if (text[k] == '{') ++depth;
    if (text[k] == '}' && --depth == 0) return text.substr(open, k - open + 1);
  }
  // Braces that never close give the same empty result as a missing function.
  return {};
}

// A mutable static data member: "static [inline] Type name [= …];" (not const, not constexpr, not a
// function).
const std::regex kStaticMember(R"(^\s+(?![^;=(]*\bconst(?:expr)?\b)(?:inline\s+)?static\s+[\w:<>,\s*&]+?\b(\w+)\s*(?:=|\{|;))");
// A mutable static in a source file: a function-local static or a file-scope one.
const std::regex kSourceStatic(R"(^\s*(?![^;=(]*\bconst(?:expr)?\b)(?:inline\s+)?static\s+[\w:<>,\s*&]+?\b\w+\s*(?:=|\{|;))");
// Matches only without indentation, so an indented nested type does not replace the name of the
// class around it. Static members, in contrast, must be indented to match.
const std::regex kClassHead(R"(^(?:class|struct)\s+(\w+))");

// Folders of the source tree that hold no game state: the engine, the program, the scene builders
// (their caches are built once and never change), tests, benchmarks, content and scripts.
const std::set<std::string> kNotGameFolders = {"platform", "app", "scenes", "tests", "bench", "data", "scripts"};

// Every mutable static of the game's folders (state/, level/, train/, camera/ … and whatever folder is
// added) must be put back by ResetGameStatics: each is named in its class's reset (ResetStatics or
// ResetToDefaults, in the header or in the class's source file) and ResetGameStatics calls that reset.
// A function-local or file-scope static cannot be reset at all and is reported as such.
TEST(GameStaticsSourceTest, EveryMutableStaticOfTheGameIsReset) {
  namespace fs = std::filesystem;
  const fs::path root = SourceRoot();
  // The root comes from the path given to the compiler, which need not exist where the test runs.
  // Stopping here keeps the scan from walking some other folder.
  ASSERT_TRUE(fs::exists(root / "level" / "GameStatics.cpp")) << root;
  // The body is kept as plain text and searched later for calls such as
  // "LevelEnabler::ResetStatics()", so the calls have to be written in exactly that form.
  const std::string resetAll =
      FunctionBody(ReadFile(root / "level" / "GameStatics.cpp"), std::regex(R"(void\s+ResetGameStatics\s*\(\s*\)\s*\{)"));
  ASSERT_FALSE(resetAll.empty());

  std::vector<std::string> problems;
  std::set<std::string> found;
  for (const fs::directory_entry& dir : fs::directory_iterator(root)) {
    const std::string folder = dir.path().filename().string();
    // The exclusions apply to folders directly under the root; a folder of the same name deeper
    // inside a game folder is still scanned. A build folder is known by its CMake cache, whatever
    // it is called.
    if (!dir.is_directory() || folder.front() == '.' || kNotGameFolders.count(folder) ||
        fs::exists(dir.path() / "CMakeCache.txt")) {
      continue;  // not a game folder, or a build folder
    }
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(dir.path())) {
      const fs::path path = file.path();
      const std::string where = fs::relative(path, root).string();
      // Source files are read line by line, and a match is a problem at once: no class reset could
      // reach such a static, so there is none to look for.
      if (path.extension() == ".cpp") {
        std::istringstream lines(ReadFile(path));
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
          ++number;
          if (std::regex_search(line, kSourceStatic)) {
            problems.push_back(where + ":" + std::to_string(number) +
                               ": a static in a source file cannot be reset; make it a class static with a reset");
          }
        }
        continue;
      }
      if (path.extension() != ".h") continue;
      const std::string text = ReadFile(path);
      std::istringstream lines(text);
      // Holds the last class head seen, so a static belongs to the nearest head above it. It
      // starts empty for each header.
      std::string cls;
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kClassHead)) cls = m[1];
        if (!std::regex_search(line, m, kStaticMember)) continue;
        // Copied at once, because the match refers to `line`, which the next turn of the loop
        // overwrites.
        const std::string name = m[1];
        const std::string qualified = cls + "::" + name;
        // Recorded before any verdict, so statics that are reset properly are in the set too and
        // the check at the end can look for them.
        found.insert(qualified);
        // The class's reset, defined in its header or in the source file beside it.
        std::string body;
        // For LevelEnabler::TrainDirection this looks for ResetStatics in the header, then for
        // LevelEnabler::ResetStatics in the .cpp file, and then for ResetToDefaults in the same
        // two places. The first body found decides and ends the search.
        for (const char* reset : {"ResetStatics", "ResetToDefaults"}) {
          // The header pattern has no class name in it, so the lookup relies on a header holding
          // one such reset.
          if (body.empty()) body = FunctionBody(text, std::regex(std::string(R"(static\s+void\s+)") + reset + R"(\s*\(\s*\)\s*\{)"));
          if (body.empty()) {
            fs::path source = path;
            source.replace_extension(".cpp");
            if (fs::exists(source)) {
              body = FunctionBody(ReadFile(source), std::regex(cls + "::" + reset + R"(\s*\(\s*\)\s*\{)"));
            }
          }
          // A reset that exists but is never called leaves its statics unchanged, so this is
          // reported even when the body names the static.
          if (!body.empty() && resetAll.find(cls + "::" + reset + "()") == std::string::npos) {
            problems.push_back(where + ": ResetGameStatics does not call " + cls + "::" + reset + "()");
          }
          if (!body.empty()) break;
        }
        // No body means the class has no reset at all; otherwise the static's name must appear in
        // it as a whole word, so `mee` is not satisfied by a longer name that contains it. The
        // name alone is enough here; whether the right value is put back is left to
        // GameStaticsTest.
        if (body.empty()) {
          problems.push_back(where + ": " + qualified + " is a static, and " + cls + " has no ResetStatics()");
        } else if (!std::regex_search(body, std::regex("\\b" + name + "\\b"))) {
          problems.push_back(where + ": " + qualified + " is not reset by its class's reset");
        }
      }
    }
  }
  // The problems are gathered into one string, so a single failure lists them all instead of
  // stopping at the first.
  std::string all;
  for (const std::string& p : problems) all += p + "\n";
  EXPECT_EQ(all, "");
  // The scan itself sees statics of every kind: a plain value, a handle and a cached instance.
  for (const char* known : {"GlobalVariables::mGameState", "LevelEnabler::TrainDirection", "TrainCollisionHandler::mee",
                            "GamePlayManager::instance_"}) {
    EXPECT_TRUE(found.count(known)) << known;
  }
}

}  // namespace
}  // namespace rx
