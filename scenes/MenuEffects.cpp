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
#include "effects/SpriteScaleController.h"
#include "effects/pingPongMove.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/MenuWidgets.h"

namespace rx {

namespace {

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

}  // namespace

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
    const Vec4 top(0.0f, 0.02f, 0.05f, 0.5f), bottom(0.0f, 0.02f, 0.05f, 0.0f);
    for (const auto& [p, c] : {std::pair{Vec3(-0.5f, 0.0f, 0.0f), top}, std::pair{Vec3(0.5f, 0.0f, 0.0f), top},
                               std::pair{Vec3(-0.5f, -1.0f, 0.0f), bottom}, std::pair{Vec3(0.5f, -1.0f, 0.0f), bottom}}) {
      Vertex v;
      v.position = p;
      v.normal = Vec3(0.0f, 0.0f, -1.0f);
      v.color = c;
      m->vertices.push_back(v);
    }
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
  const float height = 2.0f * distance * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
  GameObject* go = GameObject::Create("TitleShade", camera->transform());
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

void PlaceMainMenuEffects(GameObject* page) {
  if (GameObject* cam = GameObject::FindWithTag("MainCamera")) PlaceTitleShade(cam->GetComponent<Camera>());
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
    fade->OnlyDeactivate = true;
  }
}

GameObject* PlaceMapVignette(Camera* camera) {
  if (!camera) return nullptr;
  static std::shared_ptr<Sprite> sprite = [] {
    constexpr int kSize = 128;
    auto texture = std::make_shared<Texture>();
    texture->name = "Vignette";
    texture->width = texture->height = kSize;
    texture->rgba.assign(static_cast<size_t>(kSize) * kSize * 4u, 0);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        const float v = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        const float r = std::sqrt(u * u + v * v) / std::sqrt(2.0f);  // 0 centre, 1 corners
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
