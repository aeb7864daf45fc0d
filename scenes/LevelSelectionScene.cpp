/*
 * Builds the scrolling map on which the player picks a level, with its page bar and pop-ups.
 * BuildLevelSelectionScene registers the drawn icons, places grounds, pictures, rails, buttons and
 * camera along the curve ButtonPlace gives, then lays out the UI. The page component comes last,
 * because it takes pointers to much of what was built before it. Buttons look the page up when
 * clicked, so they can be made before it exists. Depth orders the world: the camera stands at z
 * −10, and things with a smaller z lie nearer to it, from the grounds at 3 to the gate locks at
 * −0.2.
 */
#include "scenes/LevelSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "camera/LevelSelectionCamera.h"
#include "effects/SelectedLevelAnimation.h"
#include "effects/ThemesHandler.h"
#include "effects/ThemesPathEnable.h"
#include "effects/glowingA.h"
#include "frontend/ButtonAnims.h"
#include "frontend/LevelDetailsInLevelSelection.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/MenuModes.h"
#include "frontend/MoveUIBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/IconShapes.h"
#include "platform/render/Icons.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"
#include "platform/audio/AudioClips.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelTheme.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuEffects.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SoundControllerTemplate.h"
#include "scenes/StartupScenes.h"
#include "scenes/ThemePictures.h"
#include "scenes/TrainTemplates.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

using namespace MenuLook;
using namespace icon;

constexpr int kLevels = 30;
constexpr float kCameraZ = -10.0f;
constexpr float kButtonSize = 1.25f;  // world units across a level button
const Vec4 kOpenPlate{0.16f, 0.62f, 0.3f, 1.0f};
const Vec4 kLockedPlate{0.42f, 0.46f, 0.52f, 1.0f};

// ---- Pictures --------------------------------------------------------------------------------------

// A digit drawn as seven rounded segments in a box of 24 × 44 pixels with its bottom-left at `o`.
float Digit(IconPoint p, IconPoint o, int d) {
  // Bit s of a digit's entry switches on row s of `ends` below, so the two must keep the same
  // order; d must lie in 0 to 9.
  static constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const IconPoint a{o.x, o.y + 44}, b{o.x + 24, o.y + 44}, c{o.x, o.y + 22}, e{o.x + 24, o.y + 22}, f{o.x, o.y},
      g{o.x + 24, o.y};
  const IconPoint ends[7][2] = {{a, b}, {b, e}, {e, g}, {f, g}, {c, f}, {a, c}, {c, e}};
  // A one as two segments of the right-hand column read as a bar: it stands in the middle of its
  // place, with a flag at the top.
  if (d == 1) {
    const IconPoint top{o.x + 15, o.y + 44}, foot{o.x + 15, o.y};
    return std::min(Segment(p, foot, top, 9.0f), Segment(p, top, {o.x + 2, o.y + 33}, 9.0f));
  }
  // Shapes are joined by taking the smallest distance, so the start value is one that any segment
  // beats.
  float dist = 1e9f;
  for (int s = 0; s < 7; ++s) {
    if (kSegments[d] & (1u << s)) dist = std::min(dist, Segment(p, ends[s][0], ends[s][1], 9.0f));
  }
  return dist;
}

float Number(IconPoint p, int n, IconPoint centre) {
  // n must not be negative: each character is looked up as a digit, and a minus sign would fall
  // outside the table.
  const std::string text = std::to_string(n);
  // Digits are 24 wide with gaps of 12, so each starts 36 after the last. For 12 centred on (64,
  // 64) the width is 60: the digits start at x 34 and 70, with their feet at y 42.
  const float width = 24.0f * static_cast<float>(text.size()) + 12.0f * static_cast<float>(text.size() - 1);
  float dist = 1e9f;
  for (size_t i = 0; i < text.size(); ++i) {
    const IconPoint o{centre.x - width * 0.5f + 36.0f * static_cast<float>(i), centre.y - 22.0f};
    dist = std::min(dist, Digit(p, o, text[i] - '0'));
  }
  return dist;
}

std::string BadgeName(int level) { return "map_level_" + std::to_string(level); }

