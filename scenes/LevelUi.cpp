#include "scenes/LevelUi.h"

#include <string>

#include "frontend/ButtonAnims.h"
#include "frontend/MoveUIBase.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/SignalPalette.h"
#include "level/SpeedWarningSymbol.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Icons.h"
#include "level/HudCover.h"
#include "level/JunctionCue.h"
#include "level/LightsCue.h"
#include "level/StarGoals.h"
#include "level/TimerWarning.h"
#include "platform/ui/UiBuild.h"
#include "scenes/DriverAidsUi.h"
#include "scenes/LevelFile.h"
#include "scenes/PhotoModeUi.h"
#include "scenes/TutorialUi.h"
#include "train/HornCheckScript.h"
#include "train/TrainBreakScript.h"
#include "train/TrainDirectionChangeController.h"

namespace rx {

namespace {

// ---- Look ----
const Vec4 kPanel{0.08f, 0.1f, 0.16f, 0.72f};
const Vec4 kPanelSolid{0.09f, 0.12f, 0.18f, 0.96f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kOutline{0.0f, 0.0f, 0.0f, 0.75f};
const Vec4 kMuted{0.78f, 0.84f, 0.9f, 1.0f};
const Vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
const Vec4 kBrake{0.86f, 0.16f, 0.14f, 1.0f};
const Vec4 kReverse{0.95f, 0.58f, 0.12f, 1.0f};
const Vec4 kHorn{0.98f, 0.78f, 0.16f, 1.0f};
const Vec4 kLight{0.3f, 0.66f, 0.95f, 1.0f};
const Vec4 kGreen{0.2f, 0.74f, 0.36f, 1.0f};
// Dark plates and slider tracks a shade lighter than the panels, so they still read after dark.
const Vec4 kDarkButton{0.16f, 0.19f, 0.26f, 0.8f};
const Vec4 kTrack{0.18f, 0.22f, 0.29f, 0.72f};

// Sorting orders: controls under the HUD, pop-ups above both, the tutorial on top.
enum Order { kControls = 10, kHud = 11, kDoors = 12, kPopUps = 20, kTutorial = 40, kError = 50 };

void Dispatch(const std::string& name) {
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->OnButtonClick(name);
}

// A control bound straight to one of the level controller's operations (not a dispatcher name).
template <void (GamePlayManager::*Operation)()>
void Call(const std::string&) {
  if (GamePlayManager* gpm = GamePlayManager::Instance()) (gpm->*Operation)();
}

Text* Label(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int size,
            Vec4 color = kWhite, TextAlign align = TextAlign::MiddleCenter, bool bold = true) {
  Text* t = MakeText(parent, name, place, text, size, color, align);
  t->bold = bold;
  t->outline = kOutline;
  return t;
}

// A round plate with a white icon on it and an optional caption under the icon.
Button* RoundButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon, Vec4 plate,
                    const std::string& caption = "") {
  Button* b = MakeButton(parent, name, place, "", Icons::Get("circle"), plate, Dispatch);
  const float size = std::min(place.size.x, place.size.y);
  const float iconSize = caption.empty() ? size * 0.58f : size * 0.5f;
  const Vec2 iconAt = caption.empty() ? Vec2(0.0f) : Vec2(0.0f, size * 0.1f);
  Image* i = MakeImage(b, "Icon", UiPlace::Centered({iconSize, iconSize}, iconAt), Icons::Get(icon));
  i->raycastTarget = false;
  if (!caption.empty()) {
    Label(b, "Caption", UiPlace::Centered({size, size * 0.24f}, {0.0f, -size * 0.28f}), caption,
          static_cast<int>(size * 0.14f));
  }
  return b;
}

// A wide rounded button with an icon at the left and a caption.
Button* WideButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon,
                   const std::string& caption, Vec4 plate) {
  Button* b = MakeButton(parent, name, place, "", nullptr, plate, Dispatch);
  if (Image* bg = b->gameObject()->GetComponent<Image>()) bg->cornerRadius = place.size.y * 0.5f;
  const float h = place.size.y;
  if (icon) {
    Image* i = MakeImage(b, "Icon", UiPlace::At(UiAnchor::Left, {h * 0.3f, 0.0f}, {h * 0.6f, h * 0.6f}), Icons::Get(icon));
    i->raycastTarget = false;
  }
  Label(b, "Caption", UiPlace::Stretch(icon ? h * 0.9f : h * 0.25f, 0, h * 0.25f, 0), caption, static_cast<int>(h * 0.34f));
  return b;
}

// The pop-ups' canvases, as they are built.
std::vector<Canvas*> popUpCanvases;

// A pop-up: a root canvas (hidden at start), a ButtonAnims group with a dimming backdrop, and a
// panel that slides up into the middle of the screen. Returns the panel to fill.
RectTransform* PopUp(const std::string& name, int order, Vec2 size, const std::string& title, Vec4 accent) {
  Canvas* canvas = MakeCanvas(name, order);
  canvas->SetEnabled(false);
  popUpCanvases.push_back(canvas);
  GameObject* root = canvas->gameObject();
  Image* backdrop = MakePanel(root, "Backdrop", UiPlace::Fill(), Vec4(0.0f, 0.0f, 0.0f, 0.55f));
  backdrop->SetEnabled(false);
  auto* group = root->AddComponent<ButtonAnims>();
  group->blackScreen = true;
  group->_blackTexture = backdrop->gameObject();

  Image* panel = MakePanel(root, "Panel", UiPlace::Centered(size), kPanelSolid, 26.0f);
  auto* slide = panel->gameObject()->AddComponent<MoveUIBase>();
  slide->yDir = true;
  slide->addValue = 760;
  slide->time = 0.45f;
  slide->effectType = Ease::OutBack;
  MakePanel(panel, "TitleBar", UiPlace::Stretch(0, size.y - 86.0f, 0, 0), accent, 26.0f);
  Label(panel, "Title", UiPlace::Stretch(20, size.y - 86.0f, 20, 0), title, 40);
  return RectOf(panel->gameObject());
}

// ---- The driving screen ----
//
// Canvas units on a W × H canvas (1280 × 720 at 16:9, 1280 × 960 at 4:3, 1600 × 720 at 20:9). The
// middle third of the width from a third of the height up to the top edge is where the track's
// vanishing point, its signals, boards and junction lamps sit in every driving view: nothing of the
// driving screen is laid there (kClearBand in LevelUi.h). The read-outs keep to the top corners, the
// controls to the bottom corners; only the direction slider, the door buttons and the short-lived
// messages use the bottom middle, under the band.

void BuildControls(LevelUiObjects& out, const LevelDef& level) {
  Canvas* canvas = MakeCanvas("GamePlayUICanvas", kControls);
  canvas->SetEnabled(false);
  out.gamePlayCanvas = canvas->gameObject();
  GameObject* root = canvas->gameObject();

  // Accelerator at the right edge, full height of a thumb's reach.
  Slider* accel = MakeSlider(root, "Accelerometer", UiPlace::At(UiAnchor::BottomRight, {-26, 40}, {100, 400}),
                             SliderDirection::BottomToTop, 0.0f, 1.0f, 0.0f);
  if (Transform* track = accel->transform()->Find("Background")) track->gameObject()->GetComponent<Image>()->color = kTrack;
  if (Transform* fill = accel->transform()->Find("Fill Area/Fill")) {
    if (Image* img = fill->gameObject()->GetComponent<Image>()) img->color = Vec4(0.26f, 0.82f, 0.4f, 0.92f);
  }
  if (Transform* handle = accel->transform()->Find("Handle Slide Area/Handle")) {
    MakeImage(handle, "Grip", UiPlace::Centered({46, 46}), Icons::Get("arrow_up"), Vec4(0.2f, 0.25f, 0.3f, 1.0f))
        ->raycastTarget = false;
  }
  // Its caption under it, where the tutorial's hand on the camera button does not hang over it.
  Label(root, "AccelLabel", UiPlace::At(UiAnchor::BottomRight, {-26, 8}, {100, 28}), "POWER", 18, kMuted);

  // Brake beside the accelerator, reverse above it; the brake first, so TrainBreakScript finds it.
  Button* halt = RoundButton(root, "Halt", UiPlace::At(UiAnchor::BottomRight, {-146, 36}, {160, 160}), "brake", kBrake,
                             "BRAKE");
  halt->gameObject()->AddComponent<TrainBreakScript>()->isReverse = false;
  Button* reverse = RoundButton(root, "Reverse", UiPlace::At(UiAnchor::BottomRight, {-166, 214}, {120, 120}), "reverse",
                                kReverse, "REVERSE");
  auto* reverseScript = reverse->gameObject()->AddComponent<TrainBreakScript>();
  reverseScript->isReverse = true;
  reverseScript->ReverseButtons = {Icons::Get("circle"), Icons::Get("circle")};
  // The gear read-out over the reverse button while the train is in reverse.
  GameObject* indicator = Label(root, "ReverseIndicator", UiPlace::At(UiAnchor::BottomRight, {-151, 342}, {150, 36}),
                                "REVERSE", 24, kReverse)
                              ->gameObject();
  indicator->SetActive(false);
  reverseScript->reverseIndication = indicator;

  // Horn and lights at the left thumb.
  Button* horn = RoundButton(root, "Horn", UiPlace::At(UiAnchor::BottomLeft, {30, 36}, {160, 160}), "horn", kHorn, "HORN");
  horn->gameObject()->AddComponent<HornCheckScript>();
  Button* lights = RoundButton(root, "Light", UiPlace::At(UiAnchor::BottomLeft, {50, 214}, {120, 120}), "light", kLight, "LIGHTS");
  // On a night run the button calls for the head lights while they are off.
  auto* lightsCue = lights->gameObject()->AddComponent<LightsCue>();
  lightsCue->dark = level.night;
  lightsCue->plate = lights->GetComponent<Image>();
  lightsCue->idleColor = kLight;
  lightsCue->callColor = kGold;

  // Direction slider along the bottom, springing back to the middle.
  Slider* direction = MakeSlider(root, "DirectionChangeSlider", UiPlace::At(UiAnchor::Bottom, {0, 30}, {430, 70}),
                                 SliderDirection::LeftToRight, -1.0f, 1.0f, 0.0f);
  if (Transform* track = direction->transform()->Find("Background")) track->gameObject()->GetComponent<Image>()->color = kTrack;
  if (Transform* fill = direction->transform()->Find("Fill Area/Fill")) {
    if (Image* img = fill->gameObject()->GetComponent<Image>()) img->color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  }
  Image* left = MakeImage(direction, "ArrowLeft", UiPlace::At(UiAnchor::Left, {-44, 0}, {40, 40}),
                          Icons::Get("arrow_left"), kMuted);
  left->raycastTarget = false;
  Image* right = MakeImage(direction, "ArrowRight", UiPlace::At(UiAnchor::Right, {44, 0}, {40, 40}),
                           Icons::Get("arrow_right"), kMuted);
  right->raycastTarget = false;
  direction->gameObject()->AddComponent<TrainDirectionChangeController>();

  // The junction's call: while a switch is offered, a gold arrow pulses on that side of the slider
  // with "SWIPE" over it; a taken switch is confirmed over the slider for a moment.
  auto* cue = direction->gameObject()->AddComponent<JunctionCue>();
  cue->leftArrow = left;
  cue->rightArrow = right;
  cue->idleColor = kMuted;
  cue->callColor = kGold;
  Text* call = Label(direction, "JunctionCall", UiPlace::At(UiAnchor::Top, {0, 34}, {430, 30}), "", 22, kGold);
  call->raycastTarget = false;
  cue->callText = call;

  // Pause at the top right corner, the camera under it.
  RoundButton(root, "PauseButton", UiPlace::At(UiAnchor::TopRight, {-22, -20}, {92, 92}), "pause", kDarkButton);
  RoundButton(root, "CameraButton", UiPlace::At(UiAnchor::TopRight, {-22, -124}, {92, 92}), "camera", kDarkButton);
}

// A read-out panel: a caption at its top left over the value text `name` (left-aligned).
Text* ReadOutPanel(UiParent parent, const std::string& panelName, const UiPlace& place, const std::string& caption,
                   const std::string& name, const std::string& value, Vec4 color) {
  Image* panel = MakePanel(parent, panelName, place, kPanel, 20.0f);
  panel->raycastTarget = false;
  Label(panel, panelName + "Caption", UiPlace::At(UiAnchor::TopLeft, {18, -6}, {place.size.x - 30, 24}), caption, 18,
        kMuted, TextAlign::MiddleLeft);
  return Label(panel, name, UiPlace::At(UiAnchor::BottomLeft, {16, 4}, {place.size.x - 26, 54}), value, 42, color,
               TextAlign::MiddleLeft);
}

void BuildHud(LevelUiObjects& out, const LevelDef& level) {
  Canvas* canvas = MakeCanvas("HUD-Display", kHud);
  canvas->SetEnabled(false);
  out.hud = canvas->gameObject();
  GameObject* root = canvas->gameObject();

  // Time and distance at the top left.
  // Pivoted on its middle, so its beat (TimerWarning) swells it evenly.
  const UiPlace timePlace{UiAnchor::TopLeft, UiAnchor::TopLeft, UiAnchor::Center, {118, -56}, {196, 84}};
  Text* timerText = ReadOutPanel(root, "TimePanel", timePlace, "TIME", "TimerText", "00:00", kWhite);
  auto* timer = timerText->gameObject()->AddComponent<GameTimerHandler>();
  timer->BaseColor = kWhite;
  timer->AlertColor = Vec4(1.0f, 0.25f, 0.2f, 1.0f);
  timer->mf_LevelCompleteTimer = static_cast<float>(level.time);
  // The last ten seconds: the panel turns red and beats once a second.
  auto* warning = timerText->transform()->parent()->gameObject()->AddComponent<TimerWarning>();
  warning->panel = timerText->transform()->parent()->gameObject()->GetComponent<Image>();
  warning->calmColor = kPanel;
  warning->alarmColor = Vec4(0.72f, 0.08f, 0.06f, 0.9f);
  ReadOutPanel(root, "XPPanel", UiPlace::At(UiAnchor::TopLeft, {228, -14}, {196, 84}), "DISTANCE", "XPGained", "0",
               kGold);

  // The level's name on a backing of its own, which reads over snow and sky alike.
  Image* namePlate = MakePanel(root, "LevelNamePlate", UiPlace::At(UiAnchor::TopLeft, {20, -106}, {404, 34}), kPanel, 17.0f);
  namePlate->raycastTarget = false;
  Label(namePlate, "LevelName", UiPlace::Stretch(16, 0, 12, 0),
        level.level > 0 ? "Level " + std::to_string(level.level) + "  " + level.name : level.name, 20, kMuted,
        TextAlign::MiddleLeft, false);

  // Speed and its unit, with the limit in a road-sign roundel, at the top right beside the pause
  // button. The space under it (kReadOutSlot) is left for one line of driving aids.
  Image* speedPanel = MakePanel(root, "SpeedPanel", UiPlace::At(UiAnchor::TopRight, {-130, -14}, {290, 100}), kPanel, 22.0f);
  speedPanel->raycastTarget = false;
  Label(speedPanel, "SpeedCaption", UiPlace::At(UiAnchor::TopLeft, {18, -6}, {160, 24}), "SPEED", 18, kMuted,
        TextAlign::MiddleLeft);
  // Wide enough for three digits (the fastest trains pass 200), on one line whatever the reading.
  Text* speed = Label(speedPanel, "SpeedText", UiPlace::At(UiAnchor::BottomLeft, {4, 4}, {124, 66}), "0", 56, kWhite,
                      TextAlign::MiddleRight);
  speed->outline = Vec4(0.0f);
  speed->wrap = false;
  // Above the limit a warning sign shows over the unit, so the warning does not rest on colour: a disc
  // in the warning colour with a dark exclamation mark.
  const Vec4 overLimit = SignalPalette::Current().warning;
  Image* sign = MakeImage(speedPanel, "SpeedWarning", UiPlace::At(UiAnchor::TopLeft, {136, -8}, {34, 34}),
                          Icons::Get("circle"), overLimit);
  sign->raycastTarget = false;
  MakeText(sign, "SpeedWarningMark", UiPlace::Fill(), "!", 26, Vec4(0.08f, 0.08f, 0.1f, 1.0f))->bold = true;
  sign->gameObject()->AddComponent<SpeedWarningSymbol>()->warningColour = overLimit;
  Label(speedPanel, "SpeedUnit", UiPlace::At(UiAnchor::BottomLeft, {130, 14}, {60, 30}), "km/h", 20, kMuted,
        TextAlign::MiddleLeft, false);
  Image* ring = MakeImage(speedPanel, "LimitSign", UiPlace::At(UiAnchor::Right, {-12, 0}, {84, 84}), Icons::Get("circle"),
                          Vec4(0.86f, 0.12f, 0.1f, 1.0f));
  ring->raycastTarget = false;
  MakeImage(ring, "LimitFace", UiPlace::Centered({66, 66}), Icons::Get("circle"), kWhite)->raycastTarget = false;
  Text* limit = MakeText(ring, "MaxSpeedText", UiPlace::Centered({64, 50}), "60", 30, Vec4(0.08f, 0.08f, 0.1f, 1.0f));
  limit->bold = true;

  // The floating message rises from just over the direction slider. Its area is drawn at half scale,
  // so the message's rise of 400 of its own units is 200 of the screen's: it climbs the lower middle
  // of the screen and stays clear of the corners' read-outs and controls.
  RectTransform* messages = MakeElement(root, "MessageArea", UiPlace::At(UiAnchor::Bottom, kMessageAt, kMessageSize * 2.0f));
  messages->transform()->SetLocalScale(Vec3(kMessageScale, kMessageScale, 1.0f));
  Label(messages, "WarningText", UiPlace::At(UiAnchor::Bottom, {0, 0}, kMessageSize * 2.0f), "", 76, kWhite);
  // The backing-up notice: one line just over the direction slider, under the floating message.
  Text* alert = Label(root, "CrashResetAlert", UiPlace::At(UiAnchor::Bottom, {0, 108}, {640, 34}),
                      "Backing up: the train reverses for 12 seconds", 24, kReverse);
  alert->SetEnabled(false);
}

void BuildDoorButtons(LevelUiObjects& out) {
  Canvas* canvas = MakeCanvas("Catch-LeaveTrain", kDoors);
  canvas->SetEnabled(false);
  out.catchTrain = canvas->gameObject();
  GameObject* root = canvas->gameObject();
  Button* open = WideButton(root, "DoorOpen", UiPlace::At(UiAnchor::Bottom, {0, 40}, {380, 90}), "doors_open",
                            "OPEN DOORS", kGreen);
  Button* close = WideButton(root, "DoorClose", UiPlace::At(UiAnchor::Bottom, {0, 40}, {380, 90}), "doors_close",
                             "CLOSE DOORS", kBrake);
  // Never shown together: the open button goes at once when pressed, and the door routine shows the
  // close button in its place once the passengers are on.
  close->gameObject()->SetActive(false);
  out.doorButtons = {open->gameObject(), close->gameObject()};
}

// The three stars, each with the distance it asks for under it (filled in by StarGoals).
void Stars(RectTransform* panel) {
  auto* goals = panel->gameObject()->AddComponent<StarGoals>();
  for (int i = 0; i < 3; ++i) {
    float x = (static_cast<float>(i) - 1.0f) * 150.0f;
    float y = i == 1 ? 82.0f : 66.0f;
    MakeImage(panel, "StarSlot" + std::to_string(i + 1), UiPlace::Centered({100, 100}, {x, y}), Icons::Get("star"),
              Vec4(0.0f, 0.0f, 0.0f, 0.45f))
        ->raycastTarget = false;
    MakeImage(panel, "LC_Star" + std::to_string(i + 1), UiPlace::Centered({100, 100}, {x, y}), Icons::Get("star"), kGold)
        ->raycastTarget = false;
    goals->goals[static_cast<size_t>(i)] = Label(panel, "StarGoal" + std::to_string(i + 1),
                                                 UiPlace::Centered({140, 26}, {x, y - 64}), "", 20, kMuted,
                                                 TextAlign::MiddleCenter, false);
  }
}

// A figure line: icon, caption and the value text named `name`.
void Figure(RectTransform* panel, const std::string& name, const char* icon, const std::string& caption, float y,
            Vec4 color) {
  Image* row = MakePanel(panel, name + "Row", UiPlace::Centered({460, 56}, {0, y}), Vec4(1, 1, 1, 0.06f), 14.0f);
  if (icon) MakeImage(row, name + "Icon", UiPlace::At(UiAnchor::Left, {14, 0}, {40, 40}), Icons::Get(icon), color);
  Label(row, name + "Caption", UiPlace::Stretch(68, 0, 200, 0), caption, 26, kMuted, TextAlign::MiddleLeft, false);
  Label(row, name, UiPlace::Stretch(240, 0, 18, 0), "", 30, color, TextAlign::MiddleRight);
}

// The pop-ups' canvases, for HudCover.
std::vector<Canvas*> BuildPopUps() {
  std::vector<Canvas*> canvases;
  {
    RectTransform* p = PopUp("LevelComplete", kPopUps + 6, {620, 560}, "LEVEL COMPLETE", kGreen);
    Stars(p);
    Figure(p, "LC_XPEarned", nullptr, "Distance", -56, kWhite);
    Figure(p, "LC_RewardEarned", "coin", "Reward", -120, kGold);
    // The back key leaves a result for the menu, as on a phone.
    RoundButton(p, "Home", UiPlace::Centered({96, 96}, {-190, -212}), "home", kDarkButton)->cancelButton = true;
    RoundButton(p, "Retry", UiPlace::Centered({96, 96}, {-70, -212}), "retry", kDarkButton);
    WideButton(p, "NextLevel", UiPlace::Centered({230, 96}, {130, -212}), "next", "NEXT", kGreen);
    // Rating and sharing open their own pop-ups.
    RoundButton(p, "RateUs", UiPlace::At(UiAnchor::TopLeft, {14, -100}, {72, 72}), "star", kDarkButton)->onClick =
        Call<&GamePlayManager::OnShowRatePopUp>;
    RoundButton(p, "ShareResult", UiPlace::At(UiAnchor::TopRight, {-14, -100}, {72, 72}), "arrow_up", kDarkButton)->onClick =
        Call<&GamePlayManager::OnSharePopUp>;
  }
  {
    RectTransform* p = PopUp("LevelFailed", kPopUps + 5, {620, 400}, "LEVEL FAILED", kBrake);
    // The time-up line fills the margin under the title bar, so without it nothing gapes.
    Text* timesUp = Label(p, "TimesUpText", UiPlace::Centered({560, 34}, {0, 96}), "TIME'S UP!", 28, kReverse);
    timesUp->SetEnabled(false);
    Figure(p, "LF_Distance", nullptr, "Distance", 46, kWhite);
    Figure(p, "LF_Coins", "coin", "Coins", -18, kGold);
    // The two buttons as one group in the middle: 96 + 20 + 230 wide.
    RoundButton(p, "Home", UiPlace::Centered({96, 96}, {-125, -118}), "home", kDarkButton)->cancelButton = true;
    WideButton(p, "Retry", UiPlace::Centered({230, 96}, {58, -118}), "retry", "RETRY", kGreen);
  }
  {
    RectTransform* p = PopUp("LevelCrashed", kPopUps + 4, {640, 440}, "CRASHED!", kBrake);
    Label(p, "CrashInfo", UiPlace::Centered({560, 100}, {0, 60}), "The train hit an obstacle.\nBack up and try again?", 30,
          kWhite, TextAlign::MiddleCenter, false);
    // Backing up is the continue control; "ReverseBtn" starts the level again, "CloseCrash" gives up.
    WideButton(p, "CrashContinue", UiPlace::Centered({300, 96}, {0, -60}), "reverse", "BACK UP", kReverse)->onClick =
        Call<&GamePlayManager::VWatchedContinue>;
    WideButton(p, "ReverseBtn", UiPlace::Centered({240, 80}, {-130, -160}), "retry", "RESTART", kDarkButton);
    WideButton(p, "CloseCrash", UiPlace::Centered({240, 80}, {130, -160}), "close", "GIVE UP", kDarkButton);
  }
  {
    RectTransform* p = PopUp("PausePopUp", kPopUps + 7, {560, 400}, "PAUSED", kLight);
    WideButton(p, "Resume", UiPlace::Centered({300, 96}, {0, 44}), "play", "RESUME", kGreen)->cancelButton = true;
    RoundButton(p, "Home", UiPlace::Centered({96, 96}, {-130, -100}), "home", kDarkButton);
    RoundButton(p, "Retry", UiPlace::Centered({96, 96}, {0, -100}), "retry", kDarkButton);
    // The sound button is its icon (GamePlayManager::CheckSoundImage swaps the sprite) on a plate.
    MakeImage(p, "SoundPlate", UiPlace::Centered({96, 96}, {130, -100}), Icons::Get("circle"), kDarkButton)->raycastTarget =
        false;
    MakeButton(p, "Sound", UiPlace::Centered({76, 76}, {130, -100}), "", Icons::Get("sound_on"), kWhite, Dispatch);
    // The photo mode's free look, at the title bar's right end.
    RoundButton(p, "PhotoMode", UiPlace::At(UiAnchor::TopRight, {-14, -8}, {70, 70}), "camera", kDarkButton);
  }
  {
    RectTransform* p = PopUp("ExitCanvas", kPopUps + 8, {560, 360}, "LEAVE THE LEVEL?", kReverse);
    Label(p, "ExitInfo", UiPlace::Centered({500, 80}, {0, 40}), "Your progress on this run will be lost.", 28, kWhite,
          TextAlign::MiddleCenter, false);
    Button* stay = WideButton(p, "ExitStay", UiPlace::Centered({220, 90}, {-120, -90}), "play", "STAY", kGreen);
    stay->onClick = Call<&GamePlayManager::CloseExit>;
    stay->cancelButton = true;
    WideButton(p, "ExitLeave", UiPlace::Centered({220, 90}, {120, -90}), "close", "LEAVE", kBrake)->onClick =
        Call<&GamePlayManager::ShowFailRef>;
  }
  {
    RectTransform* p = PopUp("RateCanvas", kPopUps + 9, {560, 380}, "ENJOYING THE RIDE?", kGold);
    Label(p, "RateInfo", UiPlace::Centered({500, 80}, {0, 50}), "Rate Rail Express in the store.", 28, kWhite,
          TextAlign::MiddleCenter, false);
    WideButton(p, "Rate", UiPlace::Centered({220, 90}, {0, -50}), "star", "RATE", kGreen);
    WideButton(p, "Later", UiPlace::Centered({160, 70}, {-100, -140}), nullptr, "LATER", kDarkButton)->cancelButton = true;
    WideButton(p, "Cancel", UiPlace::Centered({160, 70}, {100, -140}), nullptr, "NO", kDarkButton);
  }
  {
    RectTransform* p = PopUp("ShareCanvas", kPopUps + 10, {560, 360}, "SHARE", kLight);
    Label(p, "ShareInfo", UiPlace::Centered({500, 80}, {0, 40}), "Tell your friends about your run.", 28, kWhite,
          TextAlign::MiddleCenter, false);
    WideButton(p, "Share", UiPlace::Centered({220, 90}, {-130, -90}), "next", "SHARE", kGreen);
    WideButton(p, "Cancel", UiPlace::Centered({240, 90}, {130, -90}), "close", "CANCEL", kDarkButton)->cancelButton = true;
    RoundButton(p, "TrivoBackButton", UiPlace::At(UiAnchor::TopLeft, {10, -8}, {70, 70}), "arrow_left", kDarkButton);
  }
  canvases.swap(popUpCanvases);
  return canvases;
}

void BuildTutorial(LevelUiObjects& out) {
  // The tutorial draws over everything else on its own canvas, which stays enabled.
  Canvas* canvas = MakeCanvas("TutorialCanvas", kTutorial);
  out.tutorialComplete = BuildTutorialUi(canvas).tutorialComplete;
}

}  // namespace

