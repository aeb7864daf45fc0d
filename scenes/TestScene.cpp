/*
 * Builds a demonstration yard in one pass, with almost everything placed by fixed numbers.
 * BuildTestScene first sets the sky and fog, then adds camera, sun, ground, track, locomotive,
 * loose shapes, lamp and sprites, and ends with the canvas. Solid objects go through Shape, which
 * gives each one its own renderer and material. The heights depend on one another: ballast,
 * sleepers, rails and wheels are stacked by their dimensions, so changing one part means moving
 * those above it.
 */
#include "scenes/TestScene.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Icons.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiBuild.h"

namespace rx {
namespace {

// Turns its object about the world's up axis, so that a running scene visibly moves.
class Turntable final : public Behaviour {
 public:
  // At 20 degrees a second a full turn takes 18 s.
  float degreesPerSecond = 20.0f;
  // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 1/60 s
  // turns the object by a third of a degree.
  void Update() override { transform()->Rotate(Vec3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f), Space::World); }
};

// `position` is relative to `parent`, or to the world when there is none. The material is made
// anew for each call, so a caller may change it afterwards without recolouring other shapes.
GameObject* Shape(const char* name, MeshPtr mesh, const Vec4& color, const Vec3& position, float smoothness = 0.2f,
                  Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  auto material = MakeMaterial(color, std::string(name) + "Material");
  material->smoothness = smoothness;
  go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  return go;
}

// A short straight track along +Z at x: ballast, sleepers (one merged mesh) and two rails.
void BuildTrack(float x) {
  GameObject* track = GameObject::Create("Track");
  // The parts are 120 long and centred on this object, so the track runs from z = -40, behind the
  // camera, to z = 80.
  track->transform()->SetPosition(Vec3(x, 0.0f, 20.0f));
  Shape("Ballast", Meshes::Box(Vec3(3.4f, 0.25f, 120.0f)), Vec4(0.47f, 0.44f, 0.40f, 1), Vec3(0, 0.125f, 0), 0.05f,
        track->transform());
  auto sleepers = std::make_shared<Mesh>();
  MeshPtr sleeper = Meshes::Box(Vec3(2.6f, 0.12f, 0.26f));
  // The sleepers' centres lie 0.06, half their thickness, above the ballast's top at 0.25. The
  // loop places 172 of them, the last at z = 59.7, and merging them leaves one object to draw
  // instead of 172.
  for (float z = -60.0f; z <= 60.0f; z += 0.7f) sleepers->Append(*sleeper, glm::translate(Mat4(1.0f), Vec3(0, 0.31f, z)));
  sleepers->name = "Sleepers";
  sleepers->version = 1;
  Shape("Sleepers", sleepers, Vec4(0.36f, 0.26f, 0.18f, 1), Vec3(0.0f), 0.05f, track->transform());
  for (float side : {-0.72f, 0.72f}) {
    // The rails stand on the sleepers' top at 0.37 and end at 0.52, the height at which
    // BuildTestScene sets the locomotive down.
    Shape("Rail", Meshes::Box(Vec3(0.09f, 0.15f, 120.0f)), Vec4(0.62f, 0.62f, 0.66f, 1), Vec3(side, 0.445f, 0), 0.85f,
          track->transform());
  }
}

// A little diesel shunter: an extruded side profile with a cab, wheels, a chimney with smoke and a
// head lamp shining towards the camera. Its length runs along world Z, nose first towards -Z.
void BuildLocomotive(const Vec3& at) {
  GameObject* loco = GameObject::Create("Locomotive");
  loco->transform()->SetPosition(at);
  loco->transform()->SetEulerAngles(Vec3(0.0f, -90.0f, 0.0f));  // local +X (the profile's length) along world +Z
  Transform* root = loco->transform();
  // The outline in local x and y, starting at the lower front corner: the cab fills x = 1.2 to
  // 3.0, its roof slab overhangs by 0.1 at both ends, and the bonnet runs forward at 2.0 before
  // sloping down to the nose.
  const std::vector<Vec2> profile{{-3.0f, 0.5f}, {3.0f, 0.5f},  {3.0f, 2.75f}, {3.1f, 2.85f}, {3.1f, 2.95f}, {1.1f, 2.95f},
                                  {1.1f, 2.85f}, {1.2f, 2.75f}, {1.2f, 2.0f},  {-2.7f, 2.0f}, {-3.0f, 1.7f}};
  Shape("Body", Meshes::Extrude(profile, 2.4f), Vec4(0.86f, 0.33f, 0.12f, 1), Vec3(0.0f), 0.45f, root);
  // Slightly longer and wider than the 6.0 by 2.4 body, so that its faces do not coincide with the
  // body's and flicker. The window block below is wider than the body for the same reason.
  Shape("Stripe", Meshes::Box(Vec3(6.04f, 0.18f, 2.44f)), Vec4(0.95f, 0.85f, 0.25f, 1), Vec3(0, 1.05f, 0), 0.3f, root);
  Shape("Window", Meshes::Box(Vec3(1.3f, 0.5f, 2.46f)), Vec4(0.15f, 0.22f, 0.30f, 1), Vec3(2.1f, 2.35f, 0), 0.9f, root);
  for (float x : {-2.1f, -0.8f, 0.8f, 2.1f}) {
    for (float z : {-1.27f, 1.27f}) {
      // Radius and centre height are both 0.45, which puts the lowest point of the wheel at local
      // height 0, on the rail.
      GameObject* wheel = Shape("Wheel", Meshes::Cylinder(0.45f, 0.14f, 28), Vec4(0.16f, 0.16f, 0.17f, 1),
                                Vec3(x, 0.45f, z), 0.5f, root);
      wheel->transform()->SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // axle across the track
    }
  }
  Shape("Chimney", Meshes::Cylinder(0.2f, 0.7f, 20), Vec4(0.12f, 0.12f, 0.12f, 1), Vec3(-2.1f, 2.3f, 0), 0.3f, root);

  GameObject* smoke = GameObject::Create("Smoke", root);
  // Just above the chimney's mouth: the chimney is 0.7 tall around 2.3 and so ends at 2.65.
  smoke->transform()->SetLocalPosition(Vec3(-2.1f, 2.7f, 0.0f));
  auto* particles = smoke->AddComponent<ParticleSystem>();
  particles->ApplyPreset(ParticleKind::Smoke);
  // Set after the preset, which could otherwise replace it with its own size.
  particles->startSize = 0.35f;

  GameObject* lamp = Shape("HeadLamp", Meshes::Cylinder(0.22f, 0.08f, 20), Vec4(1, 1, 0.9f, 1), Vec3(-3.02f, 1.45f, 0),
                           0.9f, root);
  // Turns the cylinder's axis from upright to lengthwise, so that the flat disc faces forward and
  // stands 0.06 out of the nose.
  lamp->transform()->SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  lamp->GetComponent<MeshRenderer>()->material->emission = Vec3(0.9f, 0.85f, 0.6f);
  GameObject* beam = GameObject::Create("HeadLight", root);
  // In front of the lamp's face at -3.06, so the light starts outside the lamp and the body.
  beam->transform()->SetLocalPosition(Vec3(-3.2f, 1.45f, 0.0f));
  beam->transform()->SetLocalEulerAngles(Vec3(8.0f, -90.0f, 0.0f));  // along local -X, a little down
  auto* spot = beam->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->color = Vec4(1.0f, 0.93f, 0.75f, 1.0f);
  spot->intensity = 1.6f;
  // The beam starts 1.97 above the ground and drops by 8 degrees, so its centre meets the ground
  // after about 14 units, where the range ends.
  spot->range = 14.0f;
  spot->spotAngle = 50.0f;
}

void BuildUi() {
  Canvas* canvas = MakeCanvas("TestCanvas", 0);
  MakePanel(canvas, "InfoPanel", UiPlace::At(UiAnchor::TopLeft, {24, -24}, {500, 150}), Vec4(0.06f, 0.08f, 0.12f, 0.78f),
            18.0f);
  // The panel is fetched by name and used at once, so this name must match the one given to
  // MakePanel above.
  Transform* panel = GameObject::Find("InfoPanel")->transform();
  Text* title = MakeText(panel, "Title", UiPlace::At(UiAnchor::TopLeft, {24, -16}, {452, 52}), "Rail Express", 40,
                         Vec4(1.0f), TextAlign::MiddleLeft);
  title->bold = true;
  MakeText(panel, "Subtitle", UiPlace::At(UiAnchor::TopLeft, {24, -70}, {452, 64}),
           "Test scene: lit meshes, sun shadows, fog, sprites, smoke and text.", 22, Vec4(0.82f, 0.87f, 0.94f, 1.0f),
           TextAlign::UpperLeft);

  // Round controls in the bottom-right corner, as the driving screen has them.
  const char* icons[] = {"horn", "brake", "pause"};
  for (int i = 0; i < 3; ++i) {
    // Counts leftwards from the corner: the offsets are -300, -170 and -40, a step of 130 being
    // the 110 button plus a gap of 20.
    const Vec2 at(-40.0f - 130.0f * static_cast<float>(2 - i), 40.0f);
    Image* back = MakeImage(canvas, std::string("Button_") + icons[i], UiPlace::At(UiAnchor::BottomRight, at, {110, 110}),
                            Icons::Get("circle"), Vec4(0.06f, 0.08f, 0.12f, 0.72f));
    // Parented to the disc, so the icon stays centred on it wherever the button goes. Only the
    // brake is tinted red.
    MakeImage(back, std::string("Icon_") + icons[i], UiPlace::Centered({70, 70}), Icons::Get(icons[i]),
              i == 1 ? Vec4(1.0f, 0.45f, 0.35f, 1.0f) : Vec4(1.0f));
  }
}

}  // namespace

