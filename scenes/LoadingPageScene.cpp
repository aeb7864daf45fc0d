#include "scenes/LoadingPageScene.h"

#include <array>

#include "frontend/LoadingPage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"
#include "scenes/MenuWidgets.h"

namespace rx {

void BuildLoadingScene(Scene&) {
  using namespace MenuLook;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Vec4(0.05f, 0.07f, 0.11f, 1.0f);

  Canvas* canvas = MakeCanvas("LoadingCanvas", 0);
  MakePanel(canvas, "Backdrop", UiPlace::Fill(), Vec4(0.05f, 0.07f, 0.11f, 1.0f));
  MenuLabel(canvas, "Title", UiPlace::Centered({900, 90}, {0, 120}), "RAIL EXPRESS", 72, kGold);
  static constexpr std::array<const char*, 5> kTips{{
      "Blow the horn before every level crossing.",
      "Stop with the whole train inside the platform zone.",
      "Wait at a red signal: the other train has the right of way.",
      "Keep under the speed limit shown on the signs.",
      "Close the doors once every passenger is aboard.",
  }};
  const char* tip = kTips[static_cast<size_t>(Random::Range(0, static_cast<int>(kTips.size()) - 1))];
  MenuLabel(canvas, "Tip", UiPlace::Centered({1000, 44}, {0, 20}), tip, 28, kWhite, TextAlign::MiddleCenter, false);

  Image* track = MakePanel(canvas, "ProgressTrack", UiPlace::At(UiAnchor::Bottom, {0, 110}, {760, 30}), Vec4(1, 1, 1, 0.14f), 15.0f);
  track->raycastTarget = false;
  Image* bar = MakePanel(track, "ProgressBar", UiPlace::Fill(3.0f), kGold, 12.0f);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillKind::Horizontal;
  bar->fillAmount = 0.0f;
  bar->raycastTarget = false;
  MenuLabel(canvas, "Loading", UiPlace::At(UiAnchor::Bottom, {0, 150}, {600, 40}), "Loading…", 26, kMuted);

  auto* page = GameObject::Create("LoadingPage")->AddComponent<LoadingPage>();
  page->_ProgressBarSlider = bar;
  Ref<LoadingPage> ref(page);
  Button* back = MenuWideButton(canvas, "BTN_BACK", UiPlace::At(UiAnchor::Bottom, {0, 190}, {320, 80}), "home", "MENU", kBlue,
                                [ref](const std::string&) {
                                  if (LoadingPage* p = ref.get()) p->BackToMenu();
                                });
  back->cancelButton = true;
  page->backButton = back->gameObject();
}

}  // namespace rx
