#include "scenes/TrainTemplates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "camera/CameraAnchors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Meshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/LevelMeshes.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"

namespace rx {

namespace {

// ---- Body dimensions (units; origin of a car at rail-top level in the middle of its length) ----
constexpr float kWidth = 2.9f;
constexpr float kFloor = 1.1f;     // underside of the body
constexpr float kBodyTop = 3.95f;  // eaves
constexpr float kRoofRise = 0.42f;
constexpr float kBogieInset = 3.0f;  // wheel body from the car's end
constexpr float kDoorHalf = 0.72f;   // a door opening is two leaves of this width
constexpr float kDoorHeight = 2.25f;

const Vec4 kUnderframe{0.16f, 0.16f, 0.17f, 1.0f};
const Vec4 kBogie{0.22f, 0.21f, 0.2f, 1.0f};
const Vec4 kSteel{0.55f, 0.56f, 0.58f, 1.0f};
const Vec4 kDark{0.08f, 0.08f, 0.09f, 1.0f};

// ---- Meshes -----------------------------------------------------------------------------------------

// A roof arc across the car's width, `length` long, resting on the eaves; it overhangs the sides by
// 2 cm so that its edge never lies in the plane of the body's sides.
void Roof(MeshBuilder& b, float length, float z, const Vec4& color, float width = kWidth + 0.04f) {
  std::vector<Vec2> outline;
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    float a = kPi * static_cast<float>(i) / static_cast<float>(steps);
    outline.emplace_back(std::cos(a) * width * 0.5f, std::sin(a) * kRoofRise);
  }
  MeshPtr roof = Meshes::Extrude(outline, length);
  b.Add(*roof, TRS(Vec3(0.0f, kBodyTop - 0.01f, z)), color);
}

// A row of windows along one side (`side` -1 left, +1 right) between z0 and z1 (z0 < z1).
// Each pane sits in a frame a little larger than it (`frame`; none when its alpha is 0), which stands
// less far out than the glass so that the two never share a face.
void WindowRow(MeshBuilder& b, float side, float z0, float z1, float y, float height, const Vec4& color,
               float pane = 1.25f, float pillar = 0.32f, const Vec4& frame = Vec4(0.0f)) {
  float span = z1 - z0;
  int count = std::max(1, static_cast<int>((span + pillar) / (pane + pillar)));
  float used = static_cast<float>(count) * pane + static_cast<float>(count - 1) * pillar;
  float z = z0 + (span - used) * 0.5f + pane * 0.5f;
  for (int i = 0; i < count; ++i) {
    b.Box(Vec3(side * (kWidth * 0.5f + 0.015f), y, z), Vec3(0.04f, height, pane), color);
    if (frame.a > 0.0f) b.Box(Vec3(side * (kWidth * 0.5f + 0.012f), y, z), Vec3(0.024f, height + 0.12f, pane + 0.12f), frame);
    z += pane + pillar;
  }
}

// The closed end of a coach at `zEnd` (facing `dir`): an end frame and a bellows gangway reaching
// half way across the gap to the next car, so that between two cars nothing shows through.
void Gangway(MeshBuilder& b, float zEnd, float dir) {
  const float reach = kCarGap * 0.5f + 0.02f;
  b.Box(Vec3(0.0f, 2.45f, zEnd + dir * 0.03f), Vec3(1.7f, 2.7f, 0.06f), kUnderframe);
  b.Box(Vec3(0.0f, 2.4f, zEnd + dir * reach * 0.5f), Vec3(1.3f, 2.4f, reach), kDark);
  for (float t : {0.3f, 0.65f}) {
    b.Box(Vec3(0.0f, 2.4f, zEnd + dir * reach * t), Vec3(1.4f, 2.5f, 0.07f), Shade(kDark, 2.2f));
  }
  b.Box(Vec3(0.0f, 2.4f, zEnd + dir * (reach - 0.04f)), Vec3(1.5f, 2.6f, 0.08f), kUnderframe);
}

void Livery(MeshBuilder& b, const std::string& livery, float length, float z, const Vec4& trim, float top = kBodyTop) {
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (kWidth * 0.5f + 0.008f);
    if (livery == "stripe") {
      b.Box(Vec3(x, 2.08f, z), Vec3(0.03f, 0.16f, length - 0.1f), trim);
      b.Box(Vec3(x, 1.3f, z), Vec3(0.03f, 0.1f, length - 0.1f), trim);
    } else if (livery == "band") {
      b.Box(Vec3(x, 2.75f, z), Vec3(0.03f, 1.25f, length - 0.1f), trim);
    } else if (livery == "twoTone") {
      b.Box(Vec3(x, (kFloor + 2.0f) * 0.5f, z), Vec3(0.03f, 2.0f - kFloor, length - 0.1f), trim);
      b.Box(Vec3(x, top - 0.12f, z), Vec3(0.03f, 0.1f, length - 0.1f), trim);
    }
  }
}

// A bogie: the bolster, the side frames with an axle box over each wheel set (at ±0.95) and a spring
// between them.
void Bogie(MeshBuilder& b, float z) {
  b.Box(Vec3(0.0f, 0.62f, z), Vec3(2.3f, 0.42f, 3.0f), kBogie);
  for (float side : {-1.0f, 1.0f}) {
    b.Box(Vec3(side * 1.05f, 0.5f, z), Vec3(0.12f, 0.35f, 2.6f), kDark);
    for (float dz : {-0.95f, 0.95f}) b.Box(Vec3(side * 1.1f, 0.46f, z + dz), Vec3(0.16f, 0.3f, 0.34f), kSteel);
    b.Add(UnitCylinder(), TRS(Vec3(side * 1.1f, 0.75f, z), QuatIdentity(), Vec3(0.22f, 0.3f, 0.22f)), Shade(kSteel, 0.8f));
  }
}