void BuildTestScene(Scene& scene) {
  RenderSettings& look = RenderSettings::Current();
  look.skybox->zenithColor = Vec4(0.20f, 0.45f, 0.82f, 1.0f);
  look.skybox->horizonColor = Vec4(0.74f, 0.85f, 0.95f, 1.0f);
  // Taken from the horizon colour after that is set, so that distant ground fades into the sky
  // without a visible edge.
  look.fogColor = look.skybox->horizonColor;
  look.fogStartDistance = 40.0f;
  // The fog ends well before the ground does, 600 from the centre, which hides the plane's border.
  look.fogEndDistance = 420.0f;

  GameObject* cam = scene.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vec3(1.2f, 3.4f, -10.5f));
  // LookAt aims from the current position, so the position has to be set first. Both points share
  // x = 1.2, which leaves a view straight along +Z, about 8 degrees down.
  cam->transform()->LookAt(Vec3(1.2f, 1.3f, 4.0f));
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 900.0f;

  GameObject* sun = scene.Create("Sun");
  sun->transform()->SetEulerAngles(Vec3(48.0f, 35.0f, 0.0f));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = Vec4(1.0f, 0.96f, 0.88f, 1.0f);
  light->intensity = 1.0f;
  light->shadows = LightShadows::Soft;

  // Nothing lies beneath the ground that could receive its shadow.
  Shape("Ground", Meshes::Plane(Vec2(1200.0f, 1200.0f)), Vec4(0.38f, 0.56f, 0.29f, 1), Vec3(0.0f), 0.05f)
      ->GetComponent<MeshRenderer>()
      ->castShadows = false;
  BuildTrack(4.6f);
  BuildLocomotive(Vec3(4.6f, 0.52f, 7.0f));

  // Each loose shape is centred at half its own height, here 0.75 for a box of 1.5, so that it
  // rests on the ground.
  Shape("Box", Meshes::Box(Vec3(1.5f)), Vec4(0.85f, 0.18f, 0.20f, 1), Vec3(-2.6f, 0.75f, 3.2f), 0.3f)
      ->AddComponent<Turntable>();
  Shape("Cylinder", Meshes::Cylinder(0.6f, 1.8f, 32), Vec4(0.20f, 0.42f, 0.85f, 1), Vec3(-0.6f, 0.9f, 5.8f), 0.5f);
  Shape("Cone", Meshes::Cone(0.75f, 1.6f, 32), Vec4(0.97f, 0.78f, 0.18f, 1), Vec3(1.6f, 0.8f, 2.6f), 0.3f);
  Shape("Sphere", Meshes::Sphere(0.7f, 32, 20), Vec4(0.92f, 0.92f, 0.95f, 1), Vec3(-0.3f, 0.7f, 1.2f), 0.8f);
  Shape("Capsule", Meshes::Capsule(0.45f, 2.0f, 28, 8), Vec4(0.58f, 0.30f, 0.78f, 1), Vec3(-3.6f, 1.0f, 7.5f), 0.4f);

  GameObject* lamp = scene.Create("Lamp");
  lamp->transform()->SetPosition(Vec3(0.7f, 1.4f, 0.4f));
  auto* point = lamp->AddComponent<Light>();
  point->type = LightType::Point;
  point->color = Vec4(1.0f, 0.55f, 0.2f, 1.0f);
  point->intensity = 0.9f;
  // Enough to tint the sphere, about 1.5 away, and the cone, about 2.5 away, while the box stays
  // out of reach.
  point->range = 3.0f;

  GameObject* star = scene.Create("Star");
  star->transform()->SetPosition(Vec3(-1.4f, 3.3f, 4.5f));
  auto* starSprite = star->AddComponent<SpriteRenderer>();
  starSprite->sprite = Icons::Get("star");
  starSprite->color = Vec4(1.0f, 0.82f, 0.2f, 1.0f);
  starSprite->billboard = true;
  star->AddComponent<Turntable>();
  GameObject* coin = scene.Create("Coin");
  coin->transform()->SetPosition(Vec3(0.9f, 2.6f, 3.8f));
  coin->transform()->SetLocalScale(Vec3(0.6f));
  auto* coinSprite = coin->AddComponent<SpriteRenderer>();
  coinSprite->sprite = Icons::Get("coin");
  coinSprite->color = Vec4(1.0f, 0.75f, 0.15f, 1.0f);

  BuildUi();
}

}  // namespace rx
