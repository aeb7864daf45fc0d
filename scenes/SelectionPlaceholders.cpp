/*
 * Builds two simple menu pages and wires their buttons to scene changes. Each builder records the
 * current scene, makes sure the lasting managers exist, gets a canvas with camera, backdrop, title
 * and music from Page, and then adds its own widgets. Choices pass to the next scene through
 * GlobalVariables and PlayerPrefs, so the handlers here write them before they call LoadScene. The
 * buttons of a page share one flag, which lets only the first scene change through.
 */
#include "scenes/SelectionPlaceholders.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "frontend/MenuModes.h"
#include "platform/audio/AudioClips.h"
#include "frontend/MenuPageBase.h"
#include "frontend/UIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SoundControllerTemplate.h"
#include "scenes/StartupScenes.h"
#include "scenes/TrainTemplates.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"

namespace rx {
namespace {

using namespace MenuLook;

Canvas* Page(const std::string& canvasName, const std::string& title) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Vec4(0.12f, 0.2f, 0.3f, 1.0f);
  Canvas* canvas = MakeCanvas(canvasName, 0);
  MakePanel(canvas, "Backdrop", UiPlace::Fill(), Vec4(0.12f, 0.2f, 0.3f, 1.0f));
  PageTitle(canvas, title);
  SoundControllerTemplate(ClipNames::kMenuBG)();
  return canvas;
}

// One action per page: after the first button that changes scene, the others do nothing (a double
// tap, or a second button in the same frame).
ClickFn Once(const std::shared_ptr<bool>& used, std::function<void()> action) {
  // The flag is held by shared_ptr, so the handlers of a page see the same one and it outlives the
  // builder. It is raised before the action runs, so a click arriving during the action is ignored
  // too.
  return [used, action = std::move(action)](const std::string&) {
    if (*used) return;
    *used = true;
    action();
  };
}

void Note(Canvas* canvas, const std::string& text, float y) {
  Text* t = MenuLabel(canvas, "Note", UiPlace::Centered({1000, 90}, {0, y}), text, 26, kMuted, TextAlign::MiddleCenter, false);
  t->wrap = true;
}

// The mode as train selection's Play reads it.
const char* ModeName() {
  // Endless is tested first, so it wins when both flags are set.
  if (GlobalVariables::isEndlessMode) return "Endless";
  if (GlobalVariables::isSinglePlayerMode) return "Levels";
  return "Race";
}

// Takes the level numbers from the names of the registered scenes, in registry order and not
// sorted.
std::vector<int> LevelSceneNumbers() {
  std::vector<int> out;
  for (int i = 0; i < SceneRegistry::Count(); ++i) {
    const std::string name = SceneRegistry::NameAt(i);
    if (name.size() <= 5 || name.rfind("Level", 0) != 0) continue;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), n);
    // The digits must run to the end of the name: Level12 gives 12, while Level3b, Level0 and a
    // number too large for an int are left out.
    if (ec == std::errc() && end == name.data() + name.size() && n > 0) out.push_back(n);
  }
  return out;
}

}  // namespace