void Buffers(MeshBuilder& b, float zEnd, float dir) {
  for (float side : {-0.85f, 0.85f}) {
    b.Add(UnitCylinder(), TRS(Vec3(side, 1.15f, zEnd + dir * 0.2f), AngleAxis(90.0f, Vectors::right), Vec3(0.3f, 0.4f, 0.3f)),
          kSteel);
  }
  b.Box(Vec3(0.0f, 1.0f, zEnd), Vec3(kWidth - 0.2f, 0.4f, 0.15f), kDark);
}

// The meshes of one coach: its body (merged) and everything that moves on its own is built apart.
MeshPtr CoachBodyMesh(const TrainTemplateDef& t, float length) {
  const TrainDef& d = t.train;
  MeshBuilder b;
  const float bodyH = kBodyTop - kFloor;
  b.Box(Vec3(0.0f, (kFloor + kBodyTop) * 0.5f, 0.0f), Vec3(kWidth, bodyH, length), d.coachColor);
  b.Box(Vec3(0.0f, kFloor - 0.18f, 0.0f), Vec3(kWidth - 0.5f, 0.36f, length - 1.4f), kUnderframe);
  Roof(b, length, 0.0f, d.roofColor);
  Livery(b, t.livery, length, 0.0f, d.coachTrimColor);
  const float half = length * 0.5f;
  const Vec4 frame = Shade(d.roofColor, 0.8f);
  for (float side : {-1.0f, 1.0f}) {
    WindowRow(b, side, -half + 1.3f, -kDoorHalf * 2.0f - 0.5f, 2.85f, 0.9f, d.windowColor, 1.25f, 0.32f, frame);
    WindowRow(b, side, kDoorHalf * 2.0f + 0.5f, half - 1.3f, 2.85f, 0.9f, d.windowColor, 1.25f, 0.32f, frame);
    // The dark doorway the leaves uncover: a thin panel inside the leaves' inner face, shorter and
    // narrower than the opening's frame, so that no face of it lies in a leaf's plane.
    b.Box(Vec3(side * (kWidth * 0.5f + 0.006f), kFloor + kDoorHeight * 0.5f + 0.05f, 0.0f),
          Vec3(0.012f, kDoorHeight - 0.02f, kDoorHalf * 2.0f - 0.02f), Shade(d.windowColor, 0.6f));
    // The door opening's frame and the panel lines by the car's ends.
    b.Box(Vec3(side * (kWidth * 0.5f + 0.0035f), kFloor + kDoorHeight * 0.5f + 0.05f, 0.0f),
          Vec3(0.007f, kDoorHeight + 0.14f, kDoorHalf * 2.0f + 0.14f), Shade(d.coachColor, 0.55f));
    for (float z : {-half + 1.0f, half - 1.0f}) {
      b.Box(Vec3(side * (kWidth * 0.5f + 0.004f), (kFloor + kBodyTop) * 0.5f, z), Vec3(0.008f, kBodyTop - kFloor - 0.1f, 0.04f),
            Shade(d.coachColor, 0.7f));
    }
  }
  // Roof vents along the middle.
  for (float z = -half + 2.5f; z < half - 2.0f; z += 3.4f) {
    b.Box(Vec3(0.0f, kBodyTop + kRoofRise + 0.06f, z), Vec3(0.6f, 0.16f, 0.8f), Shade(d.roofColor, 1.25f));
  }
  // Gangways and ends.
  for (float dir : {-1.0f, 1.0f}) {
    Gangway(b, dir * half, dir);
    Buffers(b, dir * half, dir);
  }
  Bogie(b, half - kBogieInset);
  Bogie(b, -half + kBogieInset);
  return b.Build("CoachBody");
}

MeshPtr DoorLeafMesh(const TrainTemplateDef& t) {
  MeshBuilder b;
  b.Box(Vec3(0.0f), Vec3(0.05f, kDoorHeight, kDoorHalf), Shade(t.train.coachColor, 0.88f));
  b.Box(Vec3(0.0f, 0.45f, 0.0f), Vec3(0.07f, 0.75f, kDoorHalf * 0.6f), t.train.windowColor);
  return b.Build("DoorLeaf");
}

MeshPtr WheelSetMesh(float radius) {
  MeshBuilder b;
  for (float side : {-0.75f, 0.75f}) {
    b.Add(UnitWheel(), TRS(Vec3(side, 0.0f, 0.0f), QuatIdentity(), Vec3(0.12f, radius * 2.0f, radius * 2.0f)), kDark);
    b.Add(UnitWheel(), TRS(Vec3(side * 0.94f, 0.0f, 0.0f), QuatIdentity(), Vec3(0.04f, radius * 1.1f, radius * 1.1f)),
          kSteel);
  }
  b.Add(UnitWheel(), TRS(Vec3(0.0f), QuatIdentity(), Vec3(1.5f, 0.14f, 0.14f)), kSteel);
  // Spokes so the spin shows.
  b.Box(Vec3(-0.83f, 0.0f, 0.0f), Vec3(0.03f, radius * 1.7f, 0.08f), kSteel);
  b.Box(Vec3(0.83f, 0.0f, 0.0f), Vec3(0.03f, radius * 1.7f, 0.08f), kSteel);
  return b.Build("WheelSet");
}

MeshPtr BigWheelMesh(float radius) {
  MeshBuilder b;
  b.Add(UnitWheel(), TRS(Vec3(0.0f), QuatIdentity(), Vec3(0.16f, radius * 2.0f, radius * 2.0f)), Vec4(0.55f, 0.1f, 0.08f, 1.0f));
  b.Add(UnitWheel(), TRS(Vec3(0.0f), QuatIdentity(), Vec3(0.2f, radius * 0.5f, radius * 0.5f)), kSteel);
  for (int k = 0; k < 4; ++k) {
    b.Box(Vec3(0.0f), Vec3(0.06f, radius * 1.8f, 0.09f), kSteel, AngleAxis(45.0f * static_cast<float>(k), Vectors::right));
  }
  return b.Build("DriverWheel");
}

