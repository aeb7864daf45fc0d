/*
 * Stores each object's pose relative to its parent and works out world values on demand. Local
 * setters write a field and mark the subtree dirty; the next world read that needs the cache runs
 * Recompute, which brings the parents up to date first. World setters convert the value into the
 * parent's space and go through the local setters, so the local pose stays the one source of
 * truth.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/GameObject.h"

namespace rx {

void Transform::MarkDirty() {
  // A dirty transform always has dirty descendants, so an already dirty subtree needs no walk.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

// Asking the parent for its matrix recomputes that too if needed, so a transform turns clean only
// after those above it. MarkDirty's early return depends on this.
void Transform::Recompute() const {
  if (!dirty_) return;
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    // Rotation is tracked apart from the matrix, whose axes also carry scale.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  Recompute();
  return world_;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  Recompute();
  return Vec3(world_[3]);
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  Recompute();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  Recompute();
  return Vec3(world_ * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Recompute();
  return Vec3(glm::inverse(world_) * Vec4(world, 1.0f));
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& euler, Space space) {
  Quat r = FromEuler(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world branch multiplies on
    // the left.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  // The offset from the point is turned and added back: at (3,0,0), 180 degrees about Y around
  // (1,0,0) turns the offset (2,0,0) into (-2,0,0) and lands at (-1,0,0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - position();
  if (glm::length(dir) < 1e-9f) return;
  SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make the walks up the parent chain run forever.
  if (newParent == this || (newParent && newParent->IsChildOf(this))) {
    throw std::logic_error("Transform::SetParent: '" + gameObject()->name +
                           "' cannot become a child of itself or of its own descendant");
  }
  // World pose and active state must be read while the old parent is still linked.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = gameObject()->activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // Clearing the flag gets past MarkDirty's early return, so the whole subtree is marked.
  dirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // Divides out the new parent's world scale: 6 under a parent scale of 2 becomes local 3. An
    // axis with parent scale 0 keeps the world value to avoid dividing by zero.
    SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  }
  gameObject()->OnHierarchyActiveChanged(wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the removal, so the size is the last slot: in A, B, C, moving A to 2 or beyond
  // gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view name) const {
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name == head) {
      if (slash == std::string_view::npos) return c;
      // With several children of the same name, a failed path under one goes on to the next.
      if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

}  // namespace rx
