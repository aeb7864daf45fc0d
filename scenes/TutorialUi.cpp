#include "scenes/TutorialUi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "frontend/ButtonAnims.h"
#include "frontend/MoveUIBase.h"
#include "level/GamePlayManager.h"
#include "level/InstructionHandler.h"
#include "level/InstructionPanelLayout.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/render/Icons.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiLayout.h"

namespace rx {

namespace {

// ---- Look ----
const Vec4 kOverlay{0.0f, 0.0f, 0.0f, 0.35f};
const Vec4 kPanel{0.09f, 0.12f, 0.18f, 0.94f};
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
const Vec4 kGreen{0.2f, 0.74f, 0.36f, 1.0f};
const Vec4 kOutline{0.0f, 0.0f, 0.0f, 0.75f};

// Every position below puts the fingertip on a control, the hand hanging below it.
constexpr Vec2 kHandSize = kTutorialHandSize;
constexpr Vec2 kFingertip = kTutorialFingertip;

// ---- Pictures, drawn as signed distances (pixels, negative inside) with y up ----

struct Px {
  float x, y;
};
Px operator-(Px a, Px b) { return {a.x - b.x, a.y - b.y}; }
Px operator*(Px a, float s) { return {a.x * s, a.y * s}; }
float Dot(Px a, Px b) { return a.x * b.x + a.y * b.y; }
float Len(Px a) { return std::sqrt(Dot(a, a)); }

float Circle(Px p, Px c, float r) { return Len(p - c) - r; }
float Box(Px p, Px c, float hx, float hy, float r) {
  Px d{std::fabs(p.x - c.x) - hx + r, std::fabs(p.y - c.y) - hy + r};
  Px outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Len(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
}
float Segment(Px p, Px a, Px b, float width) {
  Px pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - width * 0.5f;
}
// Part of a ring about c (degrees counter-clockwise from +x), cut square.
float Arc(Px p, Px c, float r, float width, float fromDeg, float toDeg) {
  Px d = p - c;
  float ring = std::fabs(Len(d) - r) - width * 0.5f;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  float off = std::max(fromDeg - a, a - toDeg);
  return std::max(ring, off * kDeg2Rad * Len(d));
}
float Union(std::initializer_list<float> ds) { return *std::min_element(ds.begin(), ds.end()); }
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

Vec4 Mix(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }

// Fills a width × height picture from `shade` (straight RGBA for a pixel centre, y up).
std::shared_ptr<Sprite> Draw(const std::string& name, int width, int height, const std::function<Vec4(Px)>& shade) {
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const Vec4 c = glm::clamp(shade({static_cast<float>(col) + 0.5f, static_cast<float>(height - 1 - row) + 0.5f}),
                                Vec4(0.0f), Vec4(1.0f));
      const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 4;
      for (int k = 0; k < 4; ++k) texture->rgba[at + static_cast<size_t>(k)] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
    }
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = texture;
  sprite->size = Vec2(static_cast<float>(width), static_cast<float>(height));
  return sprite;
}

// The hand, 128 × 176 pixels: the index finger up along x = 64 with its tip at y = 154, the other
// fingers curled on the palm, the thumb out to the left, a sleeve at the bottom. `pressing` adds two
// arcs over the fingertip (the hand that holds a button or swipes).
std::shared_ptr<Sprite> DrawHand(const std::string& name, bool pressing) {
  const Vec4 skin{1.0f, 0.9f, 0.78f, 1.0f};
  const Vec4 sleeve{0.18f, 0.45f, 0.85f, 1.0f};
  const Vec4 ink{0.1f, 0.1f, 0.12f, 1.0f};
  const float line = 5.0f;
  return Draw(name, 128, 176, [=](Px p) {
    const float hand = Union({Box(p, {80, 62}, 30, 32, 16), Segment(p, {64, 80}, {64, 142}, 24),
                              Circle(p, {86, 92}, 12), Circle(p, {101, 84}, 11), Circle(p, {109, 68}, 10),
                              Segment(p, {48, 56}, {30, 84}, 18)});
    const float cuff = Box(p, {78, 18}, 30, 18, 5);
    float waves = 1e9f;
    if (pressing) waves = Union({Arc(p, {64, 142}, 20, 4, 20, 160), Arc(p, {64, 142}, 30, 4, 30, 150)});
    const float all = std::min(hand, cuff);
    Vec4 c = ink;
    c = Mix(c, sleeve, Cover(cuff + line));
    c = Mix(c, skin, Cover(hand + line));
    c.a = std::max(Cover(all), Cover(waves));
    return c;
  });
}

// The OK button's face, "OK" in white on green, 160 × 64 pixels: one picture, so hiding the button's
// image hides its label as well.
std::shared_ptr<Sprite> DrawOkFace() {
  return Draw("tutorial_ok", 160, 64, [](Px p) {
    const float plate = Box(p, {80, 32}, 78, 30, 28);
    const float letters = Union({Arc(p, {60, 32}, 14, 7, -180, 180), Segment(p, {92, 16}, {92, 48}, 7),
                                 Segment(p, {95, 31}, {110, 48}, 7), Segment(p, {98, 34}, {111, 16}, 7)});
    Vec4 c = Mix(kGreen, kWhite, Cover(letters));
    c.a = Cover(plate);
    return c;
  });
}

// ---- Pointing at the controls ----

// An element's rect for a screen of `screen` canvas units (scales and turns of the elements are not
// expected on the path to it).
UiRect RectFor(GameObject* go, Vec2 screen) {
  std::vector<const Transform*> chain;
  Canvas* root = UiLayout::RootCanvasOf(go);
  for (const Transform* t = go->transform(); t && (!root || t->gameObject() != root->gameObject()); t = t->parent()) {
    chain.push_back(t);
  }
  UiFrame f{Affine2{}, UiRect{{0.0f, 0.0f}, screen}};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    f = UiLayout::ChildFrame(f, (*it)->gameObject()->GetComponent<RectTransform>(), **it);
  }
  return f.rect;
}

struct HandPlace {
  bool found = false;
  Vec2 anchor{0.0f};
  Vec3 position{0.0f};
};

// Where the hand goes so its fingertip is on `point(rect)` of the control named `control`. A point of
// a laid-out element moves linearly with the screen size: p = anchor · screen + offset, so two screen
// sizes give the anchor (the screen point the control keeps to) and the offset from it.
HandPlace PointAt(const char* control, const std::function<Vec2(const UiRect&)>& point) {
  HandPlace place;
  GameObject* go = GameObject::Find(control);
  if (!go) {
    Debug::LogWarning(std::string("TutorialUi: no \"") + control + "\" for the hand to point at");
    return place;
  }
  const Vec2 small{1280.0f, 720.0f};
  const Vec2 large{2560.0f, 1440.0f};
  const Vec2 a = point(RectFor(go, small));
  const Vec2 b = point(RectFor(go, large));
  place.anchor = glm::clamp((b - a) / (large - small), Vec2(0.0f), Vec2(1.0f));
  const Vec2 offset = a - place.anchor * small;
  const Vec2 pivot = offset - kFingertip;
  place.found = true;
  place.position = Vec3(pivot, 0.0f);
  return place;
}

// Points of a control's rect: a fraction of it, or a read-out's first figures (left-aligned) or
// last ones (right-aligned: the speed's, next to its unit).
std::function<Vec2(const UiRect&)> At(float fx, float fy) {
  return [=](const UiRect& r) { return r.min + r.size * Vec2(fx, fy); };
}
std::function<Vec2(const UiRect&)> ReadOut() {
  return [](const UiRect& r) { return r.min + Vec2(std::min(r.size.x, 110.0f) * 0.5f, r.size.y * 0.12f); };
}
std::function<Vec2(const UiRect&)> ReadOutEnd() {
  return [](const UiRect& r) { return Vec2(r.max().x - std::min(r.size.x, 60.0f) * 0.5f, r.min.y + r.size.y * 0.12f); };
}

void Aim(HandPlace place, Vec3& position, Vec2& anchor, const Vec3& hidden) {
  position = place.found ? place.position : hidden;
  if (place.found) anchor = place.anchor;
}
void Aim(HandPlace place, Vec3& position, std::optional<Vec2>& anchor, const Vec3& hidden) {
  position = place.found ? place.position : hidden;
  if (place.found) anchor = place.anchor;
}

void AimHand(InstructionHandler& hand) {
  const Vec3 hidden = hand.NoInstructionPos;
  Aim(PointAt("CameraButton", At(0.5f, 0.3f)), hand.CameraPos, hand.CameraAnchor, hidden);
  Aim(PointAt("TimerText", ReadOut()), hand.TimePos, hand.TimeAnchor, hidden);
  Aim(PointAt("MaxSpeedText", At(0.5f, 0.05f)), hand.SpeedLimitPos, hand.SpeedLimitAnchor, hidden);
  Aim(PointAt("SpeedText", ReadOutEnd()), hand.SpeedIndicatorPos, hand.SpeedIndicatorAnchor, hidden);
  Aim(PointAt("XPGained", ReadOut()), hand.KMPos, hand.KMAnchor, hidden);
  // The accelerator's handle is a square as thick as the slider, at the bottom while the slider is 0;
  // the hand's rise then drags it up.
  Aim(PointAt("Accelerometer", [](const UiRect& r) { return Vec2(r.center().x, r.min.y + r.size.x * 0.5f); }),
      hand.AcclerationPos, hand.AcclerationAnchor, hidden);
  Aim(PointAt("Halt", At(0.5f, 0.6f)), hand.BreakPos, hand.BreakAnchor, hidden);
  Aim(PointAt("Horn", At(0.5f, 0.6f)), hand.HornPos, hand.HornAnchor, hidden);
  Aim(PointAt("Reverse", At(0.5f, 0.3f)), hand.ReversePos, hand.ReverseAnchor, hidden);
  // The swipe runs to x = 0 (left) or to twice the hand's width (right) from the slider's anchor, so
  // the hand waits one hand's width right of the slider's middle and moves one width either way.
  HandPlace swipe = PointAt("DirectionChangeSlider", At(0.5f, 0.85f));
  if (swipe.found) swipe.position.x += kHandSize.x;
  Aim(swipe, hand.ChangeDirectionPos, hand.ChangeDirectionAnchor, hidden);
}

void Dispatch(const std::string& name) {
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->OnButtonClick(name);
}

void DispatchTwin(const std::string& name) {
  if (LevelEnabler* twin = LevelEnabler::mee) twin->OnButtonClick(name);
}

Text* Label(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int size,
            Vec4 color, bool bold) {
  Text* t = MakeText(parent, name, place, text, size, color, TextAlign::MiddleCenter);
  t->bold = bold;
  t->outline = kOutline;
  return t;
}

// The tutorial-complete panel: a dimming backdrop and a panel that slides up into the middle when the
// tutorial's last step is confirmed. Its slide starts a fixed distance below the middle, which a tall
// window still shows, so the panel also has a canvas of its own: the level controller switches it off
// when the level starts and on when the panel comes in.
GameObject* BuildCompletePanel(Canvas* canvas) {
  RectTransform* root = MakeElement(canvas, "TutorialComplete", UiPlace::Fill());
  GameObject* go = root->gameObject();
  go->AddComponent<Canvas>();
  Image* backdrop = MakePanel(go, "Backdrop", UiPlace::Fill(), Vec4(0.0f, 0.0f, 0.0f, 0.55f));
  backdrop->SetEnabled(false);
  auto* group = go->AddComponent<ButtonAnims>();
  group->blackScreen = true;
  group->_blackTexture = backdrop->gameObject();

  Image* panel = MakePanel(go, "Panel", UiPlace::Centered({600, 320}), kPanel, 26.0f);
  auto* slide = panel->gameObject()->AddComponent<MoveUIBase>();
  slide->yDir = true;
  slide->addValue = 900;
  slide->time = 0.45f;
  slide->effectType = Ease::OutBack;
  Label(panel, "DoneTitle", UiPlace::Stretch(20, 210, 20, 20), "WELL DONE!", 44, kGold, true);
  Label(panel, "DoneInfo", UiPlace::Stretch(30, 112, 30, 110), "You know the controls now.\nReach the station in time!",
        28, kWhite, false);
  Button* proceed = MakeButton(panel, "tutorialContinue", UiPlace::At(UiAnchor::Bottom, {0, 24}, {240, 84}), "", nullptr,
                             kGreen, DispatchTwin);
  if (Image* plate = proceed->gameObject()->GetComponent<Image>()) plate->cornerRadius = 42.0f;
  Image* icon = MakeImage(proceed, "Icon", UiPlace::At(UiAnchor::Left, {26, 0}, {48, 48}), Icons::Get("play"));
  icon->raycastTarget = false;
  Label(proceed, "Caption", UiPlace::Stretch(80, 0, 26, 0), "DRIVE", 32, kWhite, true);
  return go;
}

}  // namespace