void DieselBody(MeshBuilder& b, const TrainTemplateDef& t, float length) {
  const TrainDef& d = t.train;
  const float half = length * 0.5f;
  const float cab0 = half - 4.6f;
  // Walkway frame, then the long hood and the cab at the front.
  b.Box(Vec3(0.0f, kFloor + 0.12f, 0.0f), Vec3(kWidth + 0.1f, 0.24f, length), kUnderframe);
  b.Box(Vec3(0.0f, (kFloor + 3.55f) * 0.5f + 0.12f, (-half + 0.4f + cab0) * 0.5f),
        Vec3(kWidth - 0.55f, 3.55f - kFloor - 0.12f, cab0 + half - 0.4f), d.bodyColor);
  b.Box(Vec3(0.0f, (kFloor + kBodyTop) * 0.5f + 0.12f, (cab0 + half - 1.0f) * 0.5f),
        Vec3(kWidth, kBodyTop - kFloor - 0.12f, half - 1.0f - cab0), d.bodyColor);
  Roof(b, half - 1.0f - cab0, (cab0 + half - 1.0f) * 0.5f + 0.0f, d.roofColor);
  // Short nose in front of the cab.
  b.Box(Vec3(0.0f, 2.0f, half - 0.5f), Vec3(kWidth - 0.3f, 1.8f, 1.0f), d.bodyColor);
  b.Box(Vec3(0.0f, 2.95f, half - 0.9f), Vec3(kWidth - 0.3f, 0.12f, 0.25f), d.trimColor);
  // Windscreens and cab side windows.
  b.Box(Vec3(0.0f, 3.3f, half - 1.0f + 0.02f), Vec3(kWidth - 0.6f, 0.8f, 0.05f), d.windowColor);
  for (float side : {-1.0f, 1.0f}) {
    b.Box(Vec3(side * (kWidth * 0.5f + 0.015f), 3.25f, cab0 + 1.6f), Vec3(0.04f, 0.8f, 1.5f), d.windowColor);
    // Hood grilles and doors.
    for (int g = 0; g < 4; ++g) {
      float z = -half + 2.0f + static_cast<float>(g) * 2.3f;
      b.Box(Vec3(side * (kWidth * 0.5f - 0.26f), 2.7f, z), Vec3(0.03f, 0.9f, 1.4f), Shade(d.bodyColor, 0.7f));
    }
    // Handrails along the walkway.
    b.Box(Vec3(side * (kWidth * 0.5f + 0.02f), 2.3f, (-half + cab0) * 0.5f), Vec3(0.04f, 0.04f, cab0 + half - 0.6f), kSteel);
  }
  Livery(b, t.livery, length - 0.2f, 0.0f, d.trimColor);
  // Exhaust stacks and the fuel tank.
  b.Box(Vec3(0.0f, 3.62f, -1.0f), Vec3(0.5f, 0.25f, 0.7f), kDark);
  // On the hood's roof: the radiator fans at the back, each in its grille ring; on the cab roof the
  // horns and an aerial, what the chase view looks down on.
  for (float z : {-half + 1.6f, -half + 3.3f}) {
    b.Add(UnitCylinder(), TRS(Vec3(0.0f, 3.63f, z), QuatIdentity(), Vec3(1.35f, 0.05f, 1.35f)), Shade(d.bodyColor, 0.6f));
    b.Add(UnitCylinder(), TRS(Vec3(0.0f, 3.65f, z), QuatIdentity(), Vec3(1.1f, 0.05f, 1.1f)), kDark);
    b.Box(Vec3(0.0f, 3.68f, z), Vec3(1.05f, 0.03f, 0.06f), kSteel);
    b.Box(Vec3(0.0f, 3.68f, z), Vec3(0.06f, 0.03f, 1.05f), kSteel);
  }
  const float cabRoof = kBodyTop + kRoofRise - 0.03f;  // the ridge of the cab's roof
  for (float side : {-0.25f, 0.25f}) {
    b.Add(UnitCylinder(), TRS(Vec3(side, cabRoof + 0.02f, cab0 + 1.2f), AngleAxis(90.0f, Vectors::right), Vec3(0.14f, 0.5f, 0.14f)),
          kSteel);
  }
  b.Box(Vec3(0.7f, cabRoof + 0.2f, cab0 + 2.4f), Vec3(0.04f, 0.5f, 0.04f), kDark);
  b.Add(UnitCylinder(), TRS(Vec3(0.0f, 0.8f, -0.5f), AngleAxis(90.0f, Vectors::right), Vec3(1.6f, 4.2f, 0.9f)), kUnderframe);
  // A painted warning chevron on the nose.
  b.Box(Vec3(0.0f, 1.45f, half + 0.01f), Vec3(kWidth - 0.4f, 0.35f, 0.04f), d.trimColor);
}

