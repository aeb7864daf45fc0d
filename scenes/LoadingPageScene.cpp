/*
 * Lays out the page shown while another scene loads. The scene's name is read from GlobalVariables
 * and turned into a Heading, and that heading decides between two layouts: a level with a theme
 * picture gets a left-aligned text column beside it, anything else gets centred text. The progress
 * bar and the menu button are built as plain widgets and then handed to a LoadingPage component.
 * The scene name must therefore be set before this page is built.
 */
#include "scenes/LoadingPageScene.h"

#include <array>
#include <string>

#include "frontend/LevelSelectionHandler.h"
#include "frontend/LoadingPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"
#include "scenes/EndlessScene.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelTheme.h"
#include "scenes/MenuWidgets.h"
#include "scenes/RaceScene.h"
#include "scenes/ThemePictures.h"
#include "state/GlobalVariables.h"

namespace rx {

namespace {

// What the page is loading, for its heading: a level by number and name with its theme's picture, or
// a mode.
struct Heading {
  std::string title = "RAIL EXPRESS";
  std::string line;
  // Stays 0 for the modes and for an unknown scene, which is what keeps the picture off their
  // page.
  int level = 0;  // 0: not a level
};

// The two mode names are compared first, then names that start with "Level" are turned into a
// number. Everything else, and a level that fails to load, gets the default Heading: the game's
// title, no second line and level 0.
Heading HeadingFor(const std::string& scene) {
  if (scene == kEndlessSceneName) return {"ENDLESS", "Drive without end"};
  if (scene == kRaceSceneName) return {"RACE", "Beat the rival train"};
  // rfind with position 0 can only match at the very start, so this is a prefix test; a name with
  // "Level" further in counts as no level.
  const int n = scene.rfind("Level", 0) == 0 ? LevelSelectionHandler::LevelNumberOf(scene) : 0;
  if (n <= 0) return {};
  // The level is loaded here only for its name and to learn whether it exists.
  const LevelLoad load = LoadGameLevel(n);
  if (!load.level) return {};  // no such level: the page goes back to the menu
  return {"LEVEL " + std::to_string(n), load.level->name, n};
}

}  // namespace

void BuildLoadingScene(Scene&) {
  using namespace MenuLook;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Vec4(0.05f, 0.07f, 0.11f, 1.0f);

  Canvas* canvas = MakeCanvas("LoadingCanvas", 0);
  MakePanel(canvas, "Backdrop", UiPlace::Fill(), Vec4(0.05f, 0.07f, 0.11f, 1.0f));
  const Heading heading = HeadingFor(GlobalVariables::sSceneToBeLoaded);
  // A level shows its theme's picture from the level page at the left, its number and name beside it.
  const ThemeDef* theme = heading.level > 0 ? GameThemes().ForPicture(ThemePictureForLevel(heading.level)) : nullptr;
  // A level whose picture has no theme also ends up here as false and gets the centred layout, so
  // the code below tests this and not the level number.
  const bool pictured = theme != nullptr;
  if (pictured) {
    Image* frame = MakePanel(canvas, "PictureFrame", UiPlace::Centered({236, 308}, {-300, 40}), Vec4(0.93f, 0.9f, 0.82f, 1.0f), 6.0f);
    frame->raycastTarget = false;
    MakeImage(frame, "LevelPicture", UiPlace::Fill(8.0f), PaintThemePicture(*theme, ThemePictureForLevel(heading.level)))
        ->raycastTarget = false;
  }
  // The frame is 236 wide around x = -300, so it ends at -182; the text column is 560 wide around
  // 150 and starts at -130. That leaves 52 units between them, so change the two together.
  const float textX = pictured ? 150.0f : 0.0f;
  const float textW = pictured ? 560.0f : 1000.0f;
  const TextAlign textAlign = pictured ? TextAlign::MiddleLeft : TextAlign::MiddleCenter;
  MenuLabel(canvas, "Title", UiPlace::Centered({textW, 90}, {textX, 120}), heading.title, 72, kGold, textAlign);
  if (!heading.line.empty()) {
    MenuLabel(canvas, "Subtitle", UiPlace::Centered({textW, 50}, {textX, 58}), heading.line, 36, kWhite, textAlign);
  }
  static constexpr std::array<const char*, 5> kTips{{
      "Blow the horn before every level crossing.",
      "Stop with the whole train inside the platform zone.",
      "Wait at a red signal: the other train has the right of way.",
      "Keep under the speed limit shown on the signs.",
      "Close the doors once every passenger is aboard.",
  }};
  const char* tip = kTips[static_cast<size_t>(Random::Range(0, static_cast<int>(kTips.size()) - 1))];
  Text* tipText = MenuLabel(canvas, "Tip", UiPlace::Centered({textW, pictured ? 90.0f : 44.0f}, {textX, pictured ? -20.0f : 0.0f}),
                            tip, 28, kMuted, textAlign, false);
  // The narrow column needs room for a tip to break over lines, hence its 90 unit height against
  // 44 for the single line of the wide layout.
  tipText->wrap = pictured;

  Image* track = MakePanel(canvas, "ProgressTrack", UiPlace::At(UiAnchor::Bottom, {0, 110}, {760, 30}), Vec4(1, 1, 1, 0.14f), 15.0f);
  track->raycastTarget = false;
  Image* bar = MakePanel(track, "ProgressBar", UiPlace::Fill(3.0f), kGold, 12.0f);
  // The bar grows by its fill amount and not by its width, so its rect can simply fill the track
  // with a 3 unit margin.
  bar->type = ImageType::Filled;
  bar->fillMethod = FillKind::Horizontal;
  bar->fillAmount = 0.0f;
  bar->raycastTarget = false;
  MenuLabel(canvas, "Loading", UiPlace::At(UiAnchor::Bottom, {0, 150}, {600, 40}), "Loading…", 26, kMuted);

  auto* page = GameObject::Create("LoadingPage")->AddComponent<LoadingPage>();
  page->_ProgressBarSlider = bar;
  // The button's callback holds this Ref instead of the raw pointer and checks it at each press,
  // so a press after the page is gone does nothing.
  Ref<LoadingPage> ref(page);
  Button* back = MenuWideButton(canvas, "BTN_BACK", UiPlace::At(UiAnchor::Bottom, {0, 190}, {320, 80}), "home", "MENU", kBlue,
                                [ref](const std::string&) {
                                  if (LoadingPage* p = ref.get()) p->BackToMenu();
                                });
  back->cancelButton = true;
  // Nothing here hides the button; the page is given its object so that it can control when it
  // shows.
  page->backButton = back->gameObject();
}

}  // namespace rx
