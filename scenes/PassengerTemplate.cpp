/*
 * Builds passenger figures from a table of looks. MakePassengerTemplate turns any number into a
 * valid index and returns a function; calling that runs BuildPassenger, which takes the look's
 * mesh and material from PartsFor and assembles the root and its Body child. PartsFor builds a
 * look's parts the first time they are asked for and keeps them in a static array, so later
 * figures of that look reuse them.
 */
#include "scenes/PassengerTemplate.h"

#include <array>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/PathMover.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/ui/Animator.h"
#include "train/CharacterAnimSelector.h"

namespace rx {

namespace {

// Walking pace on a path (units per second) and how fast a figure turns into a new heading (degrees
// per second): a person's stroll, not a car's.
constexpr float kWalkSpeed = 1.3f;
// At this rate a half turn takes half a second.
constexpr float kTurnSpeed = 360.0f;

// The one accessory a look may have; a new value also needs its case in BuildFigureMesh.
enum class Extra { None, Skirt, Backpack, Briefcase, Hat, Hood };

// One row of the table: a colour for each body part, and an accessory with its own colour, which
// is not used when `extra` is None.
struct Look {
  const char* name;
  Vec4 skin, hair, top, legs, shoes;
  Extra extra;
  Vec4 extraColor;
};

// Dividing by a float avoids integer division, which would turn all values below 255 into 0.
// Rgb(240, 200, 170) becomes about 0.94, 0.78, 0.67.
constexpr Vec4 Rgb(int r, int g, int b) { return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The position in this array is the look number callers pass, so reordering rows changes who
// appears where. Repeated colours are deliberate matches within a row: the legs of "RedDress" have
// the skin's colour and its skirt the top's, so they read as bare legs under one dress.
const std::array<Look, 6> kLooks{{
    {"Commuter", Rgb(240, 200, 170), Rgb(90, 60, 35), Rgb(60, 110, 190), Rgb(60, 60, 70), Rgb(30, 25, 20),
     Extra::None, Rgb(0, 0, 0)},
    {"RedDress", Rgb(170, 115, 80), Rgb(25, 20, 20), Rgb(200, 40, 50), Rgb(170, 115, 80), Rgb(60, 20, 25),
     Extra::Skirt, Rgb(200, 40, 50)},
    {"Backpacker", Rgb(225, 180, 150), Rgb(200, 160, 80), Rgb(70, 140, 70), Rgb(180, 160, 110), Rgb(90, 60, 40),
     Extra::Backpack, Rgb(230, 120, 30)},
    {"Suit", Rgb(120, 80, 55), Rgb(20, 20, 20), Rgb(35, 40, 60), Rgb(35, 40, 60), Rgb(15, 15, 15),
     Extra::Briefcase, Rgb(80, 50, 30)},
    {"Elderly", Rgb(235, 195, 175), Rgb(200, 200, 200), Rgb(190, 170, 130), Rgb(110, 100, 90), Rgb(60, 45, 35),
     Extra::Hat, Rgb(90, 70, 50)},
    {"Student", Rgb(200, 150, 110), Rgb(60, 35, 20), Rgb(240, 200, 40), Rgb(50, 80, 140), Rgb(240, 240, 240),
     Extra::Hood, Rgb(240, 200, 40)},
}};

// The scale applies to the part before the move, so `position` is the part's centre in figure
// units and is not scaled itself.
Mat4 At(const Vec3& position, const Vec3& scale = Vec3(1.0f)) {
  return glm::scale(glm::translate(Mat4(1.0f), position), scale);
}

// One mesh for the whole figure, each part in its own vertex colour, so a figure draws in one call.
MeshPtr BuildFigureMesh(const Look& look) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::string("Passenger_") + look.name;
  const MeshPtr box = Meshes::Box();
  const MeshPtr sphere = Meshes::Sphere(0.5f, 10, 8);
  const MeshPtr cylinder = Meshes::Cylinder(0.5f, 1.0f, 10);
  const MeshPtr cone = Meshes::Cone(0.5f, 1.0f, 12);

  // Legs and shoes.
  for (float x : {-0.1f, 0.1f}) {
    // For a one-unit box centred on its origin, the leg spans heights 0.06 to 0.88. It dips into
    // the shoe, which ends at 0.08, and into the torso, which starts at 0.87, so no gap shows at
    // either joint.
    mesh->Append(*box, At({x, 0.47f, 0.0f}, {0.15f, 0.82f, 0.19f}), look.legs);
    mesh->Append(*box, At({x, 0.04f, 0.04f}, {0.16f, 0.08f, 0.27f}), look.shoes);
  }
  // Torso, arms, hands.
  mesh->Append(*box, At({0.0f, 1.17f, 0.0f}, {0.42f, 0.6f, 0.24f}), look.top);
  for (float x : {-0.27f, 0.27f}) {
    mesh->Append(*box, At({x, 1.16f, 0.0f}, {0.11f, 0.56f, 0.13f}), look.top);
    mesh->Append(*box, At({x, 0.84f, 0.0f}, {0.09f, 0.09f, 0.1f}), look.skin);
  }
  // Neck, head, hair (a flattened cap over the back of the head).
  mesh->Append(*cylinder, At({0.0f, 1.5f, 0.0f}, {0.1f, 0.08f, 0.1f}), look.skin);
  mesh->Append(*sphere, At({0.0f, 1.62f, 0.0f}, {0.24f, 0.26f, 0.24f}), look.skin);
  // The hair is wider than the head but set back by 0.02: it reaches forward to z 0.11 and the
  // head to 0.12, which leaves the face showing.
  mesh->Append(*sphere, At({0.0f, 1.67f, -0.02f}, {0.26f, 0.2f, 0.26f}), look.hair);

  switch (look.extra) {
    case Extra::Skirt:
      mesh->Append(*cone, At({0.0f, 0.72f, 0.0f}, {0.5f, 0.5f, 0.4f}), look.extraColor);
      break;
    case Extra::Backpack:
      mesh->Append(*box, At({0.0f, 1.2f, -0.2f}, {0.34f, 0.44f, 0.16f}), look.extraColor);
      break;
    case Extra::Briefcase:
      mesh->Append(*box, At({0.3f, 0.72f, 0.0f}, {0.08f, 0.26f, 0.34f}), look.extraColor);
      break;
    case Extra::Hat:
      mesh->Append(*cylinder, At({0.0f, 1.76f, 0.0f}, {0.34f, 0.02f, 0.34f}), look.extraColor);
      mesh->Append(*cylinder, At({0.0f, 1.82f, 0.0f}, {0.22f, 0.12f, 0.22f}), look.extraColor);
      break;
    case Extra::Hood:
      mesh->Append(*sphere, At({0.0f, 1.6f, -0.07f}, {0.3f, 0.3f, 0.26f}), look.extraColor);
      break;
    case Extra::None:
      break;
  }
  // Bounds are taken once all parts are in, so they cover the accessory as well.
  mesh->RecalculateBounds();
  return mesh;
}

struct LookParts {
  MeshPtr mesh;
  MaterialPtr material;
};

// Made on first use and shared by every figure of the look.
const LookParts& PartsFor(int look) {
  // A null mesh marks a look not built yet. The index is used unchecked, so it must already lie
  // within the table; MakePassengerTemplate sees to that.
  static std::array<LookParts, kLooks.size()> parts;
  LookParts& p = parts[static_cast<size_t>(look)];
  if (!p.mesh) {
    p.mesh = BuildFigureMesh(kLooks[static_cast<size_t>(look)]);
    // The base colour is white because the look's colours are in the mesh's vertices.
    p.material = MakeMaterial(Vec4(1.0f), std::string("Passenger_") + kLooks[static_cast<size_t>(look)].name);
    p.material->smoothness = 0.1f;
  }
  return p;
}

GameObject* BuildPassenger(int look) {
  const LookParts& parts = PartsFor(look);
  GameObject* root = GameObject::Create("Passenger");
  auto* mover = root->AddComponent<PathMover>();
  mover->speed = kWalkSpeed;
  mover->turnSpeed = kTurnSpeed;
  mover->playOnStart = false;
  root->AddComponent<CharacterAnimSelector>();

  GameObject* body = GameObject::Create("Body", root->transform());
  auto* animator = body->AddComponent<Animator>();
  animator->states = Animator::Character();
  body->AddComponent<MeshRenderer>(parts.mesh, parts.material);
  return root;
}

}  // namespace

int PassengerLookCount() { return static_cast<int>(kLooks.size()); }

Template MakePassengerTemplate(int look) {
  const int count = PassengerLookCount();
  // The remainder in C++ keeps the sign of the dividend, so one step is not enough. With 6 looks,
  // -1 gives -1, then 5 after adding 6, and stays 5; 7 gives 1, then 7, and the second remainder
  // brings it back to 1.
  const int wrapped = ((look % count) + count) % count;
  // Only the number is captured, so making a template builds no mesh; that waits for the first
  // figure.
  return [wrapped] { return BuildPassenger(wrapped); };
}

}  // namespace rx