void BuildTrainSelectionPlaceholder(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
  CreatePersistentManagers();
  Canvas* canvas = Page("TrainSelectionCanvas", "CHOOSE YOUR TRAIN");
  const TrainCatalog& trains = GameTrains();
  const int index = GlobalVariables::i_CurrentTrainSelected;
  // An index below zero or past the catalogue falls back to a general phrase. The sign is tested
  // before the cast, as a negative int would become a huge size_t.
  const std::string train = index >= 0 && static_cast<size_t>(index) < trains.trains.size()
                                ? trains.trains[static_cast<size_t>(index)].train.name
                                : std::string("your train");
  MenuLabel(canvas, "TrainName", UiPlace::Centered({900, 80}, {0, 110}), train, 56, kGold);
  MenuLabel(canvas, "Mode", UiPlace::Centered({900, 40}, {0, 50}), std::string("Mode: ") + ModeName(), 28);
  Text* note = MenuLabel(canvas, "Note", UiPlace::Centered({1000, 90}, {0, -30}),
                         "The train yard opens in a coming update. Until then this train takes you out.", 26, kMuted,
                         TextAlign::MiddleCenter, false);
  note->wrap = true;

  auto used = std::make_shared<bool>(false);
  Button* back = MenuRoundButton(canvas, "BTN_BACK", UiPlace::At(UiAnchor::TopLeft, {28, -28}, {84, 84}), "back", kPlate,
                                 Once(used, [] {
                                   GlobalVariables::iMenuEnableIndex = UIHandler::kMainMenu;
                                   SceneManager::LoadScene(MenuModes::kMenuScene);
                                 }));
  back->cancelButton = true;
  Text* coins = CoinPill(canvas, "CoinsPill", UiPlace::At(UiAnchor::TopRight, {-28, -34}, {250, 64}), "TEX_COINS_PLUS",
                         Once(used, [] {
                           GlobalVariables::iMenuEnableIndex = UIHandler::kStore;
                           SceneManager::LoadScene(MenuModes::kMenuScene);
                         }));
  coins->text = MenuPageBase::FormatCoins(PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable));
  Ref<Text> noteRef(note);
  // Play does not go through Once, because it may fail to start a scene. The flag is raised only
  // on success; otherwise the note changes and Play, Back and the store button stay usable.
  MenuWideButton(canvas, "BTN_PLAY", UiPlace::At(UiAnchor::Bottom, {0, 70}, {380, 96}), "play", "PLAY", kGreen,
                 [used, noteRef](const std::string&) {
                   if (*used) return;
                   if (MenuModes::PlayFromTrainSelection()) {
                     *used = true;
                   } else if (Text* t = noteRef.get()) {
                     t->text = GlobalVariables::isEndlessMode ? "Endless mode is coming soon." : "Races are coming soon.";
                   }
                 });
}

void BuildLevelSelectionPlaceholder(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::LevelSelection;
  CreatePersistentManagers();
  // The first visit stores 1, so level 1 is open from the start and the read below finds a value.
  if (!PlayerPrefs::HasKey(GlobalVariables::sTotalUnlockedLevels)) PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, 1);
  const int open = PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
  Canvas* canvas = Page("LevelSelectionCanvas", "CHOOSE A LEVEL");
  Note(canvas, "The level map opens in a coming update.", -250);

  auto used = std::make_shared<bool>(false);
  Button* back = MenuRoundButton(canvas, "BTN_BACK", UiPlace::At(UiAnchor::TopLeft, {28, -28}, {84, 84}), "back", kPlate,
                                 Once(used, [] {
                                   GlobalVariables::sSceneToBeLoaded = MenuModes::kTrainSelectionScene;
                                   SceneManager::LoadScene(MenuModes::kLoadingScene);
                                 }));
  back->cancelButton = true;

  const std::vector<int> levels = LevelSceneNumbers();
  const int columns = 6;
  for (size_t i = 0; i < levels.size(); ++i) {
    const int n = levels[i];
    // Six columns 150 apart, centred on the page: x runs from -375 to 375. The seventh button (i =
    // 6) starts the second row at x = -375, y = 120 - 150 = -30.
    const float x = -375.0f + 150.0f * static_cast<float>(static_cast<int>(i) % columns);
    const float y = 120.0f - 150.0f * static_cast<float>(static_cast<int>(i) / columns);
    // The stored count is inclusive: with 3 stored, levels 1 to 3 are open.
    const bool unlocked = n <= open;
    Button* b = MenuRoundButton(canvas, "LevelButton" + std::to_string(n), UiPlace::Centered({120, 120}, {x, y}),
                                unlocked ? "star" : "lock", unlocked ? kGreen : kGrey, Once(used, [n] {
                                  // n is copied into the handler, as the loop is long over by the
                                  // time of a click. The level is kept both in the running game's
                                  // state and in the stored settings.
                                  GlobalVariables::iCurrentLevel = n;
                                  PlayerPrefs::SetInt(ProgressKeys::kCurrentLevelPlayerpref, n);
                                  GlobalVariables::sSceneToBeLoaded = "Level" + std::to_string(n);
                                  SceneManager::LoadScene(MenuModes::kLoadingScene);
                                }));
    b->interactable = unlocked;
    if (!unlocked) continue;  // a locked level shows its lock
    // An open level shows its number in place of the star, so the icon is hidden if the button has
    // one.
    if (Transform* icon = b->transform()->Find("Icon")) icon->gameObject()->SetActive(false);
    MenuLabel(b, "Number", UiPlace::Fill(), std::to_string(n), 48);
  }
}

}  // namespace rx