void ElectricBody(MeshBuilder& b, const TrainTemplateDef& t, float length) {
  const TrainDef& d = t.train;
  const float half = length * 0.5f;
  b.Box(Vec3(0.0f, (kFloor + kBodyTop) * 0.5f, 0.0f), Vec3(kWidth, kBodyTop - kFloor, length - 1.2f), d.bodyColor);
  Roof(b, length - 1.2f, 0.0f, d.roofColor);
  b.Box(Vec3(0.0f, kFloor - 0.15f, 0.0f), Vec3(kWidth - 0.4f, 0.3f, length - 2.0f), kUnderframe);
  for (float dir : {-1.0f, 1.0f}) {
    // Sloping cab ends: a lower nose block and a leaning windscreen.
    b.Box(Vec3(0.0f, 2.0f, dir * (half - 0.35f)), Vec3(kWidth - 0.1f, 1.8f, 0.7f), d.bodyColor);
    Quat lean = AngleAxis(dir * -18.0f, Vectors::right);
    b.Box(Vec3(0.0f, 3.35f, dir * (half - 0.55f)), Vec3(kWidth - 0.25f, 1.2f, 0.08f), d.windowColor, lean);
    b.Box(Vec3(0.0f, 1.5f, dir * (half + 0.005f)), Vec3(kWidth - 0.4f, 0.3f, 0.04f), d.trimColor);
    Buffers(b, dir * half, dir);
  }
  for (float side : {-1.0f, 1.0f}) {
    // Cab side windows at both ends, louvres between.
    for (float dir : {-1.0f, 1.0f}) {
      b.Box(Vec3(side * (kWidth * 0.5f + 0.015f), 3.15f, dir * (half - 2.0f)), Vec3(0.04f, 0.85f, 1.2f), d.windowColor);
    }
    for (int g = 0; g < 5; ++g) {
      float z = -half + 3.6f + static_cast<float>(g) * (length - 7.2f) / 4.0f;
      b.Box(Vec3(side * (kWidth * 0.5f + 0.012f), 3.0f, z), Vec3(0.03f, 0.9f, 1.0f), Shade(d.bodyColor, 0.65f));
    }
  }
  Livery(b, t.livery, length - 1.3f, 0.0f, d.trimColor);
  // Pantograph: a base, two arms in a diamond and the head.
  const float roofY = kBodyTop + kRoofRise;
  b.Box(Vec3(0.0f, roofY + 0.08f, -half * 0.45f), Vec3(1.6f, 0.16f, 1.8f), kDark);
  b.Box(Vec3(0.0f, roofY + 0.75f, -half * 0.45f - 0.45f), Vec3(0.08f, 0.08f, 1.6f), kSteel, AngleAxis(-40.0f, Vectors::right));
  b.Box(Vec3(0.0f, roofY + 0.75f, -half * 0.45f + 0.45f), Vec3(0.08f, 0.08f, 1.6f), kSteel, AngleAxis(40.0f, Vectors::right));
  b.Box(Vec3(0.0f, roofY + 1.3f, -half * 0.45f), Vec3(1.8f, 0.06f, 0.2f), kSteel);
  b.Box(Vec3(0.0f, roofY + 0.15f, half * 0.3f), Vec3(1.2f, 0.3f, 2.2f), Shade(d.roofColor, 1.2f));
}

void SteamBody(MeshBuilder& b, const TrainTemplateDef& t, float length) {
  const TrainDef& d = t.train;
  const float half = length * 0.5f;
  const float cabBack = -half + 5.2f;  // tender behind it
  const float cabFront = cabBack + 3.4f;
  // Running board, buffer beam, cow catcher.
  b.Box(Vec3(0.0f, 1.35f, 0.4f), Vec3(kWidth, 0.14f, length - 0.8f), kDark);
  b.Box(Vec3(0.0f, 1.1f, half - 0.15f), Vec3(kWidth, 0.45f, 0.3f), d.trimColor);
  for (int i = 0; i < 5; ++i) {
    float x = -1.0f + static_cast<float>(i) * 0.5f;
    b.Box(Vec3(x, 0.6f, half + 0.25f), Vec3(0.08f, 0.9f, 0.08f), kDark, AngleAxis(30.0f, Vectors::right));
  }
  // Boiler, smokebox, chimney, dome.
  const float boilerY = 2.55f;
  float boilerLen = half - 0.6f - cabFront;
  b.Add(UnitCylinder(), TRS(Vec3(0.0f, boilerY, cabFront + boilerLen * 0.5f), AngleAxis(90.0f, Vectors::right),
                            Vec3(2.1f, boilerLen, 2.1f)),
        d.bodyColor);
  b.Add(UnitCylinder(), TRS(Vec3(0.0f, boilerY, half - 0.9f), AngleAxis(90.0f, Vectors::right), Vec3(2.15f, 1.0f, 2.15f)),
        kDark);
  for (float z : {cabFront + boilerLen * 0.3f, cabFront + boilerLen * 0.65f}) {
    b.Add(UnitCylinder(), TRS(Vec3(0.0f, boilerY, z), AngleAxis(90.0f, Vectors::right), Vec3(2.16f, 0.12f, 2.16f)),
          d.trimColor);
  }
  b.Add(UnitCylinder(), TRS(Vec3(0.0f, boilerY + 1.35f, half - 1.2f), QuatIdentity(), Vec3(0.55f, 1.0f, 0.55f)), kDark);
  b.Add(UnitCylinder(), TRS(Vec3(0.0f, boilerY + 1.85f, half - 1.2f), QuatIdentity(), Vec3(0.75f, 0.15f, 0.75f)), kDark);
  b.Add(UnitSphere(), TRS(Vec3(0.0f, boilerY + 1.0f, cabFront + boilerLen * 0.45f), QuatIdentity(), Vec3(0.8f, 0.9f, 0.9f)),
        d.trimColor);
  // Cab with its roof and windows.
  b.Box(Vec3(0.0f, 2.65f, (cabBack + cabFront) * 0.5f), Vec3(kWidth, 2.6f, cabFront - cabBack), d.bodyColor);
  b.Box(Vec3(0.0f, 4.05f, (cabBack + cabFront) * 0.5f - 0.1f), Vec3(kWidth + 0.3f, 0.14f, cabFront - cabBack + 0.6f),
        d.roofColor);
  for (float side : {-1.0f, 1.0f}) {
    b.Box(Vec3(side * (kWidth * 0.5f + 0.015f), 3.25f, (cabBack + cabFront) * 0.5f), Vec3(0.04f, 0.8f, 1.3f),
          d.windowColor);
    b.Box(Vec3(side * (kWidth * 0.5f + 0.01f), 1.9f, (cabBack + cabFront) * 0.5f), Vec3(0.03f, 0.15f, cabFront - cabBack),
          d.trimColor);
  }
  b.Box(Vec3(0.0f, 3.3f, cabFront + 0.01f), Vec3(kWidth - 0.8f, 0.6f, 0.04f), d.windowColor);
  // Tender: tank with coal on top.
  float tenderLen = cabBack - (-half) - 0.3f;
  b.Box(Vec3(0.0f, 2.35f, -half + tenderLen * 0.5f), Vec3(kWidth, 2.1f, tenderLen), d.bodyColor);
  b.Box(Vec3(0.0f, 3.45f, -half + tenderLen * 0.5f), Vec3(kWidth - 0.3f, 0.3f, tenderLen - 0.4f), kDark);
  Livery(b, "stripe", tenderLen - 0.2f, -half + tenderLen * 0.5f, d.trimColor, 3.4f);
  Buffers(b, -half, -1.0f);
  // Cylinders beside the smokebox.
  for (float side : {-1.0f, 1.0f}) {
    b.Add(UnitCylinder(), TRS(Vec3(side * 1.2f, 1.25f, half - 1.5f), AngleAxis(90.0f, Vectors::right), Vec3(0.6f, 1.4f, 0.6f)),
          kDark);
  }
}

