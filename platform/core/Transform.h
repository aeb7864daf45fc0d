#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, with ordered children.
// World values are derived from the parent chain and cached until something above changes.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  // Local pose (relative to the parent; world pose when there is none).
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(FromEuler(e)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(FromEuler(e)); }

  Vec3 forward() const { return rotation() * Vectors::forward; }
  Vec3 right() const { return rotation() * Vectors::right; }
  Vec3 up() const { return rotation() * Vectors::up; }

  // Points and directions between this transform's local space and the world.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
  const Mat4& localToWorldMatrix() const;

  void Translate(const Vec3& delta, Space space = Space::Self);
  // Turns by Euler angles in degrees, about the local axes (Self) or the world axes.
  void Rotate(const Vec3& euler, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  // Turns so that +Z points at `target` (world), +Y as close to `up` as possible.
  void LookAt(const Vec3& target, const Vec3& up = Vectors::up);
  void LookAt(const Transform& target, const Vec3& up = Vectors::up) { LookAt(target.position(), up); }

  // Hierarchy. With worldPositionStays the world pose is kept, otherwise the local one.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // A direct child by name, or a path of names joined by '/'. Inactive children are found too.
  Transform* Find(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void Recompute() const;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace rx