void RegisterMapIcons() {
  // One icon answers for the whole set, so that building the scene again does not register them
  // twice.
  if (Icons::Get("map_locked")) return;
  for (int n = 1; n <= kLevels; ++n) {
    // n is captured by value, so the function stays valid after the loop. The number is cut out of
    // the disc, so the sprite's colour tints the plate and what lies behind shows through the
    // digits.
    Icons::Register(BadgeName(n), {[n](IconPoint p) {
                      return Union({Ring(p, {64, 64}, 54, 4), Cut(Circle(p, {64, 64}, 46), Number(p, n, {64, 64}))});
                    }});
  }
  Icons::Register("map_locked", {[](IconPoint p) {
                    // The larger of two distances keeps what both shapes share: 74 − y is negative
                    // above y = 74, so the ring's upper arc is left, and two short boxes carry it
                    // down to the body.
                    float shackle = Union({std::max(Ring(p, {64, 76}, 17, 8), 74.0f - p.y), Box(p, {47, 68}, 4, 8), Box(p, {81, 68}, 4, 8)});
                    float body = Union({Box(p, {64, 50}, 28, 21, 6), Circle(p, {64, 50}, 1)});
                    return Cut(Cut(Circle(p, {64, 64}, 58), Ring(p, {64, 64}, 50, 3)), Union({shackle, body}));
                  }});
  for (int s = 1; s <= 3; ++s) {
    Icons::Register("map_stars_" + std::to_string(s), {[s](IconPoint p) {
                      float d = 1e9f;
                      for (int i = 0; i < 3; ++i) {
                        const float x = 24.0f + 40.0f * static_cast<float>(i);
                        const float y = i == 1 ? 72.0f : 60.0f;
                        const float star = Star(p, {x, y}, 19, 8);
                        // Adding 100 puts a star not earned far outside its shape, so nothing of
                        // it is drawn. For s = 1 the star at x 24 shows, and the places at 64 and
                        // 104 stay blank.
                        d = std::min(d, i < s ? star : Ring(p, {x, y}, 6, 2.5f) + 100.0f);
                      }
                      return d;
                    }});
  }
  Icons::Register("map_ring", {[](IconPoint p) { return Ring(p, {64, 64}, 56, 5); }});
  Icons::Register("map_pin", {[](IconPoint p) {
                    return Union({Polygon(p, {{64, 6}, {38, 56}, {90, 56}}), Circle(p, {64, 70}, 30)});
                  }});
  Icons::Register("map_train", {[](IconPoint p) {
                    return Union({Box(p, {56, 62}, 40, 24, 8), Box(p, {96, 74}, 14, 12, 4), Box(p, {30, 92}, 8, 12, 2),
                                  Circle(p, {34, 30}, 12), Circle(p, {64, 30}, 12), Circle(p, {94, 30}, 12)});
                  }});
  Icons::Register("map_gate", {[](IconPoint p) {
                    // The ring is cut to its upper arc as in map_locked, here from y = 78 up.
                    float shackle = std::max(Ring(p, {64, 80}, 22, 10), 78.0f - p.y);
                    return Union({shackle, Box(p, {64, 46}, 38, 28, 8)});
                  }});
}


// ---- World objects ---------------------------------------------------------------------------------

SpriteRenderer* WorldSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 at, float width, Vec4 color,
                            Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->color = color;
  go->transform()->SetPosition(at);
  // The sprite must be set before its size is read. One 2 units wide, asked for at 0.5, is scaled
  // by 0.25 on all axes; one without width keeps its scale. The scale is local, so a scaled parent
  // multiplies it.
  const float w = r->size().x;
  if (w > 0.0f) go->transform()->SetLocalScale(Vec3(width / w));
  return r;
}

Vec3 ButtonPlace(int level) {
  // The buttons follow a sine wave about y = 1, between −0.5 and 2.5. Level 1 stands at (0, 1) and
  // level 2 one spacing on at 1 + 1.5 × sin 0.85, about 2.13.
  const float i = static_cast<float>(level - 1);
  return Vec3(i * kLevelMapSpacing, 1.0f + 1.5f * std::sin(i * 0.85f), 0.0f);
}