const std::array<std::shared_ptr<Sprite>, 2>& TutorialHandSprites() {
  static const std::array<std::shared_ptr<Sprite>, 2> sprites{DrawHand("tutorial_hand_point", false),
                                                              DrawHand("tutorial_hand_hold", true)};
  return sprites;
}

TutorialUiObjects BuildTutorialUi(Canvas* canvas) {
  static const std::shared_ptr<Sprite> okFace = DrawOkFace();
  TutorialUiObjects out;
  BuildScope scope;
  canvas->SetEnabled(true);

  // Overlay, panel and hand catch no finger: the controls under them must still work.
  Image* overlay = MakePanel(canvas, "InsOverlay", UiPlace::Fill(), kOverlay);
  overlay->raycastTarget = false;
  // The message panel in the middle, narrow enough to leave the corners' controls uncovered and tall
  // enough for the longest message in three lines over the OK button.
  Image* bg = MakePanel(canvas, "InsBG", UiPlace::Centered(kTutorialPanelSize, {0, 0}), kPanel, 24.0f);
  bg->raycastTarget = false;
  Text* text = MakeText(bg, "InstructionText", UiPlace::Stretch(24, 80, 24, 12), "", 26, kWhite, TextAlign::MiddleCenter);
  text->outline = kOutline;
  Button* ok = MakeButton(bg, "InsOkButton", UiPlace::At(UiAnchor::Bottom, {0, 12}, {150, 60}), "", okFace, kWhite,
                          Dispatch);
  auto* fit = bg->gameObject()->AddComponent<InstructionPanelLayout>();
  fit->okButton = ok->gameObject()->GetComponent<Image>();
  fit->text = RectOf(text->gameObject());

  Image* handImage = MakeImage(canvas, "InsHand", UiPlace::At(UiAnchor::BottomRight, {0, 0}, kHandSize),
                               TutorialHandSprites()[0]);
  handImage->raycastTarget = false;
  RectTransform* handRect = RectOf(handImage->gameObject());
  handRect->pivot = kTutorialHandPivot;
  auto* hand = handImage->gameObject()->AddComponent<InstructionHandler>();
  hand->_insText = text;
  hand->_insTexture = bg;
  hand->_insOkButton = ok->gameObject()->GetComponent<Image>();
  hand->_insHandTexture = handImage;
  hand->_transpTexture = overlay;
  hand->_rectTransform = handRect;
  hand->_handTexture = TutorialHandSprites();
  AimHand(*hand);

  out.hand = hand;
  out.tutorialComplete = BuildCompletePanel(canvas);
  return out;
}

}  // namespace rx
