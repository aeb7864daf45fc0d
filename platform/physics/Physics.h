#pragma once
// Physics queries and settings of the current engine's PhysicsWorld, and camera-free helpers for "a ray
// from the camera through the pointer" that the UI and camera code feed with a camera's pose.
// Units: world units, degrees for fields of view, screen pixels from the bottom-left corner.
#include <limits>

#include "platform/core/Math.h"
#include "platform/physics/Ray.h"

namespace rx {

class PhysicsWorld;

class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  // Every layer but 2 ("Ignore Raycast").
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest enabled collider (on an active object, layer in `layerMask`) that the ray meets within
  // `maxDistance`; a ray starting inside a collider does not hit that one. Ties go to the collider
  // registered first. `direction` need not be of unit length.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Only whether anything is hit.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  // Colliders on these two layers never touch (no triggers, no collisions).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // The ray of a perspective camera at `cameraPosition`, looking along `cameraRotation`'s +Z, with a
  // vertical field of view of `fieldOfViewDegrees`, through `screenPoint` on a screen of `screenSize`.
  // It starts at the camera's position.
  static Ray ScreenPointToRay(const Vec3& cameraPosition, const Quat& cameraRotation, float fieldOfViewDegrees,
                              const Vec2& screenPoint, const Vec2& screenSize);
  // The same for an orthographic camera whose view is 2 × `orthographicSize` units high; the ray starts
  // in the camera's plane and runs along its +Z.
  static Ray ScreenPointToRayOrthographic(const Vec3& cameraPosition, const Quat& cameraRotation,
                                          float orthographicSize, const Vec2& screenPoint, const Vec2& screenSize);

  // The current engine's world (created on first use).
  static PhysicsWorld& World();
};

}  // namespace rx
