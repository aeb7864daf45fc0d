/*
 * Builds the race scene from a numbered track file and wires up the manager that runs it.
 * BuildRaceScene picks a track, reads it and has BuildLevelScene create the world. It then creates
 * the race manager and fills its fields, mostly by looking up objects by name, so the world has to
 * exist first. The search and countdown screen and the reworded result pop-ups come last, since
 * they need the manager and the level's own pop-ups. A build that fails stops before any scene
 * object is made here and leaves its problems in lastRace.
 */
#include "scenes/RaceScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Icons.h"
#include "platform/ui/UiBuild.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelUi.h"
#include "scenes/TrainTemplates.h"
#include "state/GlobalVariables.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {
namespace {

// The computer's trains are within this share of the player's train's top speed.
constexpr float kOpponentSpeedBand = 0.12f;
// Highest file number probed, and also the limit handed to the level rules, so listing and loading
// agree on the range.
constexpr int kMaxRaceTracks = 9;

const Vec4 kPanelSolid{0.09f, 0.12f, 0.18f, 0.96f};
const Vec4 kPanelDim{0.05f, 0.07f, 0.11f, 0.7f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kMuted{0.78f, 0.84f, 0.9f, 1.0f};
const Vec4 kOutline{0.0f, 0.0f, 0.0f, 0.75f};
const Vec4 kOrange{0.95f, 0.58f, 0.12f, 1.0f};
const Vec4 kGreen{0.2f, 0.74f, 0.36f, 1.0f};
const Vec4 kRed{0.86f, 0.16f, 0.14f, 1.0f};
const Vec4 kDarkButton{0.08f, 0.1f, 0.15f, 0.72f};

// Overwritten at the start of each build and handed out by reference through LastRaceBuild, so a
// caller that needs an older result must copy it.
LevelBuildReport lastRace;

Text* Label(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int size,
            Vec4 color = kWhite, bool bold = true) {
  Text* t = MakeText(parent, name, place, text, size, color);
  t->bold = bold;
  t->outline = kOutline;
  return t;
}

// A wide rounded button with a caption, bound to `onClick`.
Button* WideButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon,
                   const std::string& caption, Vec4 plate, std::function<void(const std::string&)> onClick) {
  Button* b = MakeButton(parent, name, place, "", nullptr, plate, std::move(onClick));
  // Half the height as radius makes the ends semicircles: a button 64 high gets a radius of 32.
  if (Image* bg = b->gameObject()->GetComponent<Image>()) bg->cornerRadius = place.size.y * 0.5f;
  const float h = place.size.y;
  if (icon) {
    // Sizes follow the button's height: at 64 the icon is 38.4 square and set in by 19.2. It takes
    // no raycasts, so a press on it is left to the button.
    Image* i = MakeImage(b, "Icon", UiPlace::At(UiAnchor::Left, {h * 0.3f, 0.0f}, {h * 0.6f, h * 0.6f}), Icons::Get(icon));
    i->raycastTarget = false;
  }
  // With an icon the caption starts at 0.9 of the height (57.6 for 64), clear of the picture;
  // without one it starts at a quarter (16). The text size is cut to a whole number, 21.76 to 21.
  Label(b, "Caption", UiPlace::Stretch(icon ? h * 0.9f : h * 0.25f, 0, h * 0.25f, 0), caption, static_cast<int>(h * 0.34f));
  return b;
}

// Leaving a race, from any of its controls: the race manager goes back to the menu.
void LeaveRace(const std::string&) {
  // Without a race manager the press does nothing.
  if (TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance()) race->RequestToDisconnect();
}

// A portrait frame: the train's picture (tinted with its colours) and its name under it.
void Portrait(RectTransform* panel, const std::string& name, Vec2 at, const std::string& caption, Ref<Image>& image,
              Ref<Text>& label) {
  // The picture and name label go back through `image` and `label`, which are the manager's own
  // fields. The picture starts white and the name empty.
  Image* frame = MakePanel(panel, name, UiPlace::Centered({230, 190}, at), kPanelDim, 18.0f);
  Label(frame, name + "Caption", UiPlace::At(UiAnchor::Top, {0, -6}, {220, 28}), caption, 20, kMuted);
  image = MakeImage(frame, name + "Picture", UiPlace::Centered({150, 100}, {0, 4}), Icons::Get("race_train"), kWhite);
  image->raycastTarget = false;
  label = Label(frame, name + "Name", UiPlace::At(UiAnchor::Bottom, {0, 8}, {220, 30}), "", 22);
}

// Each element that changes during the race is stored in a field of `race`; the remaining texts
// are fixed once made.
void BuildSearchScreen(TrainMultiPlayerManager& race, const LevelDef& track) {
  Canvas* canvas = MakeCanvas("MultiplayerCanvas", 25);
  race.multiplayerUICanvas = canvas;

  Image* search = MakePanel(canvas, "SearchPanel", UiPlace::Centered({780, 440}, {0, 10}), kPanelSolid, 26.0f);
  race.searchPanel = search->gameObject();
  RectTransform* panel = RectOf(search->gameObject());
  // An inset of 360 in a panel 440 high leaves a strip of 80 for the title. The title text below
  // uses the same sum, so a new panel height must be changed in all three places.
  MakePanel(panel, "SearchTitleBar", UiPlace::Stretch(0, 440 - 80, 0, 0), kOrange, 26.0f);
  Label(panel, "SearchTitle", UiPlace::Stretch(20, 440 - 80, 20, 0), "RACE: " + track.name, 36);
  Portrait(panel, "Player1Portrait", {-250, 30}, "YOU", race.player1, race.player1Name);
  Portrait(panel, "Player2Portrait", {250, 30}, "RIVAL", race.player2, race.player2Name);
  // Nobody yet: the rival's frame stays dark until the search ends.
  if (Image* rival = race.player2) rival->color = Vec4(1.0f, 1.0f, 1.0f, 0.15f);
  if (Text* rivalName = race.player2Name) rivalName->text = "?";
  Label(panel, "Versus", UiPlace::Centered({120, 80}, {0, 30}), "VS", 54, kOrange);
  race.searchingTxt = Label(panel, "SearchingText", UiPlace::Centered({420, 50}, {0, -88}), "Searching", 32, kWhite);
  race.infoTxt = Label(panel, "RaceInfo", UiPlace::Centered({700, 34}, {0, -126}),
                       "First to the finish wins. Stop at red signals!", 22, kMuted, false);
  WideButton(panel, "LeaveRace", UiPlace::Centered({200, 64}, {0, -174}), "close", "LEAVE", kDarkButton, LeaveRace);

  // A child of the canvas and not of the search panel, so the countdown can stay visible when the
  // search panel is switched off.
  RectTransform* countdown = MakeElement(canvas, "CountDownPanel", UiPlace::Centered({600, 300}, {0, 60}));
  race.countDownPanel = countdown->gameObject();
  Label(countdown, "CountDownCaption", UiPlace::At(UiAnchor::Top, {0, 0}, {600, 50}), "GET READY", 34, kMuted);
  race.countDownTxt = Label(countdown, "CountDownText", UiPlace::Centered({600, 220}, {0, -20}), "", 180, kWhite);
}

// The level pop-ups as race results: their titles, and a way back to the races.
void RaceResultPopUps(const LevelDef& track) {
  // Splits the path at its first slash: "LevelComplete/Panel/Title" finds the object
  // "LevelComplete" by name, then "Panel/Title" beneath it. If either part or the Text is absent,
  // nothing changes.
  auto setText = [](const char* path, const std::string& text) {
    GameObject* root = GameObject::Find(std::string(path).substr(0, std::string(path).find('/')));
    if (!root) return;
    if (Transform* t = root->transform()->Find(std::string(path).substr(std::string(path).find('/') + 1))) {
      if (Text* label = t->gameObject()->GetComponent<Text>()) label->text = text;
    }
  };
  setText("LevelComplete/Panel/Title", "RACE WON");
  setText("LevelFailed/Panel/Title", "RACE LOST");
  setText("LevelComplete/Panel/LC_RewardEarnedRow/LC_RewardEarnedCaption", "Prize");
  setText("HUD-Display/LevelNamePlate/LevelName", "Race  " + track.name);

  // "NEXT" leads back to the races, as the failure pop-up's "RACES" does (both "RaceMenu").
  if (GameObject* complete = GameObject::Find("LevelComplete")) {
    if (Transform* next = complete->transform()->Find("Panel/NextLevel")) {
      // After this the path "Panel/NextLevel" no longer matches, so a later lookup has to use
      // "RaceMenu".
      next->gameObject()->name = "RaceMenu";
      if (auto* button = next->gameObject()->GetComponent<Button>()) button->onClick = LeaveRace;
      if (Transform* caption = next->Find("Caption")) caption->gameObject()->GetComponent<Text>()->text = "RACES";
    }
  }
  if (GameObject* failed = GameObject::Find("LevelFailed")) {
    Transform* panel = failed->transform()->Find("Panel");
    if (!panel) return;
    // Home, retry and the races side by side, as one group in the middle (96 + 230 + 230 and two
    // gaps of 16: room for the captions), on the line of the pop-up's buttons.
    if (Transform* home = panel->Find("Home")) RectOf(home->gameObject())->SetAnchoredPosition({-246, -118});
    if (Transform* retry = panel->Find("Retry")) RectOf(retry->gameObject())->SetAnchoredPosition({-67, -118});
    // The group is 588 wide, so it starts at -294. Home's centre is -294 + 48 = -246, retry's is
    // -294 + 96 + 16 + 115 = -67, and this one's is -67 + 230 + 16 = 179. Changing one width or
    // gap moves all three.
    WideButton(panel, "RaceMenu", UiPlace::Centered({230, 96}, {179, -118}), "next", "RACES", kDarkButton, LeaveRace);
  }
}

}  // namespace