void HighSpeedBody(MeshBuilder& b, const TrainTemplateDef& t, float length) {
  const TrainDef& d = t.train;
  const float half = length * 0.5f;
  // Side outline (z along the car, y up), extruded across the width.
  std::vector<Vec2> side = {{-half, kFloor},        {half - 0.2f, kFloor},  {half, 1.45f},
                            {half - 0.6f, 2.05f},   {half - 2.0f, 2.75f},   {half - 4.2f, 3.45f},
                            {half - 6.5f, kBodyTop}, {half - 8.0f, kBodyTop + 0.28f}, {-half, kBodyTop + 0.28f}};
  MeshPtr shell = Meshes::Extrude(side, kWidth);
  // The outline lies in XY and extrudes along Z; turn it so that its x runs along the car.
  b.Add(*shell, TRS(Vec3(0.0f), AngleAxis(-90.0f, Vectors::up)), d.bodyColor);
  // Windscreen on the slope, a nose stripe, side windows and livery.
  b.Box(Vec3(0.0f, 3.15f, half - 3.1f), Vec3(kWidth - 0.7f, 0.08f, 2.3f), d.windowColor, AngleAxis(-18.0f, Vectors::right));
  for (float s : {-1.0f, 1.0f}) {
    WindowRow(b, s, -half + 1.0f, half - 7.5f, 2.9f, 0.7f, d.windowColor, 1.6f, 0.35f);
    b.Box(Vec3(s * (kWidth * 0.5f + 0.01f), 1.75f, -1.0f), Vec3(0.03f, 0.32f, length - 3.0f), d.trimColor);
  }
  b.Box(Vec3(0.0f, kFloor - 0.12f, -0.5f), Vec3(kWidth - 0.3f, 0.26f, length - 2.0f), kUnderframe);
  Buffers(b, -half, -1.0f);
}

MeshPtr EngineBodyMesh(const TrainTemplateDef& t, float length) {
  MeshBuilder b;
  const std::string& shape = t.train.engineShape;
  if (shape == "electric") {
    ElectricBody(b, t, length);
  } else if (shape == "steam") {
    SteamBody(b, t, length);
  } else if (shape == "highspeed") {
    HighSpeedBody(b, t, length);
  } else {
    DieselBody(b, t, length);
  }
  if (shape != "steam") {
    Bogie(b, length * 0.5f - kBogieInset);
    Bogie(b, -length * 0.5f + kBogieInset);
    if (shape != "highspeed") Buffers(b, length * 0.5f, 1.0f);
    if (shape != "electric") Gangway(b, -length * 0.5f, -1.0f);  // its back meets the first coach's
  }
  return b.Build("EngineBody");
}

MaterialPtr MakeLampMaterial() {
  auto lamp = MakeMaterial(Vec4(1.0f, 0.97f, 0.85f, 1.0f), "HeadLamp");
  lamp->emission = Vec3(1.2f, 1.1f, 0.85f);
  lamp->unlit = true;
  return lamp;
}

MeshPtr LampMesh() {
  MeshBuilder b;
  // Two lamps low on the nose; nothing higher, where the driver's view looks out.
  for (float side : {-0.9f, 0.9f}) b.Box(Vec3(side, 0.0f, 0.0f), Vec3(0.34f, 0.26f, 0.08f), Vec4(1.0f));
  return b.Build("Lamps");
}

// ---- Parts shared by every train of one definition --------------------------------------------------

struct TrainParts {
  MeshPtr engine;
  MeshPtr coach;
  MeshPtr doorLeaf;
  MeshPtr wheelSet;
  MeshPtr bigWheel;
  MeshPtr lamps;
  MaterialPtr lampMaterial;
};

std::shared_ptr<TrainParts> BuildParts(const TrainTemplateDef& t) {
  auto parts = std::make_shared<TrainParts>();
  parts->engine = EngineBodyMesh(t, EngineLength(t.train));
  parts->coach = CoachBodyMesh(t, CoachLength(t.train));
  parts->doorLeaf = DoorLeafMesh(t);
  parts->wheelSet = WheelSetMesh(t.train.wheelRadius);
  parts->bigWheel = BigWheelMesh(0.78f);
  parts->lamps = LampMesh();
  parts->lampMaterial = MakeLampMaterial();
  return parts;
}

GameObject* CrashEffect() {
  GameObject* root = GameObject::Create("CrashEffect");
  root->tag = "Explosions";
  auto* sparks = root->AddComponent<ParticleSystem>();
  sparks->ApplyPreset(ParticleKind::Sparks);
  sparks->looping = false;
  sparks->duration = 0.6f;
  sparks->burstCount = 60;
  // The fireball: a burst of big orange puffs that swell and darken to soot within a second.
  GameObject* fireGo = GameObject::Create("Fireball", root->transform());
  auto* fire = fireGo->AddComponent<ParticleSystem>();
  fire->ApplyPreset(ParticleKind::Smoke);
  fire->looping = false;
  fire->duration = 0.2f;
  fire->emissionRate = 0.0f;
  fire->burstCount = 24;
  fire->startLifetime = 0.9f;
  fire->startSpeed = 4.0f;
  fire->startSize = 1.2f;
  fire->endSizeFactor = 3.5f;
  fire->spread = 0.9f;
  fire->shapeSize = Vec3(1.5f, 1.0f, 1.5f);
  fire->startColor = Vec4(1.0f, 0.62f, 0.18f, 0.95f);
  fire->endColor = Vec4(0.2f, 0.16f, 0.14f, 0.0f);
  fire->gravity = Vec3(0.0f, 1.5f, 0.0f);
  GameObject* smokeGo = GameObject::Create("Smoke", root->transform());
  auto* smoke = smokeGo->AddComponent<ParticleSystem>();
  smoke->ApplyPreset(ParticleKind::Smoke);
  smoke->looping = false;
  smoke->duration = 3.0f;
  return root;
}

