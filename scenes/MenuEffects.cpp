/*
 * Adds movement and decoration to menu pages that are already built: small effect components on
 * named widgets, balloons to pop in the 3D view, and dark overlays hung in front of a camera. Each
 * Place function looks up its targets by path or takes a camera, and skips what it can't find. The
 * widgets, the tagged camera and the "MenuCameraPose" object must therefore exist before these
 * functions run. Meshes, textures and sounds that don't vary are built on first use and shared
 * afterwards.
 */
#include "scenes/MenuEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "effects/AutoDestruct.h"
#include "effects/AutoScale.h"
#include "effects/MoveEffectHandler.h"
#include "effects/PingPong.h"
#include "effects/ScaleEffectHandler.h"
#include "effects/TapToPop.h"
#include "effects/ballDestroy.h"
#include "effects/SpriteScaleController.h"
#include "effects/pingPongMove.h"
#include "platform/audio/SynthKit.h"
#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/LevelMeshes.h"
#include "scenes/MenuWidgets.h"

namespace rx {

namespace {

// Gives null for a null root as well as for a path that leads nowhere. The effect helpers below
// accept null, so a renamed widget loses its effect without any message.
GameObject* Child(GameObject* root, std::string_view path) {
  Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void Pulse(GameObject* element) {
  if (!element) return;
  auto* pulse = element->AddComponent<PingPong>();
  pulse->X = 1.14f;
  pulse->Y = 1.14f;
  pulse->time = 0.6f;
  pulse->effectType = Ease::InOutSine;
}

void PopAndRock(GameObject* element, float delay) {
  if (!element) return;
  auto* pop = element->AddComponent<ScaleEffectHandler>();
  pop->scaleTime = 0.4f;
  pop->scaleDelay = delay;
  pop->NeedLoopAnim = true;
}

void SlideFrom(GameObject* element, eMOVE_MODE mode, float distance, float delay) {
  if (!element) return;
  auto* slide = element->AddComponent<MoveEffectHandler>();
  slide->_moveMode = mode;
  slide->defaultValue = distance;
  slide->moveTime = 0.45f;
  slide->moveDelay = delay;
}

// A balloon's pop: a short burst of bright noise over a falling thump.
AudioClipPtr PopClip() {
  using namespace synth;
  // Synthesised on the first call and then shared; the fixed noise seed gives the same sound in
  // each run.
  static const AudioClipPtr clip = [] {
    Track t(0.16);
    Noise noise(4242);
    Biquad band = Biquad::HighPass(1200.0);
    Fall burst(0.012), body(0.04), chirp(0.03);
    double phase = 0.0;
    for (int i = 0; i < t.size(); ++i) {
      // The pitch drops from about 250 Hz towards 90 Hz, so the phase is summed sample by sample;
      // working it out from the time alone would distort the falling tone. The envelopes take no
      // time argument and step on with each call, so each must be called exactly once per sample.
      phase += (90.0 + 160.0 * chirp()) / kSynthRate;
      t[i] = 0.9f * band(noise.White()) * burst() * Attack(Seconds(i), 0.0008) + 0.6f * Sine(phase) * body();
    }
    t.FadeOut(0.02);
    return ToClip("BalloonPop", t, 0.6f, ClipShape::OneShot);
  }();
  return clip;
}

// A balloon on a string, its knot at the origin's top: `colour` all over, its own material (it fades
// as it bursts).
GameObject* Balloon(Transform* parent, const std::string& name, const Vec3& at, const Vec4& colour) {
  // The colours are baked into the mesh and the material is white, so they show unchanged. The
  // string runs from y = -0.8 to -2.7, which puts nearly all of it outside the 0.9 tap sphere.
  MeshBuilder m;
  m.Add(UnitSphere(), TRS(Vec3(0.0f), QuatIdentity(), Vec3(1.1f, 1.35f, 1.1f)), colour);
  m.Add(UnitCone(), TRS(Vec3(0.0f, -0.72f, 0.0f), QuatIdentity(), Vec3(0.22f, 0.16f, 0.22f)), Shade(colour, 0.8f));
  m.Box(Vec3(0.0f, -1.75f, 0.0f), Vec3(0.03f, 1.9f, 0.03f), Vec4(0.92f, 0.92f, 0.9f, 1.0f));
  GameObject* go = MakeMeshObject(name, parent, m.Build(name), MakeMaterial(Vec4(1.0f), name));
  go->transform()->SetPosition(at);
  if (auto* r = go->GetComponent<MeshRenderer>()) r->castShadows = false;
  // A little larger than the balloon: a fingertip need not be exact.
  go->AddComponent<SphereCollider>()->radius = 0.9f;
  return go;
}

}  // namespace

// The start is zero, so travelX and travelY are the offset at the far end of the swing: the train
// page gives -8 to the left arrow and 8 to the right one, and each nudges outwards.
void Bob(GameObject* element, float travelX, float travelY) {
  if (!element) return;
  auto* bob = element->AddComponent<pingPongMove>();
  bob->startPos = Vec3(0.0f);
  bob->endPos = Vec3(travelX, travelY, 0.0f);
  bob->speed = 5.0f;
}

GameObject* PlaceTitleShade(Camera* camera) {
  if (!camera) return nullptr;
  // A quad one unit wide (x -0.5 … 0.5) hanging one unit down from its top edge, dark at the top and
  // clear at the bottom.
  static const MeshPtr band = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "TitleShade";
    const Vec4 top(0.0f, 0.03f, 0.08f, 0.3f), bottom(0.0f, 0.03f, 0.08f, 0.0f);
    for (const auto& [p, c] : {std::pair{Vec3(-0.5f, 0.0f, 0.0f), top}, std::pair{Vec3(0.5f, 0.0f, 0.0f), top},
                               std::pair{Vec3(-0.5f, -1.0f, 0.0f), bottom}, std::pair{Vec3(0.5f, -1.0f, 0.0f), bottom}}) {
      Vertex v;
      v.position = p;
      v.normal = Vec3(0.0f, 0.0f, -1.0f);
      v.color = c;
      m->vertices.push_back(v);
    }
    // Vertices run top left, top right, bottom left, bottom right; the two triangles share the
    // diagonal from 1 to 2. The alpha fades from 0.3 to 0 between the top and bottom pairs.
    m->indices = {0, 1, 2, 2, 1, 3};
    m->RecalculateBounds();
    return m;
  }();
  static const MaterialPtr material = [] {
    auto mat = MakeMaterial(Vec4(1.0f, 1.0f, 1.0f, 0.99f), "TitleShade");
    mat->unlit = true;
    mat->doubleSided = true;
    return mat;
  }();
  // Just beyond the near plane, where the view is `height` units high; its top edge on the view's.
  const float distance = camera->nearClipPlane + 0.2f;
  // View height at a distance is 2 * distance * tan(half the field of view). With a near plane of
  // 0.3 and 50 degrees, that is 2 * 0.5 * 0.466, or about 0.47 units.
  const float height = 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
  GameObject* go = GameObject::Create("TitleShade", camera->transform());
  // The mesh hangs down from its own origin, so raising it by half the view height puts its top
  // edge on the view's top edge.
  go->transform()->SetLocalPosition(Vec3(0.0f, height * 0.5f, distance));
  go->transform()->SetLocalScale(Vec3(1.0f, height * kTitleShadeDepth, 1.0f));
  auto* r = go->AddComponent<MeshRenderer>(band, material);
  r->castShadows = false;
  r->receiveShadows = false;
  // As wide as the view at any screen shape: its width is the height times the aspect ratio.
  auto* fit = go->AddComponent<AutoScale>();
  fit->_axis = CURRENT_AXIS::X_AXIS;
  fit->multiplier = height;
  return go;
}

// Returns the component that handles the taps. The page may be null: the balloons are still
// placed, only without a label for the total.
TapToPop* PlaceMenuBalloons(GameObject* page) {
  // Where the menu's camera comes to rest: the balloons float in the band of its view between the
  // game's name and the mode tiles (x, y: the view's -1 … 1 at a 16:9 shape, well inside it at 4:3).
  struct Spec {
    Vec2 view;
    float distance;
    Vec4 colour;
    int level;  // 2: a gold one, worth double
    float speed;
  };
  static const Spec kBalloons[] = {{{-0.56f, 0.34f}, 15.0f, {0.86f, 0.16f, 0.16f, 1.0f}, 1, 1.1f},
                                   {{-0.2f, 0.5f}, 19.0f, {0.18f, 0.42f, 0.86f, 1.0f}, 1, 0.9f},
                                   {{0.26f, 0.42f}, 17.0f, {0.95f, 0.75f, 0.12f, 1.0f}, 2, 1.3f},
                                   {{0.6f, 0.3f}, 14.0f, {0.2f, 0.7f, 0.3f, 1.0f}, 1, 1.0f}};
  // The pose comes from the menu backdrop, which has to be built first. Without it the balloons
  // are set out from a fixed eye point looking straight along +Z.
  GameObject* poseGo = GameObject::Find("MenuCameraPose");
  const Transform* pose = poseGo ? poseGo->transform() : nullptr;
  const Vec3 eye = pose ? pose->position() : Vec3(0.0f, 10.0f, -34.0f);
  const Quat turn = pose ? pose->rotation() : QuatIdentity();
  // Not read from any camera, so it must be changed by hand together with the menu camera's field
  // of view.
  const float tanHalf = std::tan(25.0f * kDeg2Rad);  // the menu camera's 50 degrees
  GameObject* root = GameObject::Create("Balloons");
  int n = 0;
  for (const Spec& b : kBalloons) {
    // Turns view coordinates into a point in front of the eye. The first balloon, at -0.56, 0.34
    // and distance 15, lands about 6.96 left, 2.38 up and 15 ahead before the pose's turn is
    // applied. On a 4:3 screen the same point shows at -0.75 across, still inside the view.
    const Vec3 at = eye + turn * Vec3(b.view.x * b.distance * tanHalf * 16.0f / 9.0f, b.view.y * b.distance * tanHalf, b.distance);
    GameObject* balloon = Balloon(root->transform(), "Balloon_" + std::to_string(++n), at, b.colour);
    balloon->AddComponent<ballDestroy>()->level = b.level;
    auto* drift = balloon->AddComponent<pingPongMove>();
    drift->startPos = Vec3(0.0f);
    drift->endPos = Vec3(0.0f, 0.7f, 0.0f);
    drift->speed = b.speed;
  }
  auto* popper = root->AddComponent<TapToPop>();
  popper->popClip = PopClip();
  if (page) {
    Text* total = MenuLabel(page, "BalloonScore", UiPlace::At(UiAnchor::TopRight, {-(28.0f + 84.0f + 16.0f), -102.0f}, {230, 28}),
                            "", 20, MenuLook::kMuted, TextAlign::MiddleRight, false);
    // Must not catch pointer input, since it is only a readout. It starts hidden and empty, and
    // the popper receives it through its total field.
    total->raycastTarget = false;
    total->gameObject()->SetActive(false);
    popper->total = total;
  }
  return popper;
}

// Call it after the page's widgets are built, because the icons and the tagline are looked up by
// path at this moment. Without a tagged camera only the shade is left out.
void PlaceMainMenuEffects(GameObject* page) {
  if (GameObject* cam = GameObject::FindWithTag("MainCamera")) PlaceTitleShade(cam->GetComponent<Camera>());
  PlaceMenuBalloons(page);
  Pulse(Child(page, "BTN_PLAY/Icon"));
  PopAndRock(Child(page, "BTN_GIFT/Icon"), 0.35f);
  SlideFrom(Child(page, "Logo/Tagline"), eMOVE_MODE::Left, 900.0f, 0.3f);
}

void PlaceTrainSelectionEffects(GameObject* canvas) {
  Bob(Child(canvas, "BTN_LEFT_ARROW/Icon"), -8.0f, 0.0f);
  Bob(Child(canvas, "BTN_RIGHT_ARROW/Icon"), 8.0f, 0.0f);
  Pulse(Child(canvas, "BTN_PLAY/Icon"));
  PopAndRock(Child(canvas, "TEX_LOCK/LockIcon"), 0.0f);
  SlideFrom(Child(canvas, "BTN_BUY/TrainPrice"), eMOVE_MODE::Down, 80.0f, 0.05f);
  if (canvas) {
    Text* hint = MenuLabel(canvas, "BrowseHint", UiPlace::At(UiAnchor::Bottom, {0, 150}, {700, 36}),
                           "Use the arrows to see every train, drag to look around it", 24, MenuLook::kWhite, TextAlign::MiddleCenter,
                           false);
    hint->raycastTarget = false;
    auto* fade = hint->gameObject()->AddComponent<AutoDestruct>();
    fade->aliveTime = 5.0f;
    // The hint is switched off after its time and not destroyed, so its object stays in the
    // canvas.
    fade->OnlyDeactivate = true;
  }
}

// Darkens the corners of the view with a generated sprite fixed to the camera. The sprite is made
// once and shared; each call still creates a new object.
GameObject* PlaceMapVignette(Camera* camera) {
  if (!camera) return nullptr;
  static std::shared_ptr<Sprite> sprite = [] {
    constexpr int kSize = 128;
    auto texture = std::make_shared<Texture>();
    texture->name = "Vignette";
    texture->width = texture->height = kSize;
    // All bytes start at 0, which is transparent black; the loop writes only the alpha byte of
    // each pixel.
    texture->rgba.assign(static_cast<size_t>(kSize) * kSize * 4u, 0);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // The half pixel samples at pixel centres, so x = 0 gives -0.992 and x = 127 gives 0.992
        // and the picture is symmetric.
        const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float r = std::sqrt(u * u + v * v) / std::sqrt(2.0f);  // 0 centre, 1 corners
        // Clear up to half way to the corner, then rising with the square of t for a soft start.
        // At r = 0.75, t is 0.5 and the alpha is 0.25 * 0.55 * 255, cut to 35; the corner pixels
        // reach 135.
        const float t = std::clamp((r - 0.5f) / 0.5f, 0.0f, 1.0f);
        texture->rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4u + 3u] =
            static_cast<std::uint8_t>(t * t * 0.55f * 255.0f);
      }
    }
    auto s = std::make_shared<Sprite>();
    s->name = "Vignette";
    s->texture = texture;
    s->size = Vec2(kSize, kSize);
    return s;
  }();
  GameObject* go = GameObject::Create("MapVignette", camera->transform());
  // Slightly beyond the near plane, so that it is not clipped and still lies in front of the map.
  go->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, camera->nearClipPlane + 0.2f));
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  auto* fit = go->AddComponent<SpriteScaleController>();
  fit->_mCamera = camera;
  fit->stretchDirection = SpriteScaleController::StretchMode::Both;
  fit->ratio = 2.0f;  // the whole view
  return go;
}

}  // namespace rx