// The map's ground in the colours of each theme (a darker shade of its land, so the buttons stand out),
// all built switched off: ThemesHandler switches on the one of the theme the player goes on in, listed
// first. Returns that colour.
Vec4 PlaceMapGrounds(Transform* map, float mapEnd, int nextTheme) {
  const std::shared_ptr<Sprite> white = Icons::Get("white");
  // Centred on the map, the extra 40 units leave 20 beyond the first and the last level.
  const float width = mapEnd + 40.0f;
  GameObject* grounds = GameObject::Create("MapGrounds", map);
  std::vector<GameObject*> sets;
  Vec4 first{0.2f, 0.33f, 0.22f, 1.0f};
  for (int picture = 0; picture < kThemePictures; ++picture) {
    Vec4 colour{0.2f, 0.33f, 0.22f, 1.0f};
    for (const ThemeDef& t : GameThemes().themes) {
      // A picture that no theme uses keeps the default green; where several themes share one, the
      // last in the list sets the colour. A green channel of 0.5 is mixed to 0.44 and darkened to
      // about 0.27.
      if (t.picture == picture) colour = Shade(glm::mix(t.ground, Vec4(0.2f, 0.33f, 0.22f, 1.0f), 0.35f), 0.62f);
    }
    colour.a = 1.0f;
    SpriteRenderer* r = WorldSprite("MapGround_" + std::to_string(picture), white, Vec3(mapEnd * 0.5f, 1.0f, 3.0f), width, colour,
                                    grounds->transform());
    // Replaces the even scale from WorldSprite, for the panel needs its own width and a height of
    // 16. The lower bound of 0.01 keeps an empty sprite from dividing by zero.
    r->transform()->SetLocalScale(
        Vec3(width / std::max(0.01f, white->size.x / 100.0f), 16.0f / std::max(0.01f, white->size.y / 100.0f), 1.0f));
    r->gameObject()->SetActive(false);
    // If nextTheme matches no picture, the list keeps its plain order and the default green is
    // returned.
    if (picture == nextTheme) {
      sets.insert(sets.begin(), r->gameObject());
      first = colour;
    } else {
      sets.push_back(r->gameObject());
    }
  }
  grounds->AddComponent<ThemesHandler>()->Themes = sets;
  return first;
}

// The stretch of railway from the level the player goes on with to the one after it, picked out in
// gold: one such path per pair of neighbouring levels, all built switched off; ThemesPathEnable
// switches on the one listed first, the player's.
void PlaceNextStretch(Transform* map, int current) {
  const std::shared_ptr<Sprite> white = Icons::Get("white");
  GameObject* stretches = GameObject::Create("NextStretches", map);
  std::vector<GameObject*> paths;
  for (int n = 1; n < kLevels; ++n) {
    GameObject* path = GameObject::Create("NextStretch_" + std::to_string(n), stretches->transform());
    const Vec3 at = ButtonPlace(n), to = ButtonPlace(n + 1);
    const float angle = glm::degrees(std::atan2(to.y - at.y, to.x - at.x));
    // Seven sleepers at eighths of the way; 0 and 8 are left out because the buttons stand there.
    for (int s = 1; s < 8; ++s) {
      const Vec3 p = glm::mix(at, to, static_cast<float>(s) / 8.0f);
      // At z 1.45 the gold lies just in front of the brown sleepers, which stand at the same
      // points at 1.5.
      SpriteRenderer* dot = WorldSprite("GoldSleeper", white, Vec3(p.x, p.y, 1.45f), 0.1f, kGold, path->transform());
      // Thin along the line and long across it, so turning the sleeper by the line's angle sets it
      // square to the track.
      dot->transform()->SetLocalScale(Vec3(0.1f / (white->size.x / 100.0f), 0.42f / (white->size.y / 100.0f), 1.0f));
      dot->transform()->SetLocalEulerAngles(Vec3(0.0f, 0.0f, angle));
    }
    path->SetActive(false);
    // The other paths keep their level order behind the player's.
    if (n == current) {
      paths.insert(paths.begin(), path);
    } else {
      paths.push_back(path);
    }
  }
  // At the last level there is no stretch ahead: the first path is none.
  if (current >= kLevels) paths.insert(paths.begin(), nullptr);
  stretches->AddComponent<ThemesPathEnable>()->Paths = paths;
}