struct Car {
  GameObject* object = nullptr;
  Rigidbody* body = nullptr;
  int part = -1;
  std::vector<Rigidbody*> wheels;
};

// A car body with its collider, trigger handler and two wheel bodies, added to the train.
Car MakeCar(const std::string& name, Transform* root, RailTrain* train, const TrainDef& d, float length, float offset,
            float mass, bool isEngine, TrainWheels* wheelCopier, const TrainParts& parts) {
  Car car;
  car.object = GameObject::Create(name, root);
  car.object->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, offset));
  car.body = car.object->AddComponent<Rigidbody>();
  car.body->mass = mass;
  car.body->drag = 0.0f;
  car.body->useGravity = true;
  auto* collider = car.object->AddComponent<BoxCollider>();
  collider->size = Vec3(kWidth, kBodyTop + kRoofRise - kFloor + 0.6f, length);
  collider->center = Vec3(0.0f, (kFloor - 0.6f + kBodyTop + kRoofRise) * 0.5f, 0.0f);
  auto* handler = car.object->AddComponent<TrainCollisionHandler>();
  handler->IsEngine = isEngine;
  handler->_Particle = [] { return CrashEffect(); };
  if (!isEngine) {
    // Coaches may leave the rails only when a race crash lifts their constraints.
    car.body->constraints = RigidbodyConstraints::FreezeRotation;
  }
  car.part = train->AddBody(car.body, offset, 0.0f, !isEngine);

  for (int k = 0; k < d.wheelsPerCar; ++k) {
    // Evenly between the two bogie positions, front first.
    float t = d.wheelsPerCar == 1 ? 0.5f : static_cast<float>(k) / static_cast<float>(d.wheelsPerCar - 1);
    float z = (length * 0.5f - kBogieInset) * (1.0f - 2.0f * t);
    GameObject* wheelGo = GameObject::Create(name + "_Wheel" + std::to_string(k + 1), car.object->transform());
    wheelGo->transform()->SetLocalPosition(Vec3(0.0f, d.wheelRadius, z));
    auto* wheel = wheelGo->AddComponent<Rigidbody>();
    wheel->mass = d.wheelMass;
    wheel->drag = 0.0f;
    wheel->angularDrag = d.wheelAngularDrag;
    wheel->maxAngularVelocity = d.EffectiveMaxAngularVelocity();
    wheelGo->AddComponent<TrainWheelsScript>();
    train->AddWheel(wheel, d.wheelRadius, offset + z, car.part);
    car.wheels.push_back(wheel);
    // Two visible axles per bogie turn with it.
    for (float dz : {-0.95f, 0.95f}) {
      GameObject* axle = MakeMeshObject("WheelSet", car.object->transform(), parts.wheelSet);
      axle->transform()->SetLocalPosition(Vec3(0.0f, d.wheelRadius, z + dz));
      wheelCopier->_WheelColliders.push_back(wheelGo->transform());
      wheelCopier->_Wheels.push_back(axle->transform());
    }
  }
  return car;
}