// Keeps the catalogue's order and skips no train, which is what lets BuildRaceScene use a train id
// as the index.
std::vector<Template> MakeRaceTrainTemplates(const TrainCatalog& trains) {
  std::vector<Template> out;
  for (const TrainTemplateDef& def : trains.trains) {
    Template train = MakeTrainTemplate(def, true);
    // Captures the base template by copy, because `train` is local to one pass of the loop while
    // the stored template is called later.
    out.push_back([train]() {
      GameObject* root = train();
      auto* race = root->AddComponent<TrainCollisionMultiPlayerHandler>();
      race->_trainMovementScript = root->GetComponent<TrainMovementScript>();
      if (Transform* engine = root->transform()->Find("Engine")) {
        // The race handler shares the particle already set on the engine's collision handler, so
        // both refer to the same effect.
        if (auto* handler = engine->gameObject()->GetComponent<TrainCollisionHandler>()) race->_Particle = handler->_Particle;
      }
      return root;
    });
  }
  return out;
}

// The limit is a share of the player's top speed, either way: at 100 it is 12, so a train of 90 is
// in and one of 113 is out. The player's own train differs by 0 and so is in the pool too.
std::vector<int> OpponentTrainPool(const TrainCatalog& trains, int playerTrain) {
  std::vector<int> pool;
  if (trains.trains.empty()) return pool;
  // An id outside the catalogue is pulled to the nearest valid one: with three trains, 7 becomes 2
  // and -1 becomes 0. The empty check must come first, as the upper bound would otherwise be -1.
  const size_t player = static_cast<size_t>(std::clamp(playerTrain, 0, static_cast<int>(trains.trains.size()) - 1));
  const float top = trains.trains[player].train.topSpeed;
  for (size_t i = 0; i < trains.trains.size(); ++i) {
    if (std::fabs(trains.trains[i].train.topSpeed - top) <= top * kOpponentSpeedBand) pool.push_back(static_cast<int>(i));
  }
  return pool;
}