// The level's stop count and time limit, from its own file; not built when the game has no scene for it
// (a level scene whose file is bad shows its error page, as every way into it does).
void FillDetails(LevelDetailsInLevelSelection* details, int level) {
  const bool registered = SceneRegistry::IndexOf("Level" + std::to_string(level)) >= 0;
  LevelLoad load = registered ? LoadGameLevel(level) : LevelLoad{};
  details->built = registered;
  // When the load fails, the component keeps its own stop count and time, while `built` still
  // tells whether the scene is registered.
  if (load.ok()) {
    details->mi_StopsCount = load.level->stops;
    details->mi_TimerCountinSec = load.level->time;
  }
}

// ---- UI --------------------------------------------------------------------------------------------

ButtonAnims* BuildFade() {
  Canvas* canvas = MakeCanvas("LevelMapFadeCanvas", 100);
  Image* black = MakePanel(canvas, "LevelMapFade", UiPlace::Fill(), Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // The panel fills the screen on a canvas of order 100, so it must let clicks through to the map
  // and page below.
  black->raycastTarget = false;
  auto* fade = black->gameObject()->AddComponent<MoveUIBase>();
  fade->alphaFade = true;
  fade->time = 0.6f;
  fade->alphaVal = 0.001f;
  return canvas->gameObject()->AddComponent<ButtonAnims>();
}

// The page is looked up at each click, not captured, because these buttons are made before it; a
// click while there is none does nothing.
ClickFn ToPage() {
  return [](const std::string& name) {
    if (LevelSelectionHandler* page = LevelSelectionHandler::Instance()) page->OnButtonClick(name);
  };
}

// Made into a plain function for one page method, for buttons that call it directly; the name
// passed in is ignored.
template <void (LevelSelectionHandler::*Op)()>
void CallPage(const std::string&) {
  if (LevelSelectionHandler* page = LevelSelectionHandler::Instance()) (page->*Op)();
}

}  // namespace