GameObject* BuildTrain(const TrainTemplateDef& t, const TrainParts& parts, bool doorsOnLeft) {
  const TrainDef& d = t.train;
  const float engineLen = EngineLength(d);
  const float coachLen = CoachLength(d);
  const float trainLen = TrainLength(d);

  GameObject* root = GameObject::Create("Train_" + t.train.name);
  auto* rail = root->AddComponent<RailTrain>();
  rail->bufferMargin = std::max(engineLen, coachLen) * 0.5f + 0.4f;
  auto* move = root->AddComponent<TrainMovementScript>();
  auto* wheelCopier = root->AddComponent<TrainWheels>();

  // Engine.
  Car engine = MakeCar("Engine", root->transform(), rail, d, engineLen, 0.0f, d.engineMass, true, wheelCopier, parts);
  engine.object->tag = "TrainDriver";
  MakeMeshObject("EngineBody", engine.object->transform(), parts.engine);
  const float half = engineLen * 0.5f;
  if (d.engineShape == "steam") {
    // Big driving wheels along the sides turn with the engine's front wheel body.
    for (float side : {-1.0f, 1.0f}) {
      for (int k = 0; k < 3; ++k) {
        GameObject* w = MakeMeshObject("DriverWheel", engine.object->transform(), parts.bigWheel);
        w->transform()->SetLocalPosition(Vec3(side * 1.1f, 0.78f, half - 2.6f - static_cast<float>(k) * 1.75f));
        wheelCopier->_WheelColliders.push_back(engine.wheels.front()->transform());
        wheelCopier->_Wheels.push_back(w->transform());
      }
    }
  }
  const float lampZ = d.engineShape == "highspeed" ? half + 0.02f : half + 0.06f;
  const float lampY = d.engineShape == "highspeed" ? 1.4f : 1.7f;
  GameObject* lamps = MakeMeshObject("Lamps", engine.object->transform(), parts.lamps, parts.lampMaterial);
  lamps->transform()->SetLocalPosition(Vec3(0.0f, lampY, lampZ));

  GameObject* headGo = GameObject::Create("HeadLight", engine.object->transform());
  headGo->transform()->SetLocalPosition(Vec3(0.0f, lampY + 0.3f, half + 0.3f));
  headGo->transform()->SetLocalRotation(AngleAxis(6.0f, Vectors::right));
  auto* head = headGo->AddComponent<Light>();
  head->type = LightType::Spot;
  head->color = Vec4(1.0f, 0.95f, 0.82f, 1.0f);
  head->intensity = 2.2f;
  head->range = 90.0f;
  head->spotAngle = 48.0f;
  GameObject* cabGo = GameObject::Create("CabLight", engine.object->transform());
  cabGo->transform()->SetLocalPosition(Vec3(0.0f, 3.3f, half - 2.0f));
  auto* cab = cabGo->AddComponent<Light>();
  cab->type = LightType::Point;
  cab->color = Vec4(1.0f, 0.85f, 0.6f, 1.0f);
  cab->intensity = 0.9f;
  cab->range = 6.0f;

  // Camera anchors, where the driving camera expects them.
  CameraAnchors::Layout layout;
  layout.engineLength = engineLen;
  layout.trainLength = trainLen;
  layout.originAboveRail = 0.0f;
  layout.doorsOnLeft = doorsOnLeft;
  // The driver's eye per body shape, against the windscreens built above (all opaque).
  if (d.engineShape == "steam") {
    // Behind the boiler there is no view ahead: the eye stands at the right-hand front corner of the
    // cab, just ahead of the spectacle plate, looking past the boiler, dome and chimney.
    const float cabFront = -half + 8.6f;
    layout.driverEyeBack = half - (cabFront + 0.1f);
    layout.driverEyeHeight = 3.7f;
    layout.driverEyeSide = 1.25f;
  } else if (d.engineShape == "electric") {
    // Inside the leaning windscreen, nearer than the near plane, so it drops out of the picture.
    layout.driverEyeBack = 0.6f;
    layout.driverEyeHeight = 3.15f;
  } else if (d.engineShape == "highspeed") {
    // Just above the windscreen on the long sloping nose.
    layout.driverEyeBack = 2.3f;
    layout.driverEyeHeight = 3.55f;
  } else {
    // Diesel: just in front of the upright windscreen, above the short nose.
    layout.driverEyeBack = 0.93f;
    layout.driverEyeHeight = 3.3f;
  }
  CameraAnchors::AddTo(engine.object, layout);

  move->_scrEngineColliderScript = engine.object->GetComponent<TrainCollisionHandler>();
  move->_EngineRigidBody = engine.body;
  move->_iConstantForMoveVelocity = d.EffectiveTorqueConstant();
  move->_fMaxSpeedOfTrain = d.topSpeed;
  move->maxAngularVelocity = d.EffectiveMaxAngularVelocity();
  move->_fDoorOpenXVal = d.doorOpenX;
  move->_fDoorOpenZVal = d.doorOpenZ;
  move->doorOpenTimer = d.doorOpenTime;
  for (int k = 0; k < std::min<int>(d.drivenWheels, static_cast<int>(engine.wheels.size())); ++k) {
    move->_WheelRigidBodys.push_back(engine.wheels[static_cast<size_t>(k)]);
  }
  move->_TrainLights = {head, cab};

  // Coaches.
  float offset = -(half + kCarGap + coachLen * 0.5f);
  for (int c = 1; c <= d.coachCount; ++c) {
    Car coach = MakeCar("Compartment" + std::to_string(c), root->transform(), rail, d, coachLen, offset, d.coachMass,
                        false, wheelCopier, parts);
    MakeMeshObject("CoachBody", coach.object->transform(), parts.coach);
    Doors doors;
    auto leaf = [&](const char* name, float side, float dz) {
      GameObject* go = MakeMeshObject(name, coach.object->transform(), parts.doorLeaf);
      // Clear of the doorway panel behind it (its outer face 0.012 out).
      go->transform()->SetLocalPosition(Vec3(side * (kWidth * 0.5f + 0.045f), kFloor + kDoorHeight * 0.5f + 0.05f, dz));
      return go;
    };
    doors._DoorLF = leaf("DoorLF", -1.0f, kDoorHalf * 0.5f);
    doors._DoorLB = leaf("DoorLB", -1.0f, -kDoorHalf * 0.5f);
    doors._DoorRF = leaf("DoorRF", 1.0f, kDoorHalf * 0.5f);
    doors._DoorRB = leaf("DoorRB", 1.0f, -kDoorHalf * 0.5f);
    move->_CompartmentDoors.push_back(doors);
    GameObject* left = GameObject::Create("DoorPointL", coach.object->transform());
    left->transform()->SetLocalPosition(Vec3(-kDoorPointLateral, kPlatformTop, 0.0f));
    GameObject* right = GameObject::Create("DoorPointR", coach.object->transform());
    right->transform()->SetLocalPosition(Vec3(kDoorPointLateral, kPlatformTop, 0.0f));
    move->_LeftSideDoorPoints.push_back(left);
    move->_RightSideDoorPoints.push_back(right);
    move->_rigidBodiesToRemoveConsrtrain.push_back(coach.body);
    offset -= coachLen + kCarGap;
  }
  return root;
}

}  // namespace

Template MakeTrainTemplate(const TrainTemplateDef& def, bool doorsOnLeft) {
  // The meshes are made on first use and shared by every train built from this template.
  auto parts = std::make_shared<std::shared_ptr<TrainParts>>();
  return [def, parts, doorsOnLeft]() {
    if (!*parts) *parts = BuildParts(def);
    return BuildTrain(def, **parts, doorsOnLeft);
  };
}

std::vector<Template> MakeTrainTemplates(const TrainCatalog& catalog, bool doorsOnLeft) {
  std::vector<Template> templates;
  templates.reserve(catalog.trains.size());
  for (const TrainTemplateDef& t : catalog.trains) templates.push_back(MakeTrainTemplate(t, doorsOnLeft));
  return templates;
}

namespace {

std::string ColourKey(const Vec4& c) { return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f};", c.r, c.g, c.b, c.a); }

// Everything a body mesh is made from: the shape (and so the lengths), the livery and the colours.
std::string LookKey(const TrainTemplateDef& t) {
  const TrainDef& d = t.train;
  return d.engineShape + "/" + t.livery + "/" + ColourKey(d.bodyColor) + ColourKey(d.trimColor) + ColourKey(d.roofColor) +
         ColourKey(d.coachColor) + ColourKey(d.coachTrimColor) + ColourKey(d.windowColor);
}

}  // namespace