LevelUiObjects BuildLevelUi(const LevelDef& level) {
  LevelUiObjects out;
  BuildControls(out, level);
  BuildHud(out, level);
  BuildDriverAids(out.hud, level);
  BuildDoorButtons(out);
  std::vector<Canvas*> popUps = BuildPopUps();
  BuildTutorial(out);
  if (out.tutorialComplete) {
    if (Canvas* panel = out.tutorialComplete->GetComponent<Canvas>()) popUps.push_back(panel);
  }
  // Whatever pop-up is up, the driving screen behind it goes.
  auto* cover = out.hud->AddComponent<HudCover>();
  cover->popUps.assign(popUps.begin(), popUps.end());
  cover->screens = {out.gamePlayCanvas, out.hud};
  BuildPhotoModeUi();
  return out;
}

void BuildLevelErrorUi(const std::string& title, const std::vector<std::string>& lines) {
  Canvas* canvas = MakeCanvas("LevelErrorCanvas", kError);
  MakePanel(canvas, "Backdrop", UiPlace::Fill(), Vec4(0.06f, 0.07f, 0.1f, 1.0f));
  Label(canvas, "ErrorTitle", UiPlace::At(UiAnchor::Top, {0, -40}, {1100, 60}), title, 40, kBrake);
  std::string body;
  for (size_t i = 0; i < lines.size() && i < 8; ++i) body += lines[i] + "\n";
  if (lines.size() > 8) body += "… and " + std::to_string(lines.size() - 8) + " more (see the log)";
  Label(canvas, "ErrorText", UiPlace::Stretch(60, 160, 60, 130), body, 22, kWhite, TextAlign::UpperLeft, false);
  Button* home = WideButton(canvas, "Home", UiPlace::At(UiAnchor::Bottom, {0, 40}, {240, 84}), "home", "MENU", kDarkButton);
  home->onClick = [](const std::string&) {
    if (SceneRegistry::IndexOf("GameUI") >= 0) SceneManager::LoadScene("GameUI");
  };
}

}  // namespace rx