void BuildLevelSelectionScene(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::LevelSelection;
  CreatePersistentManagers();
  // Has to come before the first Icons::Get of a map_ icon, which the buttons, gates and marker
  // below all make.
  RegisterMapIcons();
  SoundControllerTemplate(ClipNames::kMenuBG)();
  ButtonAnims* fade = BuildFade();

  // The map. The theme files do not change while the game runs: its pictures are painted once.
  static const std::vector<std::shared_ptr<Sprite>> themes = PaintThemePictures(GameThemes());
  GameObject* map = GameObject::Create("AllLevels_obj");
  const float mapEnd = static_cast<float>(kLevels - 1) * kLevelMapSpacing;
  // Clamped because it is used as a level number from here on: current − 1 indexes the buttons,
  // and ButtonPlace needs a level on the map.
  const int current = std::clamp(LevelSelectionHandler::UnlockedCount(), 1, kLevels);
  // The current level's theme picks the ground; its colour also becomes the camera's background,
  // so the space beyond the ground panel matches it.
  const Vec4 groundColour = PlaceMapGrounds(map->transform(), mapEnd, LevelSelectionHandler::SetThemeBasedOnLevels(current));
  for (int n = 1; n <= kLevels; ++n) {
    const Vec3 at = ButtonPlace(n);
    const int theme = LevelSelectionHandler::SetThemeBasedOnLevels(n);
    // The theme picture stands above a low button and below a high one, framed by a thin border.
    const float py = at.y > 1.0f ? at.y - 1.85f : at.y + 1.85f;
    // The frame is 1.86 wide and lies 0.1 behind the picture, which is 1.74 wide, so a border of
    // 0.06 shows at each side. Level 1, at y 1.0, counts as low, so its picture is centred at
    // 2.85.
    WorldSprite("ThemeFrame" + std::to_string(n), Icons::Get("white"), Vec3(at.x, py, 2.0f), 1.86f, Vec4(0.95f, 0.93f, 0.86f, 1.0f), map->transform())
        ->transform()
        ->SetLocalScale(Vec3(1.86f / (Icons::Get("white")->size.x / 100.0f), 2.42f / (Icons::Get("white")->size.y / 100.0f), 1.0f));
    // The theme number indexes the painted pictures directly, so it must be one of theirs.
    WorldSprite("Theme" + std::to_string(n), themes[static_cast<size_t>(theme)], Vec3(at.x, py, 1.9f), 1.74f, Vec4(1.0f),
                map->transform());
    // The railway to the next level: sleepers between the buttons.
    if (n < kLevels) {
      const Vec3 to = ButtonPlace(n + 1);
      // The same eighths as in PlaceNextStretch: change one and the gold sleepers no longer cover
      // the brown.
      for (int s = 1; s < 8; ++s) {
        const float t = static_cast<float>(s) / 8.0f;
        const Vec3 p = glm::mix(at, to, t);
        SpriteRenderer* sleeper = WorldSprite("Rail", Icons::Get("white"), Vec3(p.x, p.y, 1.5f), 0.1f, Vec4(0.42f, 0.3f, 0.2f, 1.0f), map->transform());
        sleeper->transform()->SetLocalScale(Vec3(0.1f / (Icons::Get("white")->size.x / 100.0f), 0.42f / (Icons::Get("white")->size.y / 100.0f), 1.0f));
        const float angle = glm::degrees(std::atan2(to.y - at.y, to.x - at.x));
        sleeper->transform()->SetLocalEulerAngles(Vec3(0.0f, 0.0f, angle));
      }
    }
  }

  // The level buttons.
  std::vector<Ref<GameObject>> buttons;
  std::vector<GameObject*> gates;
  for (int n = 1; n <= kLevels; ++n) {
    const Vec3 at = ButtonPlace(n);
    // Each button starts with its number on the open plate; the locked icon and colour are handed
    // to the page further down.
    SpriteRenderer* r = WorldSprite("Level" + std::to_string(n), Icons::Get(BadgeName(n)), at, kButtonSize, kOpenPlate, map->transform());
    GameObject* b = r->gameObject();
    auto* box = b->AddComponent<BoxCollider>();
    // Taken from the sprite's own size, before the object's scale.
    box->size = Vec3(r->size().x, r->size().y, 0.2f);
    auto* anim = b->AddComponent<Animator>();
    anim->states = Animator::Pulse(0.12f, 1.2f);
    // Switched off here, so a button does not pulse merely by being built.
    anim->SetEnabled(false);
    // One picture for each result of 1 to 3 stars, all hidden at first. They stand 0.86 from the
    // button on the side away from the theme picture: above a high button, below a low one.
    for (int s = 1; s <= 3; ++s) {
      SpriteRenderer* stars = WorldSprite("Stars" + std::to_string(s), Icons::Get("map_stars_" + std::to_string(s)),
                                          at + Vec3(0.0f, at.y > 1.0f ? 0.86f : -0.86f, -0.1f), 1.2f, kGold, b->transform());
      stars->gameObject()->SetActive(false);
    }
    FillDetails(b->AddComponent<LevelDetailsInLevelSelection>(), n);
    buttons.emplace_back(b);
    // Gates are collected in rising level order, and the page's gate fields are filled in that
    // same order at the end.
    if (LevelSelectionHandler::IsGateLevel(n)) {
      gates.push_back(WorldSprite("UnlockLevel" + std::to_string(n), Icons::Get("map_gate"), at + Vec3(0.55f, 0.55f, -0.2f), 0.55f, kGold,
                                  map->transform())
                          ->gameObject());
    }
  }
  // The marker: the player's train waiting beside the current level (the page puts the marker's
  // origin just below the button; the train sits on its left).
  GameObject* marker = GameObject::Create("_AnimationObj");
  GameObject* markerTrain = WorldSprite("MarkerTrain", Icons::Get("map_train"), Vec3(-0.92f, 0.7f, -0.2f), 0.6f, kGold, marker->transform())->gameObject();
  // Set as an offset from the marker, so the train keeps its place at the left wherever the marker
  // is moved.
  markerTrain->transform()->SetLocalPosition(Vec3(-0.92f, 0.7f, -0.2f));
  markerTrain->AddComponent<Animator>()->states = Animator::Bob(0.06f, 1.0f);
  // Created without a parent and hidden; level 1's place is just where it starts.
  GameObject* ring = WorldSprite("LevelFocus", Icons::Get("map_ring"), ButtonPlace(1), kButtonSize * 1.3f, kWhite)->gameObject();
  ring->SetActive(false);

  PlaceNextStretch(map->transform(), current);

  // The camera and its drag handle, opening on the newest open level, where the player goes on.
  GameObject* handle = GameObject::Create("LevelMapHandle");
  // A first position within the map, which the camera copies; both are set again once the scroll
  // limits are known.
  handle->transform()->SetPosition(Vec3(std::clamp(ButtonPlace(current).x, 0.0f, mapEnd), 1.0f, kCameraZ));
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(handle->transform()->position());
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = LevelSelectionCamera::kNormalSize;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = groundColour;
  auto* mapCamera = cam->AddComponent<LevelSelectionCamera>();
  mapCamera->camera = camera;
  mapCamera->dragObj = handle;
  // The ends of the scroll keep the first and the last level a little inside the screen.
  const float halfWidth = LevelSelectionCamera::kNormalSize * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  // With a half width of 8 the inset is 6.4: at that limit the screen's left edge lies at −1.6, so
  // level 1 at x 0 stays 1.6 inside. The cap at half the map keeps the left limit from passing the
  // right on a very wide screen.
  const float inset = std::min(std::max(0.0f, halfWidth - 1.6f), mapEnd * 0.5f);
  mapCamera->LeftLimit = inset;
  mapCamera->RightLimit = mapEnd - inset;
  // std::clamp needs its lower bound not above the upper, which the cap on inset ensures. When
  // level 1 is current, the camera opens at the left limit, not on the button itself.
  handle->transform()->SetPosition(Vec3(std::clamp(ButtonPlace(current).x, inset, mapEnd - inset), 1.0f, kCameraZ));
  cam->transform()->SetPosition(handle->transform()->position());
  mapCamera->newFieldOfView = LevelSelectionCamera::kNormalSize;
  mapCamera->_FadeAnimation = fade;
  PlaceMapVignette(camera);
  // The level the player goes on with bounces gently; the gates' locks blink gold and white.
  if (GameObject* selected = buttons[static_cast<size_t>(current - 1)].get()) SelectedLevelAnimation::PlaceOn(selected);
  for (GameObject* gate : gates) {
    // Each gate gets its own component with the same period, so none depends on another.
    auto* blink = gate->AddComponent<glowingA>();
    blink->_color1 = kWhite;
    blink->_color2 = kGold;
    blink->f_Targettimer = 0.6f;
  }

  // The page's bar.
  Canvas* canvas = MakeCanvas("LevelPageCanvas", 1);
  GameObject* pageRoot = MakeElement(canvas, "_LevelPageUI", UiPlace::Fill())->gameObject();
  auto* pageAnims = pageRoot->AddComponent<ButtonAnims>();
  pageAnims->showOnEnable = true;
  Image* bar = MakePanel(pageRoot, "TopBar", UiPlace::Stretch(0, 620, 0, 0), kPanelSoft);
  bar->raycastTarget = false;
  // 140 upwards clears the screen for the top row: the back button, for one, reaches down to 10 +
  // 80 = 90.
  SlideIn(bar->gameObject(), {0.0f, 140.0f});
  Button* back = MenuRoundButton(pageRoot, "Back", UiPlace::At(UiAnchor::TopLeft, {24, -10}, {80, 80}), "back", kPlate, ToPage());
  back->cancelButton = true;
  SlideIn(back->gameObject(), {0.0f, 140.0f});
  SlideIn(MenuLabel(pageRoot, "Title", UiPlace::At(UiAnchor::Top, {0, -14}, {520, 72}), "SELECT LEVEL", 44)->gameObject(), {0.0f, 140.0f});
  Text* coins = CoinPill(pageRoot, "CoinsPill", UiPlace::At(UiAnchor::TopRight, {-24, -18}, {250, 64}), "TEX_COINS_PLUS",
                         CallPage<&LevelSelectionHandler::OnShopClick>);
  // CoinPill returns its text, so the slide goes on the text's parent to move the pill as a whole.
  SlideIn(coins->transform()->parent()->gameObject(), {0.0f, 140.0f});
  Button* rate = MenuRoundButton(pageRoot, "RateUs", UiPlace::At(UiAnchor::TopRight, {-290, -18}, {64, 64}), "thumb", kPlate,
                                 CallPage<&LevelSelectionHandler::OnShowRatePopUp>);
  SlideIn(rate->gameObject(), {0.0f, 140.0f});
  Image* trainPlate = MakePanel(pageRoot, "TrainPlate", UiPlace::At(UiAnchor::BottomLeft, {24, 22}, {330, 76}), kPanelSoft, 38.0f);
  trainPlate->raycastTarget = false;
  // The plate's right edge stands at 24 + 330 = 354, so 420 to the left takes it fully off the
  // screen.
  SlideIn(trainPlate->gameObject(), {-420.0f, 0.0f});
  Image* trainPic = MakeImage(trainPlate, "TrainSelectedMap", UiPlace::At(UiAnchor::Left, {12, 0}, {62, 62}), Icons::Get("map_train"), kGold);
  trainPic->raycastTarget = false;
  const TrainCatalog& trains = GameTrains();
  const int train = GlobalVariables::i_CurrentTrainSelected;
  // The sign is tested before the cast, since a negative index would turn into a huge size_t; an
  // index outside the catalogue gets a neutral name.
  const std::string trainName = train >= 0 && static_cast<size_t>(train) < trains.trains.size()
                                    ? trains.trains[static_cast<size_t>(train)].train.name
                                    : std::string("Your train");
  MenuLabel(trainPlate, "TrainName", UiPlace::Stretch(84, 0, 16, 0), trainName, 28, kWhite, TextAlign::MiddleLeft);

  // Built empty and hidden; the page receives it as noteText.
  Text* note = MenuLabel(canvas, "MapNote", UiPlace::At(UiAnchor::Bottom, {0, 120}, {760, 64}), "", 32, kGold);
  note->gameObject()->SetActive(false);

  // The level details panel (filled as a level starts).
  GameObject* detailsRoot = nullptr;
  // The returned panel is what the contents are laid out on, while detailsRoot receives the
  // pop-up's root, whose ButtonAnims the page is given. The two pop-ups below are made the same
  // way.
  RectTransform* details = MenuPopUpPanel(canvas, "LevelDetailsPopUp", {560, 420}, "LEVEL", kGreen, &detailsRoot);
  Text* levelNo = MenuLabel(details, "_LevelNo", UiPlace::At(UiAnchor::Top, {0, -110}, {500, 50}), "", 36, kGold);
  // A first picture for the slot, which needs at least one painted theme.
  Image* themePic = MakeImage(details, "_ThemeSelected", UiPlace::At(UiAnchor::Left, {30, -20}, {150, 200}), themes[0]);
  Image* trainSel = MakeImage(details, "_TrainSelected", UiPlace::At(UiAnchor::Right, {-30, 60}, {90, 90}), Icons::Get("map_train"), kGold);
  Text* stops = MenuLabel(details, "_StopsText", UiPlace::At(UiAnchor::Center, {60, -30}, {200, 44}), "", 32);
  Text* timer = MenuLabel(details, "_TimerText", UiPlace::At(UiAnchor::Center, {60, -90}, {200, 44}), "", 32);

  // The unlock panel.
  GameObject* unlockRoot = nullptr;
  RectTransform* unlock = MenuPopUpPanel(canvas, "UnlockUsingStarsPopUp", {760, 440}, "UNLOCK THE NEXT LEVELS", kOrange, &unlockRoot);
  MakeImage(unlock, "StarIcon", UiPlace::At(UiAnchor::Center, {-190, 70}, {70, 70}), Icons::Get("star"), kGold)->raycastTarget = false;
  MakeImage(unlock, "CoinIcon", UiPlace::At(UiAnchor::Center, {190, 70}, {70, 70}), Icons::Get("coin"), kGold)->raycastTarget = false;
  // Star and coin texts share their columns, at −190 and 190, with the icons above and the buttons
  // below; move them together.
  Text* starReq = MenuLabel(unlock, "_StarReqText", UiPlace::At(UiAnchor::Center, {-190, -20}, {300, 96}), "", 30);
  starReq->wrap = true;
  Text* coinReq = MenuLabel(unlock, "_CoinReqText", UiPlace::At(UiAnchor::Center, {190, -20}, {300, 96}), "", 30);
  coinReq->wrap = true;
  // ToPage passes the page a name and nothing else, so the names of these buttons are part of its
  // contract: renaming one here means changing OnButtonClick too.
  MenuWideButton(unlock, "UnlockUsingStars", UiPlace::At(UiAnchor::Bottom, {-190, 36}, {300, 76}), "star", "USE STARS", kBlue, ToPage(), 28);
  MenuWideButton(unlock, "UnlockUsingCoins", UiPlace::At(UiAnchor::Bottom, {190, 36}, {300, 76}), "coin", "PAY COINS", kGreen, ToPage(), 28);
  MenuRoundButton(unlock, "Cancel_star", UiPlace::At(UiAnchor::TopRight, {-10, -10}, {64, 64}), "close", kRed, ToPage())->cancelButton = true;

  // The rate prompt.
  GameObject* rateRoot = nullptr;
  RectTransform* ratePanel = MenuPopUpPanel(canvas, "RatePopUp", {620, 360}, "ENJOYING RAIL EXPRESS?", kBlue, &rateRoot);
  MenuLabel(ratePanel, "RateLine", UiPlace::At(UiAnchor::Center, {0, 10}, {560, 60}), "Tell us with a rating.", 30, kMuted, TextAlign::MiddleCenter, false);
  // No icon is given here, so the label stands alone.
  MenuWideButton(ratePanel, "RateIt", UiPlace::At(UiAnchor::Bottom, {-140, 36}, {240, 76}), nullptr, "RATE NOW", kGold, ToPage());
  MenuWideButton(ratePanel, "Cancel", UiPlace::At(UiAnchor::Bottom, {140, 36}, {240, 76}), nullptr, "LATER", kGrey, ToPage())->cancelButton = true;

  // The page.
  GameObject* owner = GameObject::Create("LevelSelectionHandler");
  {
    BuildScope scope;  // its fields are set before it wakes
    auto* page = owner->AddComponent<LevelSelectionHandler>();
    // Index n − 1 holds level n, in the order the loop above made them.
    page->_LevelsButton = buttons;
    // Entry 0 is an open badge, with level 1's number on it, and entry 1 the lock.
    page->_sprites = {Icons::Get(BadgeName(1)), Icons::Get("map_locked")};
    page->lockedColor = kLockedPlate;
    // One entry for each train, all with the same picture, and at least one, so that the list is
    // not empty when the catalogue is.
    page->_TrainTextures.assign(std::max<size_t>(1, trains.trains.size()), Icons::Get("map_train"));
    page->_ThemeTextures = themes;
    page->_LevelPageUI = pageAnims;
    page->_LevelDetailsPopUp = detailsRoot->GetComponent<ButtonAnims>();
    page->_UnlockUsingStarsPopUp = unlockRoot->GetComponent<ButtonAnims>();
    page->_RatePopUp = rateRoot->GetComponent<ButtonAnims>();
    page->AllLevels_obj = map;
    Ref<GameObject>* gateFields[] = {&page->_UnlockLevel6, &page->_UnlockLevel11, &page->_UnlockLevel16, &page->_UnlockLevel21,
                                     &page->_UnlockLevel26};
    // The first gate goes to the first field, and so on. The loop stops at the shorter of the two:
    // with fewer gates the remaining fields keep their defaults, and a sixth gate would get no
    // field.
    for (size_t i = 0; i < gates.size() && i < 5; ++i) *gateFields[i] = gates[i];
    page->_LevelNo = levelNo;
    page->_StopsText = stops;
    page->_TimerText = timer;
    page->_CoinsText = coins;
    page->_StarReqText = starReq;
    page->_CoinReqText = coinReq;
    page->_TrainSelected = trainSel;
    page->_ThemeSelected = themePic;
    page->_AnimationObj = marker;
    page->_cameraScr = mapCamera;
    page->noteText = note;
    page->focusRing = ring;
    page->storePageUrl = GameMenuContent().menu.links.gamePage;
  }
}

}  // namespace rx