DisplayTrainMeshes::DisplayTrainMeshes() = default;
DisplayTrainMeshes::~DisplayTrainMeshes() = default;

MeshPtr DisplayTrainMeshes::EngineBody(const TrainTemplateDef& def) {
  MeshPtr& mesh = meshes_["engine/" + LookKey(def)];
  if (!mesh) mesh = EngineBodyMesh(def, EngineLength(def.train));
  return mesh;
}

MeshPtr DisplayTrainMeshes::CoachBody(const TrainTemplateDef& def) {
  MeshPtr& mesh = meshes_["coach/" + LookKey(def)];
  if (!mesh) mesh = CoachBodyMesh(def, CoachLength(def.train));
  return mesh;
}

MeshPtr DisplayTrainMeshes::WheelSet(float radius) {
  MeshPtr& mesh = meshes_[fmt::format("wheels/{:.4f}", radius)];
  if (!mesh) mesh = WheelSetMesh(radius);
  return mesh;
}

MeshPtr DisplayTrainMeshes::DriverWheel() {
  MeshPtr& mesh = meshes_["driverWheel"];
  if (!mesh) mesh = BigWheelMesh(0.78f);
  return mesh;
}

MeshPtr DisplayTrainMeshes::Lamps() {
  MeshPtr& mesh = meshes_["lamps"];
  if (!mesh) mesh = LampMesh();
  return mesh;
}

MaterialPtr DisplayTrainMeshes::LampMaterial() {
  if (!lampMaterial_) lampMaterial_ = MakeLampMaterial();
  return lampMaterial_;
}

size_t DisplayTrainMeshes::meshCount() const { return meshes_.size(); }

GameObject* BuildDisplayTrain(const TrainTemplateDef& def, DisplayTrainMeshes* shared) {
  DisplayTrainMeshes own;
  DisplayTrainMeshes& parts = shared ? *shared : own;
  const TrainDef& d = def.train;
  const float engineLen = EngineLength(d);
  const float coachLen = CoachLength(d);
  const MeshPtr wheelSet = parts.WheelSet(d.wheelRadius);
  GameObject* root = GameObject::Create("DisplayTrain_" + d.name);
  // Two axles under each end of a car, as the driven train's wheel sets stand.
  auto wheels = [&](GameObject* car, float length) {
    for (float end : {1.0f, -1.0f}) {
      for (float dz : {-0.95f, 0.95f}) {
        GameObject* axle = MakeMeshObject("WheelSet", car->transform(), wheelSet);
        axle->transform()->SetLocalPosition(Vec3(0.0f, d.wheelRadius, end * (length * 0.5f - kBogieInset) + dz));
      }
    }
  };
  GameObject* engine = GameObject::Create("Engine", root->transform());
  MakeMeshObject("EngineBody", engine->transform(), parts.EngineBody(def));
  wheels(engine, engineLen);
  const float half = engineLen * 0.5f;
  if (d.engineShape == "steam") {
    const MeshPtr big = parts.DriverWheel();
    for (float side : {-1.0f, 1.0f}) {
      for (int k = 0; k < 3; ++k) {
        GameObject* w = MakeMeshObject("DriverWheel", engine->transform(), big);
        w->transform()->SetLocalPosition(Vec3(side * 1.1f, 0.78f, half - 2.6f - static_cast<float>(k) * 1.75f));
      }
    }
  }
  GameObject* lamps = MakeMeshObject("Lamps", engine->transform(), parts.Lamps(), parts.LampMaterial());
  lamps->transform()->SetLocalPosition(
      Vec3(0.0f, d.engineShape == "highspeed" ? 1.4f : 1.7f, d.engineShape == "highspeed" ? half + 0.02f : half + 0.06f));
  const MeshPtr coachBody = parts.CoachBody(def);
  float offset = -(half + kCarGap + coachLen * 0.5f);
  for (int c = 1; c <= d.coachCount; ++c) {
    GameObject* coach = GameObject::Create("Coach" + std::to_string(c), root->transform());
    coach->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, offset));
    MakeMeshObject("CoachBody", coach->transform(), coachBody);
    wheels(coach, coachLen);
    offset -= coachLen + kCarGap;
  }
  return root;
}

GameObject* BuildDisplayTrainStandIn(const TrainTemplateDef& def) {
  const TrainDef& d = def.train;
  const float engineLen = EngineLength(d);
  const float coachLen = CoachLength(d);
  const float bodyH = kBodyTop - kFloor;
  MeshBuilder b;
  // A car as a few boxes: body, roof, the window band on both sides, the underframe.
  auto car = [&](float z, float length, const Vec4& body, const Vec4& trim) {
    b.Box(Vec3(0.0f, (kFloor + kBodyTop) * 0.5f, z), Vec3(kWidth, bodyH, length), body);
    b.Box(Vec3(0.0f, kBodyTop + kRoofRise * 0.5f, z), Vec3(kWidth * 0.8f, kRoofRise, length), d.roofColor);
    b.Box(Vec3(0.0f, 2.85f, z), Vec3(kWidth + 0.03f, 0.9f, length - 2.6f), d.windowColor);
    b.Box(Vec3(0.0f, 2.08f, z), Vec3(kWidth + 0.02f, 0.16f, length - 0.1f), trim);
    b.Box(Vec3(0.0f, kFloor * 0.5f, z), Vec3(kWidth - 0.5f, kFloor, length - 1.4f), kUnderframe);
  };
  car(0.0f, engineLen, d.bodyColor, d.trimColor);
  float offset = -(engineLen * 0.5f + kCarGap + coachLen * 0.5f);
  for (int c = 1; c <= d.coachCount; ++c) {
    car(offset, coachLen, d.coachColor, d.coachTrimColor);
    offset -= coachLen + kCarGap;
  }
  return MakeMeshObject("DisplayTrainStandIn_" + d.name, nullptr, b.Build("DisplayTrainStandIn"));
}

}  // namespace rx