std::vector<int> RaceTrackNumbers() {
  std::vector<int> numbers;
  for (int n = 1; n <= kMaxRaceTracks; ++n) {
    std::error_code ec;
    // Gaps in the numbering are fine: files 1, 2 and 5 give {1, 2, 5}. With the error code a
    // failed file query counts as absent instead of throwing.
    if (std::filesystem::is_regular_file(DataPath("races/" + RaceFileName(n)), ec)) numbers.push_back(n);
  }
  return numbers;
}

LevelLoad LoadRaceTrack(int number) {
  // A local copy, so the race limit set below does not reach the rules used for ordinary levels.
  LevelRules rules = GameLevelRules();
  rules.maxRaceTrack = kMaxRaceTracks;
  return LoadLevelFile(DataPath("races/" + RaceFileName(number)), rules);
}

const LevelBuildReport& LastRaceBuild() { return lastRace; }

bool BuildRaceScene() {
  const std::vector<int> tracks = RaceTrackNumbers();
  int number = TrainMultiPlayerManager::chosenTrack;
  // Any chosen number without a file on disk counts as no choice. With no files at all, 1 is used,
  // so the build still goes through the normal load.
  if (std::find(tracks.begin(), tracks.end(), number) == tracks.end()) {
    number = tracks.empty() ? 1 : tracks[static_cast<size_t>(Random::Range(0, static_cast<int>(tracks.size()) - 1))];
  }
  // Set before loading, so the report names the right track even when the load fails, and the
  // previous build's errors are gone.
  lastRace = {number, {}};
  LevelContent content = ReadLevelContent([number] { return LoadRaceTrack(number); });
  const LevelLoad& load = content.load;
  // The error check comes first because the level is only dereferenced when reading it met no
  // errors. This catches a file that is valid as a level but has no race part.
  if (content.errors.empty() && !load.level->race) {
    content.errors.push_back(load.level->file + ": race: a race track needs its \"race\"");
  }
  if (!content.errors.empty()) {
    // Reported before the errors are moved into lastRace, as the move leaves the list here without
    // them.
    ReportUnbuiltLevel("Race track " + std::to_string(number), content.errors);
    lastRace.errors = std::move(content.errors);
    return false;
  }
  // Refers into `content`, which therefore has to live until the end of the build.
  const LevelDef& track = *load.level;
  const TrainCatalog& trains = GameTrains();
  BuildLevelScene(track, *content.theme, trains);

  auto* race = GameObject::Create("TrainMultiPlayerManager")->AddComponent<TrainMultiPlayerManager>();
  race->trackNumber = number;
  race->trackName = track.name;
  // An object that is not found leaves its field at the default and the build carries on.
  if (GameObject* world = GameObject::Find("World")) race->levels = {world};
  if (GameObject* spawn = GameObject::Find("TrainSpawn")) race->Player = spawn->transform();
  if (GameObject* start = GameObject::Find("OpponentStart")) race->Opponent = start->transform();
  race->_smoothFollow = FindObjectOfType<CameraSmoothFollowWithRotation>(true);
  race->_GamePlayManager = FindObjectOfType<GamePlayManager>(true);
  // Switches are numbered from 1 without gaps, counting only junctions taken the diverging way, so
  // the first missing number ends the list. For a route going straight, diverging, diverging, the
  // last two junctions are 1 and 2.
  for (int k = 1;; ++k) {
    GameObject* sw = GameObject::Find("OpponentSwitch_" + std::to_string(k));
    GameObject* offer = GameObject::Find("OpponentDirectionChangeEnable_" + std::to_string(k));
    if (!sw || !offer) break;
    race->opponentTrackChange.push_back({sw->GetComponent<TrackChangeHandler>(), offer});
  }

  // The trains: the computer's from those close to the player's; portraits and names by train id.
  const std::vector<Template> templates = MakeRaceTrainTemplates(trains);
  race->multiPlayerTrainIds = OpponentTrainPool(trains, GlobalVariables::i_CurrentTrainSelected);
  // Runs parallel to multiPlayerTrainIds: position in the pool, not train id, is the index. With a
  // pool of {2, 3}, entry 0 creates train 2.
  for (int id : race->multiPlayerTrainIds) race->_DiffMultiPlayerTrains.push_back(templates[static_cast<size_t>(id)]);
  // These three lists cover the whole catalogue and are indexed by train id, unlike the pool lists
  // above. The picture is the same for each train; only name and colour differ.
  for (const TrainTemplateDef& def : trains.trains) {
    race->playerRefImgs.push_back(Icons::Get("race_train"));
    race->trainNames.push_back(def.train.name);
    race->playerRefColors.push_back(def.train.bodyColor);
  }

  BuildSearchScreen(*race, track);
  RaceResultPopUps(track);
  return true;
}

// Files are checked once, at registration. The builder's result can be dropped here because a
// failed build has already reported its errors.
void RegisterRaceScene() {
  if (RaceTrackNumbers().empty()) return;
  SceneRegistry::Register(kRaceSceneName, [](Scene&) { BuildRaceScene(); });
}

}  // namespace rx
