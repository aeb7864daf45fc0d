/*
 * Passes queries and settings on to the current engine's world, and turns a screen point into a
 * ray from a camera's pose. The raycast overloads all end in PhysicsWorld::Raycast. Both screen
 * helpers map the pixel to -1 … 1 on each axis, then scale it by the view's half height and its
 * aspect ratio.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace rx {

PhysicsWorld& Physics::World() { return Engine::Current().System<PhysicsWorld>(); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

Vec3 Physics::gravity() { return World().gravity; }
void Physics::SetGravity(const Vec3& g) { World().gravity = g; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }

Ray Physics::ScreenPointToRay(const Vec3& cameraPosition, const Quat& cameraRotation, float fieldOfViewDegrees,
                              const Vec2& screenPoint, const Vec2& screenSize) {
  // At least one pixel each way, so an empty screen does not divide by zero.
  float w = std::max(screenSize.x, 1.0f);
  float h = std::max(screenSize.y, 1.0f);
  float x = 2.0f * screenPoint.x / w - 1.0f;
  float y = 2.0f * screenPoint.y / h - 1.0f;
  float t = std::tan(fieldOfViewDegrees * 0.5f * kDeg2Rad);
  // On an 800 × 600 screen with a 90° field of view t is 1, so the point (800, 300) gives x 1, y 0
  // and the local direction (1.333, 0, 1).
  Vec3 local(x * t * (w / h), y * t, 1.0f);
  return Ray(cameraPosition, cameraRotation * local);
}

Ray Physics::ScreenPointToRayOrthographic(const Vec3& cameraPosition, const Quat& cameraRotation, float orthographicSize,
                                          const Vec2& screenPoint, const Vec2& screenSize) {
  float w = std::max(screenSize.x, 1.0f);
  float h = std::max(screenSize.y, 1.0f);
  float x = 2.0f * screenPoint.x / w - 1.0f;
  float y = 2.0f * screenPoint.y / h - 1.0f;
  // The pixel shifts the origin and leaves the direction alone, so the rays are parallel. With
  // size 5 on 800 × 600, the right edge lies 6.667 units from the centre.
  Vec3 offset(x * orthographicSize * (w / h), y * orthographicSize, 0.0f);
  return Ray(cameraPosition + cameraRotation * offset, cameraRotation * Vectors::forward);
}

}  // namespace rx
